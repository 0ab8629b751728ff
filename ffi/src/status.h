// The calling thread's last-error message and the guard that keeps C++
// failures from crossing the C boundary. Exported functions report a bad
// argument here and return their empty result; runtime.cc hands the message
// to the host. Nothing here throws.
#pragma once

#include <cstddef>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>

#include "kavro.h"

namespace kavro::ffi {

// The result of a buffer-returning call that has nothing to give.
constexpr FfiBuf empty_buf() { return FfiBuf{nullptr, 0, 0, 1}; }

// Stores a copy of `message` in this thread's slot, replacing (and freeing)
// the one before. If the copy cannot be allocated, "out of memory" is stored.
void set_last_error(std::string_view message) noexcept;

// "{name}: {message} (buf_len={buf_len})"
void set_last_error_len(std::string_view name, std::string_view message,
                        std::size_t buf_len) noexcept;

// "{name}: {message}: {error} (buf_len={buf_len})", `error` being the display
// text of whatever went wrong (a DecodeError for undecodable bytes).
void set_last_error_display(std::string_view name, std::string_view message, std::string_view error,
                            std::size_t buf_len) noexcept;

// Moves this thread's message out as a string the host owns, leaving the slot
// empty; the empty string {1, 0, 0} when there is none.
FfiString take_last_error() noexcept;

// Empties this thread's slot, freeing its message.
void clear_last_error() noexcept;

// Runs `body` and returns its result; if it throws, returns `failure`
// instead. Running out of memory stores "out of memory"; any other exception
// just gives the failure result. Every exported function runs inside this, so
// nothing unwinds into C.
template <class R, class F>
R guarded(R failure, F&& body) noexcept {
  try {
    return std::forward<F>(body)();
  } catch (const std::bad_alloc&) {
    set_last_error("out of memory");
  } catch (...) {
  }
  return failure;
}

// The same for functions without a result.
template <class F>
void guarded(F&& body) noexcept {
  static_assert(std::is_void_v<decltype(body())>);
  try {
    std::forward<F>(body)();
  } catch (const std::bad_alloc&) {
    set_last_error("out of memory");
  } catch (...) {
  }
}

}  // namespace kavro::ffi
