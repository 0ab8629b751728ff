// Results that fail only through a defect of the library itself: building
// from the embedded default data, compiling the library's own fixed
// patterns. Such a failure is no condition a caller could handle, so the
// process stops with a message that says what failed and why.
#pragma once

#include <cstdio>   // std::fprintf
#include <cstdlib>  // std::abort
#include <string>
#include <string_view>
#include <utility>

#include "result.h"

namespace kavro {

// The value of `result`. A failure writes "kavro: {what} failed: {message}"
// to the standard error and aborts; `what` names the step, such as
// "compiling the bare-reference pattern".
template <class T, class E>
T value_or_abort(Result<T, E> result, std::string_view what) {
  if (result.ok()) return std::move(result).value();
  const E& error = result.error();
  std::string message;
  // Error types give their message as a member function or as a field.
  if constexpr (requires { error.message(); }) {
    message = error.message();
  } else {
    message = error.message;
  }
  std::fprintf(stderr, "kavro: %.*s failed: %s\n", static_cast<int>(what.size()), what.data(),
               message.c_str());
  std::abort();
}

}  // namespace kavro
