// The frame of the exports whose method returns a changed copy of the
// receiver (the setters of KavroFormat and KavroOptions, the adders of
// KavroQuery): the copy goes back to the host as a new handle of the same
// class, and any failure as a null handle with the last error set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "args.h"
#include "lib/handle.h"
#include "lib/protocol.h"

namespace kavro::ffi {

// Runs `body` with the receiver's value; `body` returns the new handle, or
// null when an argument is refused. A null receiver gives null.
template <class T, class H, class F>
H* copy_method(const H* self, F&& body) noexcept {
  return method<T>(self, static_cast<H*>(nullptr), std::forward<F>(body));
}

// A method taking one string argument, named `param` in its messages.
template <class H, class T>
H* with_text(const H* self, const char* param, const std::uint8_t* ptr, std::size_t len,
             T (T::*change)(std::string) const) noexcept {
  return copy_method<T>(self, [&](const T& value) -> H* {
    auto text = string_arg(param, ptr, len);
    if (!text) return nullptr;
    return make_handle<H>((value.*change)(std::move(*text)));
  });
}

}  // namespace kavro::ffi
