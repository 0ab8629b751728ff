#include "lib/offsets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "util/unicode.h"

namespace kavro::ffi {
namespace {

// "\n😀 é\r\nx": bytes 0 LF, 1-4 U+1F600, 5 space, 6-7 é, 8 CR, 9 LF, 10 x.
const std::string kText = "\n\xF0\x9F\x98\x80 \xC3\xA9\r\nx";

constexpr OffsetUnit kUnits[] = {OffsetUnit::Bytes, OffsetUnit::Chars, OffsetUnit::Utf16};

// The cursor walk counts whole blocks of this many bytes.
constexpr std::uint64_t kBlock = 4096;

// The answers of a walk of one byte at a time, written plainly: what every
// conversion must agree with.
struct ByteWalk {
  ByteWalk(std::string_view text, OffsetUnit unit) : units(text.size() + 1), line(text.size() + 1) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      const auto c = static_cast<unsigned char>(text[i]);
      const unsigned w = unit == OffsetUnit::Bytes
                             ? 1
                             : ((c & 0xC0) != 0x80) + (unit == OffsetUnit::Utf16 && c >= 0xF0);
      units[i + 1] = units[i] + w;
      line[i + 1] = c == '\n' ? units[i + 1] : line[i];
    }
    byte_of.resize(units.back() + 1);
    for (std::size_t i = 0; i <= text.size(); ++i) {
      if (unicode::is_char_boundary(text, i)) byte_of[units[i]] = i;
    }
  }

  std::uint64_t column(std::size_t byte) const { return units[byte] - line[byte] + 1; }

  std::optional<std::size_t> cursor(std::uint64_t unit) const {
    return unit < byte_of.size() ? byte_of[unit] : std::nullopt;
  }

  std::vector<std::uint64_t> units;                 // units[i]: the units before byte i
  std::vector<std::uint64_t> line;                  // line[i]: the units before byte i's line
  std::vector<std::optional<std::size_t>> byte_of;  // the boundary each cursor names
};

// One converter walked forward over every character boundary of `text`,
// asked for the column first, agrees with `walk` at each.
testing::AssertionResult every_offset_agrees(std::string_view text, OffsetUnit unit,
                                             const ByteWalk& walk) {
  Offsets offsets(text, unit);
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (!unicode::is_char_boundary(text, i)) continue;
    const std::uint32_t column = offsets.column(i);
    const std::uint32_t units = offsets.of_byte(i);
    if (column != walk.column(i) || units != walk.units[i]) {
      return testing::AssertionFailure()
             << "byte " << i << " of " << text.size() << " in unit " << static_cast<int>(unit)
             << ": units " << units << ", column " << column << "; a byte-by-byte walk gives "
             << walk.units[i] << ", " << walk.column(i);
    }
  }
  return testing::AssertionSuccess();
}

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

