// Argument decoding for the exported functions: bytes arguments (a pointer
// and a length from the host) decoded as a wire string or a wire passage,
// and enumeration numbers checked against their range. Each helper returns
// the value, or stores the last-error message that names the parameter and
// returns nothing, so an export reads:
//
//   auto text = string_arg("text", text_ptr, text_len);
//   if (!text) return empty_buf();
//
// Messages:
//   "{name}: null pointer with non-zero length (buf_len={len})"
//   "{name}: wire decode failed: {DecodeError} (buf_len={len})"
//   "{name}: invalid UTF-8 (buf_len={len})"
//   "invalid enum discriminant for {enum}"
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "wire/passage.h"

namespace kavro::ffi {

// A wire string: its text (bytes after it are ignored), which must be UTF-8.
std::optional<std::string> string_arg(std::string_view name, const std::uint8_t* ptr,
                                      std::size_t len) noexcept;

// The same, read in place: a view of the host's bytes, valid for the call.
// Texts to search, parse or complete, which may be gigabytes long, are not
// copied.
std::optional<std::string_view> text_arg(std::string_view name, const std::uint8_t* ptr,
                                         std::size_t len) noexcept;

// A wire passage, whose name, text and osis must be UTF-8 although only the
// book and the segments are used.
std::optional<Passage> passage_arg(std::string_view name, const std::uint8_t* ptr,
                                   std::size_t len) noexcept;

// True when `value` is below `count`, the number of values of the
// enumeration `enum_name`; otherwise stores the message and returns false.
bool enum_arg(std::uint32_t value, std::uint32_t count, std::string_view enum_name) noexcept;

}  // namespace kavro::ffi
