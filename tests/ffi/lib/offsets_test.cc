#include "lib/offsets.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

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

}  // namespace
}  // namespace kavro::ffi
