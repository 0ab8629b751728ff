// Class handles: what the opaque pointers of the C interface point to. A
// handle is a heap block holding one immutable class value. The host
// releases each handle exactly once, and that release frees the block;
// releasing a handle while another thread still uses it is outside the
// contract.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "status.h"

namespace kavro::ffi {

template <class T>
struct ClassHandle {
  explicit ClassHandle(T v) : value(std::move(v)) {}
  const T value;
};

// Moves `value` into a new block and returns it as the C type `H`, the
// opaque struct the header declares for the class.
template <class H, class T>
H* make_handle(T value) {
  return reinterpret_cast<H*>(new ClassHandle<T>(std::move(value)));
}

// The value behind a handle, or null (with the last error naming `param`)
// when the handle is null.
template <class T, class H>
const T* handle_arg(const H* handle, std::string_view param) {
  if (handle == nullptr) {
    set_last_error(std::string(param) + ": null class handle");
    return nullptr;
  }
  return &reinterpret_cast<const ClassHandle<T>*>(handle)->value;
}

// The receiver of a method: the first parameter, checked before any other.
template <class T, class H>
const T* receiver(const H* handle) {
  return handle_arg<T>(handle, "__boltffi_receiver");
}

// Frees the block. Null does nothing.
template <class T, class H>
void release(H* handle) noexcept {
  delete reinterpret_cast<ClassHandle<T>*>(handle);
}

}  // namespace kavro::ffi
