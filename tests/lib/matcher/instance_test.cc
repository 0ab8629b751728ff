#include "matcher/instance.h"

#include <gtest/gtest.h>

#include <string>

#include "match_dump.h"
#include "matcher/bible_matcher.h"

namespace kavro {
namespace {

TEST(BookCase, LowerThenUpperInsideAWordIsImplausible) {
  const struct {
    const char* name;
    bool plausible;
  } kRows[] = {
      {"John", true},      {"JOHN", true},     {"john", true},     {"jOHN", false},
      {"JoHn", false},     {"St.John", false}, {"st.John", false}, {"1 Cor", true},
      {"i John", true},    {"song Of", true},  {"sOng", false},    {"\xC3\xA9X", false},
      {"\xC3\x89x", true},  // É then x
  };
  for (const auto& r : kRows) EXPECT_EQ(book_case_is_plausible(r.name), r.plausible) << r.name;
}

// Acceptance of one candidate, seen through a default search.
TEST(FoundPassage, AcceptsAndRejectsCandidates) {
  const BibleMatcher matcher = BibleMatcher::defaults();
  const struct {
    std::string text;
    std::string want;
  } kRows[] = {
      {"John 3:16", "John 3:16 @0..9 L1"},
      {"John3:16", "John 3:16 @0..8 L1"},
      {"John3", ""},  // a number glued to a name, no separator, no dot
      {"John 3", "John 3 @0..6 L1"},
      {"Gen.1", "Genesis 1 @0..5 L1"},
      {"Is 40", ""},  // ambiguous name without a colon
      {"Is 40:3", "Isaiah 40:3 @0..7 L1"},
      {"Is. 40.3", "Isaiah 40:3 @0..8 L1"},
      {"Is 40.3", ""},
      {"Is. 40", ""},
      {"jOHN 3:16", ""},
      {"JoHn 3:16", ""},
      {"JOHN 3:16", "John 3:16 @0..9 L1"},
      {"john 3:16", "John 3:16 @0..9 L1"},
      {"John 3:5%", ""},
      {"John 3:5 %", ""},
      {"John 3:5\xC2\xA0\xE2\x84\x83", ""},  // no-break space, degree Celsius
      {"John 3:16-18kg", ""},
      {"John 3:16, 4:5kg", ""},
      {"John 3:16 Mark 1:1", "John 3:16 @0..9 L1 | Mark 1:1 @10..18 L1"},
      {"John 3:16 Is 40", "John 3:16 @0..9 L1"},  // a rejected candidate still ends the reference
      {"Psalmsxxiii:1", ""},
      {"Ps.xxiii:1", "Psalm 23:1 @0..10 L1"},
      {"John 3.40", "John 3 @0..6 L1"},  // no verse 40: the chapter, written with '.'
      {"Is 40.40", ""},                  // the same with an ambiguous name
      {"Gen. 1.40", "Genesis 1 @0..6 L1"},
      {"Johnny 3:16", ""},
      // Candidates are found leftmost first, but "1 John" does not start at
      // Gen's own verse.
      {"Gen 1:1 John 3:16", "Genesis 1:1 @0..7 L1 | John 3:16 @8..17 L1"},
      {"see John 3:16-18; 4:1 and Gen. 1", "John 3:16-18,4:1 @4..21 L1 | Genesis 1 @26..32 L1"},
      {"John 22", ""},  // past the book
      {"Jude 5", "Jude 1:5 @0..6 L1"},
  };
  for (const auto& r : kRows) {
    EXPECT_EQ(testing_dump::hits(matcher.search(r.text), matcher.data().books), r.want) << r.text;
  }
}

TEST(FoundPassage, RunGuardRejectsLongTokens) {
  const BibleMatcher matcher = BibleMatcher::defaults();
  // The run "aaa.../John" holds the candidate's first byte.
  const auto text = [](std::size_t run) { return std::string(run - 5, 'a') + "/John 3:16"; };
  EXPECT_EQ(matcher.search(text(63)).size(), 1u);
  EXPECT_TRUE(matcher.search(text(64)).empty());
  EXPECT_TRUE(matcher.search(text(200)).empty());
  // The run after the start counts as well.
  EXPECT_EQ(matcher.search("John3:16" + std::string(55, ',')).size(), 1u);
  EXPECT_TRUE(matcher.search("John3:16" + std::string(56, ',')).empty());
}

}  // namespace
}  // namespace kavro