// One converter asked in an order that jumps about: back within a line, back
// across lines, onto line feeds, to both ends, the same offset again. Each
// answer is what a walk to that offset alone gives.
TEST(Offsets, AnyOrderGivesWhatAWalkToEachOffsetGives) {
  // Bytes 0 a, 1 b, 2 LF, 3 c, 4 d, 5 CR, 6 LF, 7-10 U+1F600, 11-12 é,
  // 13 space, 14 f, 15 LF, 16 LF, 17 g, 18 h.
  const std::string text = "ab\ncd\r\n\xF0\x9F\x98\x80\xC3\xA9 f\n\ngh";
  std::vector<std::vector<std::size_t>> orders = {
      {5, 1},                // back within the first line
      {19, 17, 18, 16, 15},  // back within the last line, onto the empty one
      {14, 11, 7, 3},        // back past wide characters, then a line up
      {19, 0, 19, 0},        // the two ends
      {13, 13, 4, 4, 0, 0},  // the same offset twice
      {0, 19, 3, 14, 1, 17, 2},
  };
  std::vector<std::size_t> boundaries;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (unicode::is_char_boundary(text, i)) boundaries.push_back(i);
  }
  std::mt19937 random(18);
  for (int i = 0; i < 4; ++i) {
    std::shuffle(boundaries.begin(), boundaries.end(), random);
    orders.push_back(boundaries);
  }
  for (OffsetUnit unit : kUnits) {
    const ByteWalk walk(text, unit);
    for (const std::vector<std::size_t>& order : orders) {
      Offsets offsets(text, unit);
      for (std::size_t step = 0; step < order.size(); ++step) {
        const std::size_t byte = order[step];
        // Either call may be the one that goes back.
        const bool column_first = step % 2 == 0;
        const std::uint32_t column = column_first ? offsets.column(byte) : 0;
        EXPECT_EQ(offsets.of_byte(byte), walk.units[byte])
            << "step " << step << ", byte " << byte << ", unit " << static_cast<int>(unit);
        EXPECT_EQ(column_first ? column : offsets.column(byte), walk.column(byte))
            << "step " << step << ", byte " << byte << ", unit " << static_cast<int>(unit);
      }
      // A used converter, not at the start, converts a whole list at once.
      const std::vector<std::uint32_t> together = offsets.of_bytes(order);
      for (std::size_t step = 0; step < order.size(); ++step) {
        EXPECT_EQ(together[step], walk.units[order[step]]) << "step " << step;
      }
    }
  }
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
  for (OffsetUnit unit : kUnits) {
    const ByteWalk walk(text, unit);
    ASSERT_TRUE(every_offset_agrees(text, unit, walk));
    for (std::uint64_t cursor = 0; cursor <= walk.units.back() + 1; ++cursor) {
      const bool near_block_end = cursor % kBlock < 8 || cursor % kBlock > kBlock - 8;
      if (cursor % 37 != 0 && !near_block_end && cursor + 4 < walk.units.back()) continue;
      ASSERT_EQ(byte_of_cursor(text, static_cast<std::uint32_t>(cursor), unit), walk.cursor(cursor))
          << cursor << " in unit " << static_cast<int>(unit);
    }
  }
}

// Plain ASCII runs past block edges, with another piece (a character of
// two, three or four bytes, line feeds) at the start and just before some
// edges, its bytes on either side of the edge. Every offset and column, and
// every cursor within a few units of a block's worth past a block edge
// (where the cursor walk decides whether to count a block whole) or of a
// multiple of the block, agrees with a walk of one byte at a time.
TEST(Offsets, AsciiStretchesAcrossBlockEdges) {
  const std::string_view pieces[] = {"",   "\xC3\xA9", "\xE2\x82\xAC",      "\xF0\x9F\x98\x80",
                                     "\n", "\r\n",     "\xF0\x9F\x98\x80\n"};
  // Where the piece goes after the start: one to four bytes before an edge.
  // Between the second and the third, ASCII runs over two whole blocks; after
  // the last, over one block and past the next edge.
  const std::size_t piece_at[] = {kBlock - 1, 2 * kBlock - 2, 4 * kBlock - 3, 5 * kBlock - 4};
  for (std::string_view piece : pieces) {
    std::string text(piece);
    for (std::size_t at : piece_at) {
      text.append(at - text.size(), 'a');
      text += piece;
    }
    text.append(kBlock + 3, 'a');
    text += piece;
    for (OffsetUnit unit : kUnits) {
      const ByteWalk walk(text, unit);
      ASSERT_TRUE(every_offset_agrees(text, unit, walk));
      std::vector<std::uint64_t> near;
      for (std::uint64_t edge = 0; edge <= text.size() + kBlock; edge += kBlock) {
        near.push_back(edge);
        if (edge <= text.size()) near.push_back(walk.units[edge] + kBlock);
      }
      near.push_back(walk.units.back());
      near.push_back(walk.units.back() + kBlock);
      for (std::uint64_t base : near) {
        for (std::uint64_t cursor = base < 3 ? 0 : base - 3; cursor <= base + 3; ++cursor) {
          ASSERT_EQ(byte_of_cursor(text, static_cast<std::uint32_t>(cursor), unit),
                    walk.cursor(cursor))
              << cursor << " in unit " << static_cast<int>(unit) << " of " << text.size()
              << " bytes";
        }
      }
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
