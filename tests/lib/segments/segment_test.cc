/*
 * Tests the Segment value type: choosing a kind from two points, the accessors for each kind and
 * from_numbers. It also covers two list helpers: with_suggestion, which appends to a copy, and
 * Passage::explicit_verses, which keeps only the verse-level segments.
 */
#include "segments/segment.h"

#include <gtest/gtest.h>

#include "segments/passage.h"

namespace kavro {
namespace {

// from_points chooses the kind from the points alone. One point gives a verse, one chapter gives
// verses_in_chapter, and anything else spans chapters. Backward pairs such as 3:18 to 3:16 are
// kept as given, and none of these is chapter-level.
TEST(Segment, FromPointsNeverReorders) {
  const struct {
    Point from, to;
    Segment want;
  } kRows[] = {
      {{3, 16}, {3, 16}, Segment::verse(3, 16)},
      {{3, 16}, {3, 18}, Segment::verses_in_chapter(16, 18, 3)},
      {{3, 16}, {4, 2}, Segment::verses_across_chapters(3, 16, 4, 2)},
      {{3, 18}, {3, 16}, Segment::verses_in_chapter(18, 16, 3)},
      {{5, 3}, {4, 1}, Segment::verses_across_chapters(5, 3, 4, 1)},
      {{4, 1}, {4, 1}, Segment::verse(4, 1)},
  };
  for (const auto& r : kRows) {
    EXPECT_EQ(Segment::from_points(r.from, r.to), r.want);
    EXPECT_FALSE(r.want.is_chapter_level());
  }
}

TEST(Segment, AccessorsFollowTheKind) {
  // The arguments are start verse, end verse, chapter, so start() is {3, 16} and end() is {3, 18}.
  const Segment in = Segment::verses_in_chapter(16, 18, 3);
  EXPECT_EQ(in.start(), (Point{3, 16}));
  EXPECT_EQ(in.end(), (Point{3, 18}));
  // A range of one chapter keeps the ChapterRange kind rather than becoming FullChapter.
  const Segment range = Segment::chapter_range(5, 5);
  EXPECT_TRUE(range.is_chapter_level());
  EXPECT_EQ(range.kind(), SegmentKind::ChapterRange);
  EXPECT_EQ(range.start_chapter(), 5);
  EXPECT_EQ(range.end_chapter(), 5);
  // For FullChapter, from_numbers reads only the first number; the trailing 9s do not matter.
  EXPECT_EQ(Segment::from_numbers(SegmentKind::FullChapter, {7, 9, 9, 9}),
            Segment::full_chapter(7));
}

// The input list keeps its two segments while the result gains the suggestion at its end. An empty
// list yields a list of one.
TEST(Segments, WithSuggestionCopies) {
  const Segments two = {Segment::verse(1, 1), Segment::verse(1, 2)};
  const Segments three = with_suggestion(two, Segment::full_chapter(3));
  ASSERT_EQ(three.size(), 3u);
  EXPECT_EQ(three.back(), Segment::full_chapter(3));
  EXPECT_EQ(two.size(), 2u);
  EXPECT_EQ(with_suggestion({}, Segment::verse(1, 1)).size(), 1u);
}

// Only verse-level segments are kept, in order and with duplicates, and the book stays 43. The
// result is nullopt when none remain, including for an empty passage.
TEST(Passage, ExplicitVerses) {
  const Passage chapters{{Segment::full_chapter(3), Segment::chapter_range(5, 6)}, 43};
  EXPECT_EQ(chapters.explicit_verses(), std::nullopt);
  EXPECT_EQ(Passage({}, 43).explicit_verses(), std::nullopt);
  const Passage mixed{{Segment::full_chapter(3), Segment::verse(4, 1), Segment::chapter_range(5, 6),
                       Segment::verse(4, 1)},
                      43};
  EXPECT_EQ(mixed.explicit_verses(), (Passage{{Segment::verse(4, 1), Segment::verse(4, 1)}, 43}));
}

}  // namespace
}  // namespace kavro
