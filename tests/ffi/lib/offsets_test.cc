#include "lib/offsets.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavro::ffi {
namespace {

// "\n😀 é\r\nx": bytes 0 LF, 1-4 U+1F600, 5 space, 6-7 é, 8 CR, 9 LF, 10 x.
const std::string kText = "\n\xF0\x9F\x98\x80 \xC3\xA9\r\nx";

TEST(Offsets, ConvertsByteOffsetsAndColumns) {
  const struct {
    OffsetUnit unit;
    std::size_t byte;
    std::uint32_t offset, column;
  } rows[] =
      {
          {OffsetUnit::Bytes, 0, 0, 1},   {OffsetUnit::Bytes, 6, 6, 6},
          {OffsetUnit::Bytes, 10, 10, 1}, {OffsetUnit::Bytes, 11, 11, 2},
          {OffsetUnit::Chars, 5, 2, 2},   {OffsetUnit::Chars, 6, 3, 3},
          {OffsetUnit::Chars, 8, 4, 4},   {OffsetUnit::Chars, 11, 7, 2},
          {OffsetUnit::Utf16, 5, 3, 3},   {OffsetUnit::Utf16, 6, 4, 4},
          {OffsetUnit::Utf16, 9, 6, 6},  // the CR belongs to the line it ends
          {OffsetUnit::Utf16, 11, 8, 2},
      };
  for (const auto& r : rows) {
    Offsets offsets(kText, r.unit);
    EXPECT_EQ(offsets.column(r.byte), r.column) << r.byte;
    EXPECT_EQ(offsets.of_byte(r.byte), r.offset) << r.byte;
  }
}

TEST(Offsets, GoingBackwardsStartsAgain) {
  Offsets offsets(kText, OffsetUnit::Utf16);
  EXPECT_EQ(offsets.of_byte(11), 8u);
  EXPECT_EQ(offsets.column(6), 4u);
  EXPECT_EQ(offsets.of_byte(5), 3u);
  EXPECT_EQ(offsets.column(11), 2u);
}

TEST(Offsets, PlacesCursors) {
  const struct {
    std::string text;
    std::uint32_t cursor;
    OffsetUnit unit;
    std::optional<std::size_t> byte;
  } rows[] = {
      {"", 0, OffsetUnit::Bytes, 0},
      {"", 0, OffsetUnit::Chars, 0},
      {"", 0, OffsetUnit::Utf16, 0},
      {"", 1, OffsetUnit::Utf16, std::nullopt},
      {kText, 11, OffsetUnit::Bytes, 11},
      {kText, 12, OffsetUnit::Bytes, std::nullopt},
      {kText, 2, OffsetUnit::Bytes, std::nullopt},  // inside U+1F600
      {kText, 7, OffsetUnit::Bytes, std::nullopt},  // inside é
      {kText, 5, OffsetUnit::Bytes, 5},
      {kText, 2, OffsetUnit::Chars, 5},
      {kText, 7, OffsetUnit::Chars, 11},
      {kText, 8, OffsetUnit::Chars, std::nullopt},
      {kText, 1, OffsetUnit::Utf16, 1},
      {kText, 2, OffsetUnit::Utf16, std::nullopt},  // between the surrogates
      {kText, 3, OffsetUnit::Utf16, 5},
      {kText, 8, OffsetUnit::Utf16, 11},
      {kText, 9, OffsetUnit::Utf16, std::nullopt},
      {"\xF0\x9F\x98\x80", 1, OffsetUnit::Utf16, std::nullopt},
      {"\xF0\x9F\x98\x80", 2, OffsetUnit::Utf16, 4},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(byte_of_cursor(r.text, r.cursor, r.unit), r.byte)
        << r.cursor << " in unit " << static_cast<int>(r.unit) << " of " << r.text.size()
        << " bytes";
  }
}

// Long texts are counted in blocks; every offset and every cursor agrees
// with a walk of one byte at a time, the block ends included.
TEST(Offsets, LongTextsAgreeWithAByteByByteWalk) {
  const std::string_view pieces[] = {"ab ",  "\xC3\xA9", "\n", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
                                     "\r\n", "xyz"};
  std::string text;
  for (std::size_t i = 0; text.size() < 10'000; i = (i + 3) % std::size(pieces)) {
    text += pieces[i];
  }
  for (OffsetUnit unit : {OffsetUnit::Bytes, OffsetUnit::Chars, OffsetUnit::Utf16}) {
    // units[i]: the units before byte i; line[i]: those before its line.
    std::vector<std::uint64_t> units(text.size() + 1), line(text.size() + 1);
    for (std::size_t i = 0; i < text.size(); ++i) {
      const auto c = static_cast<unsigned char>(text[i]);
      const unsigned w = unit == OffsetUnit::Bytes
                             ? 1
                             : ((c & 0xC0) != 0x80) + (unit == OffsetUnit::Utf16 && c >= 0xF0);
      units[i + 1] = units[i] + w;
      line[i + 1] = c == '\n' ? units[i + 1] : line[i];
    }
    Offsets offsets(text, unit);
    for (std::size_t i = 0; i <= text.size(); ++i) {
      if (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
      ASSERT_EQ(offsets.column(i), units[i] - line[i] + 1) << i;
      ASSERT_EQ(offsets.of_byte(i), units[i]) << i;
    }
    const auto expected = [&](std::uint64_t cursor) -> std::optional<std::size_t> {
      for (std::size_t i = 0; i <= text.size(); ++i) {
        const bool lead = i == text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        if (lead && units[i] == cursor) return i;
      }
      return std::nullopt;
    };
    for (std::uint64_t cursor = 0; cursor <= units.back() + 1; ++cursor) {
      const bool near_block_end = cursor % 4096 < 8 || cursor % 4096 > 4088;
      if (cursor % 37 != 0 && !near_block_end && cursor + 4 < units.back()) continue;
      ASSERT_EQ(byte_of_cursor(text, static_cast<std::uint32_t>(cursor), unit), expected(cursor))
          << cursor << " in unit " << static_cast<int>(unit);
    }
  }
}

// Completions repeat their start after each end: converted together, in any
// order, each offset is what a walk to it alone gives.
TEST(Offsets, ConvertsOffsetsInAnyOrderTogether) {
  const std::size_t bytes[] = {11, 5, 0, 11, 6, 1, 5};
  Offsets together(kText, OffsetUnit::Utf16);
  const std::vector<std::uint32_t> units = together.of_bytes(bytes);
  ASSERT_EQ(units.size(), std::size(bytes));
  for (std::size_t i = 0; i < std::size(bytes); ++i) {
    EXPECT_EQ(units[i], Offsets(kText, OffsetUnit::Utf16).of_byte(bytes[i])) << bytes[i];
  }
}

}  // namespace
}  // namespace kavro::ffi
