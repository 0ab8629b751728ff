/*
 * Tests the coverage queries of Passage (ranges, verses, verse_spans, contains_passage,
 * overlaps_passage) and chapter_verse_count, using John's verse table, a table of 255 chapters of
 * 255 verses, and no table at all. Small helpers build John passages and segments so each row
 * states only its segments. The rows pin down the rules: without a table, full chapters list no
 * verses but count as 999 verses when numbering spans; backwards segments list nothing; spans
 * merge verses that touch, across chapter ends too. The last tests check that extreme numbers
 * finish in linear time and that the built-in counts match this table.
 */
#include "segments/coverage.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/chapter_verses.h"
#include "segments/passage.h"
#include "testing/cpu_time.h"

namespace kavro {
namespace {

// The DefaultCounts test checks that the default counts for this id equal kJohnVerses.
constexpr BookId kJohn = 43;
// John's verse counts in the default data: chapter 3 has 36, chapter 4 has 54.
const ChapterVerses kJohnVerses = {51, 25, 36, 54, 47, 71, 53, 59, 41, 42, 57,
                                   50, 38, 31, 27, 33, 26, 40, 42, 31, 25};

Passage john(Segments segments) { return {std::move(segments), kJohn}; }

Segment v(int c, int vs) { return Segment::verse(c, vs); }
// Takes the chapter first, while Segment::verses_in_chapter takes it last, so in(3, 18, 16) is
// chapter 3 from verse 18 to 16.
Segment in(int c, int a, int b) { return Segment::verses_in_chapter(a, b, c); }
Segment across(int c1, int v1, int c2, int v2) {
  return Segment::verses_across_chapters(c1, v1, c2, v2);
}

// Chapters are 1-based: chapter 3 reads the third entry, 36, and chapter 21 the last; 0, 22 (past
// the 21 entries) and a null table all give nullopt.
TEST(Coverage, ChapterVerseCountNeverReadsChapterZeroOrPastTheTable) {
  EXPECT_EQ(chapter_verse_count(&kJohnVerses, 3), 36);
  EXPECT_EQ(chapter_verse_count(&kJohnVerses, 21), 25);
  EXPECT_EQ(chapter_verse_count(&kJohnVerses, 0), std::nullopt);
  EXPECT_EQ(chapter_verse_count(&kJohnVerses, 22), std::nullopt);
  EXPECT_EQ(chapter_verse_count(nullptr, 1), std::nullopt);
}

// ranges gives one VerseRange per segment without checking order or bounds: a full chapter ends at
// the table's count or 0 when there is none, and backwards ranges stay backwards.
TEST(Coverage, Ranges) {
  const struct {
    Segment seg;
    const ChapterVerses* table;
    VerseRange want;
  } kRows[] = {
      {Segment::full_chapter(3), &kJohnVerses, {3, 1, 3, 36}},
      {Segment::full_chapter(3), nullptr, {3, 1, 3, 0}},
      {Segment::chapter_range(3, 4), &kJohnVerses, {3, 1, 4, 54}},
      {Segment::chapter_range(3, 40), &kJohnVerses, {3, 1, 40, 0}},  // past the book
      {v(3, 16), nullptr, {3, 16, 3, 16}},
      {in(3, 18, 16), &kJohnVerses, {3, 18, 3, 16}},  // kept backwards
      {across(3, 35, 4, 2), &kJohnVerses, {3, 35, 4, 2}},
  };
  for (const auto& r : kRows) {
    EXPECT_EQ(john({r.seg}).ranges(r.table), std::vector<VerseRange>{r.want})
        << int(r.want.start_chapter) << ":" << int(r.want.start_verse);
  }
}

// verses lists points in segment order and keeps repeats. Without a table the start chapter of a
// cross-chapter range lists nothing, having no known end, while the end chapter still lists 4:1
// and 4:2.
TEST(Coverage, Verses) {
  const struct {
    const char* name;
    Segments segs;
    const ChapterVerses* table;
    std::vector<Point> want;
  } kRows[] = {
      {"across", {across(3, 35, 4, 2)}, &kJohnVerses, {{3, 35}, {3, 36}, {4, 1}, {4, 2}}},
      {"across, no table", {across(3, 35, 4, 2)}, nullptr, {{4, 1}, {4, 2}}},
      {"twice", {v(3, 16), v(3, 16)}, &kJohnVerses, {{3, 16}, {3, 16}}},
      {"chapter, no table", {Segment::full_chapter(3)}, nullptr, {}},
      {"in chapter, no table", {in(3, 1, 3)}, nullptr, {{3, 1}, {3, 2}, {3, 3}}},
      {"backwards in chapter", {in(3, 18, 16)}, &kJohnVerses, {}},
      {"backwards across", {across(5, 1, 4, 1)}, &kJohnVerses, {}},
      {"backwards chapters", {Segment::chapter_range(5, 4)}, &kJohnVerses, {}},
      {"chapter range past the book",
       {Segment::chapter_range(21, 23)},
       &kJohnVerses,
       [] {
         // A range running to chapter 23 lists only chapter 21's 25 verses, as 22 and 23 are not
         // in the table.
         std::vector<Point> p;
         for (int i = 1; i <= 25; ++i) p.push_back({21, static_cast<std::uint8_t>(i)});
         return p;
       }()},
      {"chapter 0", {Segment::full_chapter(0)}, &kJohnVerses, {}},
      // A start verse past its chapter lists nothing there, and the run goes on.
      {"start past its chapter", {across(3, 40, 4, 2)}, &kJohnVerses, {{4, 1}, {4, 2}}},
      {"verse 255", {in(1, 254, 255)}, &kJohnVerses, {{1, 254}, {1, 255}}},
  };
  for (const auto& r : kRows) EXPECT_EQ(john(r.segs).verses(r.table), r.want) << r.name;
}

// Spans number verses through the book from 1: with the table, 3:16 is 51 + 25 + 16 = 92 and 3:36
// is 112, so 4:1 at 113 joins it. Without a table each chapter counts 999, so chapter 3 runs
// 1999..2997 and chapter 255 runs 254 * 999 + 1 = 253747 to 254745. Chapter 0 adds nothing before
// it, so 0:5 and 1:5 both land at 5 and merge.
TEST(Coverage, VerseSpans) {
  const struct {
    const char* name;
    Segments segs;
    const ChapterVerses* table;
    std::vector<VerseSpan> want;
  } kRows[] = {
      {"3:16", {v(3, 16)}, &kJohnVerses, {{92, 92}}},
      {"touching, out of order", {v(3, 18), in(3, 16, 17)}, &kJohnVerses, {{92, 94}}},
      {"gap of one verse", {v(3, 16), v(3, 18)}, &kJohnVerses, {{92, 92}, {94, 94}}},
      {"end of chapter joins next", {v(3, 36), v(4, 1)}, &kJohnVerses, {{112, 113}}},
      {"contained", {Segment::full_chapter(3), v(3, 5)}, &kJohnVerses, {{77, 112}}},
      {"chapter, no table", {Segment::full_chapter(3)}, nullptr, {{1999, 2997}}},
      // Without a table every chapter is 999 verses long, so 4:1 follows 3.
      {"chapter and next, no table", {Segment::full_chapter(3), v(4, 1)}, nullptr, {{1999, 2998}}},
      {"chapter 0 counts nothing before it", {v(0, 5), v(1, 5)}, &kJohnVerses, {{5, 5}}},
      {"last chapter, no table", {Segment::full_chapter(255)}, nullptr, {{253747, 254745}}},
      {"empty", {}, &kJohnVerses, {}},
  };
  for (const auto& r : kRows) EXPECT_EQ(john(r.segs).verse_spans(r.table), r.want) << r.name;
}

// Overlap is checked in both orders since it must be symmetric. An empty second passage is
// contained but never overlaps, and a different book (44) neither overlaps nor is contained.
TEST(Coverage, ContainsAndOverlaps) {
  const struct {
    Passage a, b;
    bool contains, overlaps;
  } kRows[] = {
      {john({Segment::full_chapter(3)}), john({v(3, 16)}), true, true},
      {john({in(3, 16, 18)}), john({v(3, 16), in(3, 17, 18)}), true, true},
      {john({v(3, 16)}), john({in(3, 16, 17)}), false, true},
      {john({across(3, 30, 4, 5)}), john({across(3, 36, 4, 1)}), true, true},
      {john({in(3, 16, 18)}), john({in(3, 18, 20)}), false, true},
      {john({in(3, 16, 17)}), john({v(3, 18)}), false, false},
      // Each span of the second must lie inside one span of the first.
      {john({v(3, 16), v(3, 18)}), john({in(3, 16, 18)}), false, true},
      {john({v(3, 16)}), john({}), true, false},
      {john({}), john({}), true, false},
      {john({}), john({v(3, 16)}), false, false},
      {john({v(3, 16)}), Passage{{v(3, 16)}, 44}, false, false},
      {john({Segment::chapter_range(1, 21)}), john({v(21, 25), v(1, 1)}), true, true},
  };
  for (const auto& r : kRows) {
    const auto row = testing::PrintToString(r.a.segments.size()) + "/" +
                     testing::PrintToString(r.b.segments.size());
    EXPECT_EQ(r.a.contains_passage(r.b, &kJohnVerses), r.contains) << row;
    EXPECT_EQ(r.a.overlaps_passage(r.b, &kJohnVerses), r.overlaps) << row;
    EXPECT_EQ(r.b.overlaps_passage(r.a, &kJohnVerses), r.overlaps) << row;
  }
}

TEST(Coverage, NumbersAtTheEdgesFinishQuickly) {
  // 255 chapters of 255 verses: an 8-bit counter would never pass 255.
  const ChapterVerses full(255, 255);
  const Passage all = john({Segment::chapter_range(1, 255), across(1, 255, 255, 255)});
  const std::vector<Point> verses = all.verses(&full);
  // The chapter range gives 255 * 255 verses and the range from 1:255 to 255:255 gives 1 + 254 *
  // 255 of them, which makes 2 * 255 * 255 - 254 with the repeats kept.
  ASSERT_EQ(verses.size(), 2u * 255 * 255 - 254);
  EXPECT_EQ(verses.back(), (Point{255, 255}));
  // Both segments merge into one span, 1 through 255 * 255 = 65025.
  EXPECT_EQ(all.verse_spans(&full), (std::vector<VerseSpan>{{1, 255u * 255}}));
  EXPECT_TRUE(all.contains_passage(john({v(255, 255), v(1, 1)}), &full));
  // 0:0 is numbered 0, before the span that starts at 1.
  EXPECT_FALSE(all.contains_passage(john({v(0, 0)}), &full));  // verse 0 lies before verse 1
  // The work is linear in the verses: judged on the passage's segments
  // eight times over, against them once. Work growing with the square of
  // the verses would take far longer.
  const auto repeated = [&](std::size_t times) {
    // all has two segments, so a passage built from `times` copies has 2 * times segments, and
    // half that count is the number of copies.
    Passage many = john({});
    for (std::size_t i = 0; i < times; ++i) {
      many.segments.insert(many.segments.end(), all.segments.begin(), all.segments.end());
    }
    return many;
  };
  const auto cover = [&](const Passage& many) {
    // Repeats are kept by verses, so the count grows with every copy while the spans still merge
    // into one.
    EXPECT_EQ(many.verses(&full).size(), many.segments.size() / 2 * verses.size());
    EXPECT_EQ(many.verse_spans(&full).size(), 1u);
    EXPECT_TRUE(many.contains_passage(all, &full));
  };
  EXPECT_TRUE(test_support::takes_linear_time(8, repeated, cover));

  // Zeros, backwards numbers and chapters past the table, with and without
  // a table: no crash, no endless loop, no read outside the table.
  const Passage odd =
      john({v(0, 0), in(0, 255, 0), across(255, 255, 0, 0), Segment::chapter_range(255, 0),
            Segment::full_chapter(0), Segment::full_chapter(200)});
  // The same odd passage is judged with John's table, the full table and no table.
  for (const ChapterVerses* table :
       {&kJohnVerses, &full, static_cast<const ChapterVerses*>(nullptr)}) {
    // ranges still gives one range per segment, all six, whatever the numbers.
    EXPECT_EQ(odd.ranges(table).size(), 6u);
    (void)odd.verses(table);
    EXPECT_FALSE(odd.verse_spans(table).empty());
    // Even with these segments a passage contains and overlaps itself.
    EXPECT_TRUE(odd.contains_passage(odd, table));
    EXPECT_TRUE(odd.overlaps_passage(odd, table));
  }
}

TEST(Coverage, DefaultCounts) {
  const BookChapterVerses counts = BookChapterVerses::defaults();
  const ChapterVerses* verses = counts.get_chapter_verses(kJohn);
  ASSERT_NE(verses, nullptr);
  EXPECT_EQ(*verses, kJohnVerses);
  // With the default counts, 3:16 is numbered 92 as with kJohnVerses.
  EXPECT_EQ(john({v(3, 16)}).verse_spans(verses), (std::vector<VerseSpan>{{92, 92}}));
}

}  // namespace
}  // namespace kavro
