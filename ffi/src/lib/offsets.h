// Offsets: the one place where byte offsets into a caller's text become the
// unit the host counts in (bytes, Unicode scalar values or UTF-16 code
// units), and where a host cursor becomes a byte offset again. Lines end only
// at line feeds; a carriage return before one belongs to the line it ends.
//
// The text is valid UTF-8 (the C boundary refuses anything else) and at most
// 2^32 - 1 bytes long (a wire string cannot say more), so every count fits in
// 32 bits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace kavro::ffi {

// The values are the numbers the host passes.
enum class OffsetUnit : std::uint32_t { Bytes = 0, Chars = 1, Utf16 = 2 };

// Converts ascending byte offsets of one text. A search hands its matches in
// ascending order, so the converter walks forward from where it stopped last
// and the whole conversion is linear in the text; an offset behind the last
// one restarts the walk from the beginning. Not shared between threads: one
// value per call.
class Offsets {
 public:
  Offsets(std::string_view text, OffsetUnit unit) : text_(text), unit_(unit) {}

  // The number of units in the text before byte `offset`, which must be a
  // character boundary at most the text's length.
  std::uint32_t of_byte(std::size_t offset);

  // The column of byte `offset` in the unit, counted from 1: the units
  // between the start of its line and the offset, plus 1.
  std::uint32_t column(std::size_t offset);

  // of_byte for each of `offsets`, in any order, in one forward walk: a
  // caller with offsets out of order (completions repeat their start and
  // end) converts them together instead of walking again for each.
  std::vector<std::uint32_t> of_bytes(std::span<const std::size_t> offsets);

 private:
  void walk_to(std::size_t offset);

  std::string_view text_;
  OffsetUnit unit_;
  std::size_t pos_ = 0;           // bytes walked
  std::uint64_t units_ = 0;       // units before pos_
  std::uint64_t line_units_ = 0;  // units before the start of pos_'s line
};

// The byte offset of a host cursor counted in `unit`, or none when the cursor
// falls inside a character (a UTF-8 sequence or a surrogate pair) or beyond
// the end of the text. A cursor equal to the text's length in the unit is
// the end.
std::optional<std::size_t> byte_of_cursor(std::string_view text, std::uint32_t cursor,
                                          OffsetUnit unit);

}  // namespace kavro::ffi
