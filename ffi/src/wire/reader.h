// Reader: walks argument bytes that the host holds, one little-endian wire
// value at a time. The first failure sticks: later reads return zeros and
// empty strings, and error() keeps the first DecodeError, so a decoder can
// read a whole record and check once at the end (loops check ok() to stop
// early). Lengths and counts are checked against the bytes that are really
// there before anything is copied or reserved.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "wire/decode_error.h"

namespace kavro::ffi {

class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::uint8_t u8();
  std::uint32_t u32();
  std::int32_t i32();
  // A length-prefixed string, copied out. The bytes are not checked for
  // UTF-8 here; the argument layer does that.
  std::string string();
  // The same string read in place: a view of the bytes the reader walks.
  std::string_view string_in_place();
  // The flag byte of an optional value: false for 0, true for 1; any other
  // byte fails with InvalidValue(OptionTag).
  bool option_flag();

  void fail(DecodeError error);

  bool ok() const { return !error_; }
  const std::optional<DecodeError>& error() const { return error_; }
  std::size_t consumed() const { return pos_; }
  std::size_t remaining() const { return bytes_.size() - pos_; }

 private:
  // True when n more bytes are there; otherwise fails with BufferTooSmall.
  bool need(std::size_t n);

  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
  std::optional<DecodeError> error_;
};

}  // namespace kavro::ffi
