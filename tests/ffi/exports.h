// Test helpers for calling the exported functions: a wire string argument,
// and the check that a buffer result is the empty buffer (the failure result
// of a buffer call, and the success result of a fallible one).
#pragma once

#include <cstdint>
#include <string_view>

#include "ffi/wire/wire_bytes.h"
#include "kavro.h"

namespace kavro::ffi::testing {

// The 32-bit little-endian length, then the bytes.
inline Bytes str(std::string_view text) {
  Bytes out;
  out.reserve(4 + text.size());
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(text.size() >> (8 * i)));
  out.insert(out.end(), text.begin(), text.end());
  return out;
}

// True for the empty buffer {NULL, 0, 0, 1}; the buffer is freed either way.
inline bool empty(FfiBuf buf) {
  const bool is_empty = buf.ptr == nullptr && buf.len == 0 && buf.cap == 0 && buf.align == 1;
  boltffi_free_buf(buf);
  return is_empty;
}

}  // namespace kavro::ffi::testing
