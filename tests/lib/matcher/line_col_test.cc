#include "matcher/line_col.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace kavro
