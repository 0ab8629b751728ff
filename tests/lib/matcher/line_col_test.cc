#include "matcher/line_col.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace kavro {
namespace {

TEST(LineIndex, OnlyLineFeedsEndLines) {
  const struct {
    const char* text;
    std::size_t offset, line;
  } kRows[] = {
      {"", 0, 1},         {"abc", 3, 1},    {"a\nb", 1, 1},  // the line feed belongs to its line
      {"a\nb", 2, 2},     {"a\r\nb", 3, 2},                  // CR LF is one line end
      {"a\rb", 2, 1},                                        // a lone CR is none
      {"a\n", 2, 2},  // empty last line after a final line feed
      {"a\n\n\nb", 4, 4},
  };
  for (const auto& r : kRows) EXPECT_EQ(LineIndex(r.text).position(r.offset), r.line) << r.text;
}

// Long texts go through the block count, and offsets may be asked in any
// order: every answer must be one more than the line feeds before it, also
// next to bytes that differ from a line feed in one bit and across block
// edges.
TEST(LineIndex, LongTextsInAnyOrder) {
  std::mt19937 rng(9);
  const char pieces[] = {'\n', '\n', 'a', '\r', '\x0B', '\x8A', ' '};
  for (int round = 0; round < 200; ++round) {
    std::string text;
    for (std::size_t i = rng() % 100; i > 0; --i) text += pieces[rng() % sizeof pieces];
    LineIndex lines(text);
    for (int ask = 0; ask < 8; ++ask) {
      const std::size_t offset = rng() % (text.size() + 1);
      const auto want = static_cast<std::size_t>(
          1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
      ASSERT_EQ(lines.position(offset), want) << testing::PrintToString(text) << " @" << offset;
    }
  }
}

}  // namespace
}  // namespace kavro
