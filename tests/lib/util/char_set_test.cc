/*
 * Tests CharSet, a set of Unicode scalar values exposed as sorted, merged inclusive ranges. It
 * checks how the constructor normalizes arbitrary ranges, how complement and union behave, and how
 * to_class writes a set as a bracketed pattern class.
 */
#include "util/char_set.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kavro {
namespace {

using Ranges = std::vector<CharSet::Range>;

// Each row gives ranges in any order and the normalized list expected. A reversed range is
// dropped, and the surrogates D800 to DFFF and anything above 10FFFF are removed.
TEST(CharSet, RangesAreSortedMergedAndFreeOfSurrogates) {
  const struct {
    Ranges given;
    Ranges want;
  } kRows[] = {
      {{{'c', 'd'}, {'a', 'b'}}, {{'a', 'd'}}},                    // adjacent ranges merge
      {{{'a', 'z'}, {'f', 'g'}}, {{'a', 'z'}}},                    // contained
      {{{'a', 'c'}, {'e', 'f'}}, {{'a', 'c'}, {'e', 'f'}}},        // a gap stays
      {{{'b', 'a'}}, {}},                                          // backwards: empty
      {{{0xD000, 0xE100}}, {{0xD000, 0xD7FF}, {0xE000, 0xE100}}},  // surrogates cut out
      {{{0xD800, 0xDFFF}}, {}},
      {{{0x10FFF0, 0x110010}}, {{0x10FFF0, 0x10FFFF}}},  // past the last scalar value
  };
  for (const auto& r : kRows) EXPECT_EQ(CharSet(r.given).ranges(), r.want);
}

TEST(CharSet, ComplementAndUnion) {
  const CharSet digits = CharSet::of('0', '9');
  // The complement covers every scalar value outside the digits, so the surrogate gap splits its
  // upper part in two.
  EXPECT_EQ(digits.complement().ranges(),
            (Ranges{{0, '0' - 1}, {'9' + 1, 0xD7FF}, {0xE000, 0x10FFFF}}));
  EXPECT_EQ(digits.complement().complement(), digits);
  // The empty set complements to all scalar values and back to empty.
  EXPECT_EQ(CharSet().complement().complement(), CharSet());
  // The range '5' to 'b' bridges the other two, so the union collapses into the single range '0'
  // to 'f'.
  EXPECT_EQ((digits | CharSet::of('a', 'f') | CharSet::of('5', 'b')).ranges(),
            (Ranges{{'0', 'f'}}));
  for (const char32_t cp : {U'0', U'9', U'5'}) EXPECT_TRUE(digits.contains(cp)) << unsigned{cp};
  for (const char32_t cp : {U'/', U':', char32_t{0x10FFFF}})
    EXPECT_FALSE(digits.contains(cp)) << unsigned{cp};
}

TEST(CharSet, ClassText) {
  EXPECT_EQ(CharSet({{'a', 'c'}, {0xE9, 0xE9}}).to_class(), "[\\x{61}-\\x{63}\\x{E9}]");
  // An empty set is written as the negation of the whole code-point span, a class that matches
  // nothing.
  EXPECT_EQ(CharSet().to_class(), "[^\\x{0}-\\x{10FFFF}]");
}

}  // namespace
}  // namespace kavro
