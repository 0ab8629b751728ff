/*
 * Tests SegmentList::parse, which groups lexer tokens into nodes. Each node has a head number and
 * optional verse, range and range-verse parts, each part being a separator plus a possibly missing
 * number. A list separator with nothing valid after it is kept as trailing. end() is the byte
 * offset just after the last token taken. The dump helpers print a list compactly so each row
 * compares the whole structure.
 */
#include "segments/grammar/tree.h"

#include <gtest/gtest.h>

#include <string>

#include "util/unicode.h"

namespace kavro {
namespace {

std::string dump(const NumberToken& n) {
  std::string out = n.is_roman ? "r" : "";
  out += std::to_string(n.value);
  if (n.following == Following::Next) out += "f";
  if (n.following == Following::Rest) out += "ff";
  return out;
}

std::string dump(const PunctToken& p) {
  std::string out;
  unicode::append_utf8(out, p.symbol);
  return out;
}

// A part as its separator and number, "_" for a missing number.
std::string dump(const std::optional<Part>& part) {
  if (!part) return "";
  return dump(part->separator) + (part->number ? dump(*part->number) : "_");
}

// Nodes separated by spaces, each with its list separator in front; a
// trailing separator after a final "|".
std::string dump(const SegmentList& list) {
  std::string out;
  for (const SegmentNode& node : list.nodes) {
    if (!out.empty()) out += ' ';
    if (node.separator) out += dump(*node.separator);
    // Parts print in the order head, verse, range, range verse; a missing part prints nothing.
    out += dump(node.head) + dump(node.verse) + dump(node.range) + dump(node.range_verse);
  }
  if (list.trailing) out.append("|").append(dump(*list.trailing));
  return out;
}

// Parsing stops at the first token that cannot extend the current node or start the next one after
// a list separator. For example, "3 4" ends after 3 at offset 1, and "3:16:5" ends at 4. A
// dangling list separator counts in end(), so "3:16," ends at 5. A number the lexer withdraws,
// such as 5 in "3:5%", leaves its part without a number.
TEST(SegmentList, Parse) {
  const struct {
    std::string_view text;
    const char* want;
    std::size_t end;
  } kRows[] = {
      {"", "", 0},
      {"John", "", 0},
      {": 3", "", 0},
      {", 3", "", 0},
      {"3", "3", 1},
      {"3:16-18, 20; 4:1-5:2", "3:16-18 ,20 ;4:1-5:2", 20},
      {"3-4:2", "3-4:2", 5},
      {"3:16-4:2 and", "3:16-4:2", 8},
      {"3:16,", "3:16|,", 5},
      {"3:16; ", "3:16|;", 5},
      {"3:16, (see", "3:16|,", 5},
      {"3:16, ;4", "3:16|,", 5},
      {"3:", "3:_", 2},
      {"3:, 4", "3:_", 2},
      {"3: 4", "3:4", 4},
      {"3:16-", "3:16-_", 5},
      {"3-4:", "3-4:_", 4},
      {"3-4: y", "3-4:_", 4},
      {"3 4", "3", 1},
      {"3:16:5", "3:16", 4},
      {"3-4-5", "3-4", 3},
      {"3:16 ff, 18", "3:16ff ,18", 11},
      {"3:16 f.", "3:16f", 6},
      {"3:16b-18", "3:16-18", 8},
      {"iii, 15", "r3 ,15", 7},
      {"3.16 \u2013 4.2", "3.16\u20134.2", 12},
      {"3:16\n\n4:1", "3:16", 4},
      {"3:16,\n\n4:1", "3:16|,", 5},
      {"3:5%", "3:_", 2},
      {"3:16, 4:5kg", "3:16 ,4:_", 8},
      {"3:1000", "3:_", 2},
      {"3:16, 1000", "3:16|,", 5},
  };
  for (const auto& r : kRows) {
    const SegmentList list = SegmentList::parse(r.text);
    EXPECT_EQ(dump(list), r.want) << r.text;
    EXPECT_EQ(list.end(), r.end) << r.text;
  }
}

// Offsets count from the start of the whole text, including the leading space. The verse number's
// end, 8, covers " ff".
TEST(SegmentList, KeepsOffsetsAndSeparators) {
  const SegmentList list = SegmentList::parse(" 3:16 ff, iv");
  ASSERT_EQ(list.nodes.size(), 2u);
  const SegmentNode& first = list.nodes[0];
  EXPECT_EQ(first.head.start, 1u);
  EXPECT_FALSE(first.separator);
  ASSERT_TRUE(first.verse && first.verse->number);
  EXPECT_EQ(first.verse->separator.punct_class, PunctClass::ChapterVerse);
  EXPECT_EQ(first.verse->number->end, 8u);
  const SegmentNode& second = list.nodes[1];
  ASSERT_TRUE(second.separator);
  EXPECT_EQ(second.separator->symbol, U',');
  EXPECT_TRUE(second.is_bare_roman());
  EXPECT_EQ(second.head.start, 10u);
  EXPECT_FALSE(list.nodes[0].is_incomplete());
}

}  // namespace
}  // namespace kavro
