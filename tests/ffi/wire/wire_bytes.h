// Test helpers for wire bytes: expected bytes written as a mix of byte
// values and text, and the bytes of an encoded value.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <variant>
#include <vector>

#include "kavro.h"
#include "wire/writer.h"

namespace kavro::ffi::testing {

using Bytes = std::vector<std::uint8_t>;

// {3, 0, 0, 0, "abc"} -> the bytes 3, 0, 0, 0, 'a', 'b', 'c'.
inline Bytes wire(std::initializer_list<std::variant<int, std::string_view>> pieces) {
  Bytes out;
  for (const auto& piece : pieces) {
    if (const int* b = std::get_if<int>(&piece)) {
      out.push_back(static_cast<std::uint8_t>(*b));
    } else {
      const std::string_view text = std::get<std::string_view>(piece);
      out.insert(out.end(), text.begin(), text.end());
    }
  }
  return out;
}

// The encoding of `value` through the export path, checked to be an
// exact-size buffer; the buffer is freed.
template <class T>
Bytes encoded(const T& value) {
  FfiBuf buf = encode(value);
  Bytes out(buf.ptr, buf.ptr + buf.len);
  EXPECT_EQ(buf.cap, buf.len);
  EXPECT_EQ(buf.align, 1u);
  boltffi_free_buf(buf);
  return out;
}

}  // namespace kavro::ffi::testing
