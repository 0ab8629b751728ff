/*
 * Implements the Reader's primitives on top of need, which stops every read once an error is set
 * or the bytes run out. Multi-byte numbers are assembled little-endian.
 */
#include "wire/reader.h"

namespace kavro::ffi {

bool Reader::need(std::size_t n) {
  if (!ok()) return false;
  if (remaining() < n) {
    fail(DecodeError::BufferTooSmall());
    return false;
  }
  return true;
}

void Reader::fail(DecodeError error) {
  // Only the first error is kept, so later failures that follow from it cannot replace it.
  if (!error_) error_ = error;
}

std::uint8_t Reader::u8() {
  if (!need(1)) return 0;
  return bytes_[pos_++];
}

std::uint32_t Reader::u32() {
  if (!need(4)) return 0;
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= std::uint32_t{bytes_[pos_ + i]} << (8 * i);
  pos_ += 4;
  return value;
}

std::int32_t Reader::i32() { return static_cast<std::int32_t>(u32()); }

std::string Reader::string() { return std::string(string_in_place()); }

std::string_view Reader::string_in_place() {
  const std::uint32_t n = u32();
  // After a failed length read n is 0, but need still refuses because the reader is no longer ok.
  if (!need(n)) return {};
  const std::string_view text(reinterpret_cast<const char*>(bytes_.data() + pos_), n);
  pos_ += n;
  return text;
}

bool Reader::option_flag() {
  const std::uint8_t flag = u8();
  // A bad flag byte also returns false, so the caller reads no optional payload.
  if (flag > 1) fail(DecodeError::InvalidValue(InvalidWireValue::OptionTag));
  return flag == 1;
}

}  // namespace kavro::ffi
