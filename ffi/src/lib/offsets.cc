// Offset conversion; see offsets.h. The unit weights are read off the UTF-8
// lead bytes, so no character is decoded: a continuation byte counts nothing,
// a lead byte of a four-byte sequence counts two UTF-16 units.
#include "lib/offsets.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "util/unicode.h"

namespace kavro::ffi {

namespace {

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The units of a stretch of text, which may begin or end inside a character:
// only lead bytes count.
std::size_t units_in(std::string_view bytes, OffsetUnit unit) {
  switch (unit) {
    case OffsetUnit::Bytes:
      return bytes.size();
    case OffsetUnit::Chars:
      return unicode::char_count(bytes);
    case OffsetUnit::Utf16:
      return unicode::utf16_count(bytes);
  }
  return bytes.size();
}

}  // namespace

void Offsets::walk_to(std::size_t offset) {
  if (offset > text_.size()) offset = text_.size();
  if (offset < pos_) {
    pos_ = 0;
    units_ = 0;
    line_units_ = 0;
  }
  // The units up to and including the last line feed start the line; the
  // rest are in it. Each byte is counted once.
  const std::string_view walked = text_.substr(pos_, offset - pos_);
  if (const void* feed = memrchr(walked.data(), '\n', walked.size())) {
    const auto line_start =
        static_cast<std::size_t>(static_cast<const char*>(feed) - walked.data()) + 1;
    units_ += units_in(walked.substr(0, line_start), unit_);
    line_units_ = units_;
    units_ += units_in(walked.substr(line_start), unit_);
  } else {
    units_ += units_in(walked, unit_);
  }
  pos_ = offset;
}

std::uint32_t Offsets::of_byte(std::size_t offset) {
  walk_to(offset);
  return static_cast<std::uint32_t>(units_);
}

std::uint32_t Offsets::column(std::size_t offset) {
  walk_to(offset);
  return static_cast<std::uint32_t>(units_ - line_units_ + 1);
}

std::vector<std::uint32_t> Offsets::of_bytes(std::span<const std::size_t> offsets) {
  std::vector<std::size_t> order(offsets.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return offsets[a] < offsets[b]; });
  std::vector<std::uint32_t> units(offsets.size());
  for (std::size_t i : order) units[i] = of_byte(offsets[i]);
  return units;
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
  // the first character whose count reaches it exactly. A block of bytes
  // holds at most as many units as bytes, so while the cursor is a block or
  // more ahead no character in the next block can reach it, and the block
  // is counted whole.
  constexpr std::size_t kBlock = 4096;
  std::uint64_t units = 0;
  std::size_t i = 0;
  while (text.size() - i >= kBlock && cursor - units >= kBlock) {
    units += units_in(text.substr(i, kBlock), unit);
    i += kBlock;
  }
  for (; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (is_continuation(byte)) continue;
    if (units == cursor) return i;
    if (units > cursor) return std::nullopt;
    units += units_in(text.substr(i, 1), unit);
  }
  if (units == cursor) return text.size();
  return std::nullopt;
}

}  // namespace kavro::ffi
