#include "segments/autocomplete/incomplete.h"

#include <gtest/gtest.h>

#include "lib/segments/dump.h"

namespace kavro {
namespace {

using I = IncompleteSegment;
using testing::dump;
using S = Segment;
constexpr std::nullopt_t kNone = std::nullopt;

TEST(IncompleteSegment, Suggest) {
  const struct {
    I::Shape shape;
    ChapterVerses table;
    std::optional<Segment> last;
    std::optional<std::uint8_t> context;
    const char* want;  // "none" when the shape names a chapter the table lacks
  } kRows[] = {
      {I::Number{}, {2, 3}, kNone, kNone, "[1, 2]"},
      {I::Number{}, {3, 3}, S::verse(1, 1), 1, "[1:2, 1:3]"},
      {I::Number{}, {3, 3}, S::verses_in_chapter(1, 2, 2), 2, "[2:3]"},
      {I::Number{}, {3, 3}, S::verse(1, 3), 2, "[2:1, 2:2, 2:3]"},
      {I::Number{}, {3, 3}, S::full_chapter(2), 2, "[2:1, 2:2, 2:3]"},
      {I::Number{}, {3, 3}, S::verse(2, 3), 2, "[]"},
      {I::Number{}, {3, 3}, kNone, 3, "none"},
      {I::Number{}, {2, 0, 1}, kNone, kNone, "[1, 3]"},  // a chapter without verses
      {I::NumberRange{1}, {1, 1, 1}, kNone, kNone, "[1-2, 1-3]"},
      {I::NumberRange{2}, {3}, kNone, 1, "[1:2-3]"},
      {I::NumberRange{5}, {1, 1}, kNone, kNone, "[]"},
      {I::NumberRange{5}, {1, 1}, kNone, 1, "[]"},
      {I::NumberRange{0}, {2}, kNone, 1, "[]"},  // verse 0 does not exist
      {I::ChapterVerse{2}, {1, 2}, kNone, kNone, "[2:1, 2:2]"},
      {I::ChapterVerse{3}, {1, 2}, kNone, kNone, "none"},
      {I::ChapterVerse{0}, {1, 2}, kNone, kNone, "none"},
      {I::ChapterVerseRange{1, 2}, {3, 1, 1}, kNone, kNone, "[1:2-3, 1:2-2:1, 1:2-3:1]"},
      {I::ChapterVerseRange{1, 5}, {3, 1}, kNone, kNone, "[]"},  // 1:5 does not exist
      {I::ChapterRangeVerse{1, 2}, {1, 2}, kNone, kNone, "[1:1-2:1, 1:1-2:2]"},
      {I::ChapterRangeVerse{1, 3}, {1, 2}, kNone, kNone, "none"},
      // Backwards, or starting in a chapter the book lacks: the resolver
      // would reject these, so nothing is proposed.
      {I::ChapterRangeVerse{2, 1}, {1, 2}, kNone, kNone, "[]"},
      {I::ChapterRangeVerse{5, 2}, {1, 2}, kNone, kNone, "[]"},
      // With a context chapter the first number is a verse of it.
      {I::ChapterRangeVerse{2, 2}, {3, 2}, kNone, 1, "[1:2-2:1, 1:2-2:2]"},
      {I::CrossChapterRange{1, 2, 2}, {3, 2}, kNone, kNone, "[1:2-2:1, 1:2-2:2]"},
      {I::CrossChapterRange{2, 1, 1}, {3, 2}, kNone, kNone, "[]"},
      {I::CrossChapterRange{1, 9, 2}, {3, 2}, kNone, kNone, "[]"},
  };
  for (const auto& r : kRows) {
    const std::optional<Segments> got = I{r.shape}.suggest(r.table, r.last, r.context);
    EXPECT_EQ(got ? dump(*got) : "none", r.want)
        << "shape " << r.shape.index() << ", context " << (r.context ? int{*r.context} : -1);
  }
}

// Counting runs in int: a chapter of 255 verses and a table of more
// chapters than 8 bits can name both end.
TEST(IncompleteSegment, CountsReachTheEightBitLimit) {
  const std::optional<Segments> verses = I{I::Number{}}.suggest(ChapterVerses{255}, kNone, 1);
  ASSERT_TRUE(verses);
  ASSERT_EQ(verses->size(), 255u);
  EXPECT_EQ(verses->back(), S::verse(1, 255));

  const std::optional<Segments> chapters =
      I{I::Number{}}.suggest(ChapterVerses(300, 1), kNone, kNone);
  ASSERT_TRUE(chapters);
  ASSERT_EQ(chapters->size(), 255u);
  EXPECT_EQ(chapters->back(), S::full_chapter(255));

  const std::optional<Segments> ranges =
      I{I::ChapterVerseRange{1, 254}}.suggest(ChapterVerses(300, 255), kNone, kNone);
  ASSERT_TRUE(ranges);
  EXPECT_EQ(ranges->front(), S::verses_in_chapter(254, 255, 1));
  EXPECT_EQ(ranges->back(), S::verses_across_chapters(1, 254, 255, 1));
}

}  // namespace
}  // namespace kavro
