// Offset conversion; see offsets.h. The unit weights are read off the UTF-8
// lead bytes, so no character is decoded: a continuation byte counts nothing,
// a lead byte of a four-byte sequence counts two UTF-16 units.
#include "lib/offsets.h"

namespace kavro::ffi {

namespace {

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

unsigned weight(unsigned char byte, OffsetUnit unit) {
  switch (unit) {
    case OffsetUnit::Bytes:
      return 1;
    case OffsetUnit::Chars:
      return is_continuation(byte) ? 0 : 1;
    case OffsetUnit::Utf16:
      if (byte < 0x80) return 1;
      if (byte < 0xC0) return 0;
      return byte < 0xF0 ? 1 : 2;
  }
  return 1;
}

}  // namespace

void Offsets::walk_to(std::size_t offset) {
  if (offset > text_.size()) offset = text_.size();
  if (offset < pos_) {
    pos_ = 0;
    units_ = 0;
    line_units_ = 0;
  }
  for (; pos_ < offset; ++pos_) {
    const auto byte = static_cast<unsigned char>(text_[pos_]);
    units_ += weight(byte, unit_);
    if (byte == '\n') line_units_ = units_;
  }
}

std::uint32_t Offsets::of_byte(std::size_t offset) {
  walk_to(offset);
  return static_cast<std::uint32_t>(units_);
}

std::uint32_t Offsets::column(std::size_t offset) {
  walk_to(offset);
  return static_cast<std::uint32_t>(units_ - line_units_ + 1);
}

std::optional<std::size_t> byte_of_cursor(std::string_view text, std::uint32_t cursor,
                                          OffsetUnit unit) {
  if (unit == OffsetUnit::Bytes) {
    if (cursor > text.size()) return std::nullopt;
    if (cursor < text.size() && is_continuation(static_cast<unsigned char>(text[cursor]))) {
      return std::nullopt;
    }
    return cursor;
  }
  // Walk the characters, counting units before each one; the cursor names
  // the first character whose count reaches it exactly.
  std::uint64_t units = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (is_continuation(byte)) continue;
    if (units == cursor) return i;
    if (units > cursor) return std::nullopt;
    units += weight(byte, unit);
  }
  if (units == cursor) return text.size();
  return std::nullopt;
}

}  // namespace kavro::ffi
