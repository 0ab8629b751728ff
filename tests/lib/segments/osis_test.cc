/*
 * Tests reading and writing OSIS references against a book table. parse_osis_point reads
 * "Code.chapter[.verse]". parse_osis reads a whitespace-separated list of points or point ranges
 * in one book into a Passage. Passage::to_osis writes a Passage back. The rows show which segment
 * kind each pair of points makes, and that any failure reports the whole input in one InvalidOsis
 * error. The last test round-trips edge passages for every book in the default data.
 */
#include "segments/osis.h"

#include <gtest/gtest.h>

#include "data/books.h"
#include "data/chapter_verses.h"
#include "lib/segments/small_books.h"

namespace kavro {
namespace {

Books small_table() { return testing_books::small_books(); }

using S = Segment;

TEST(Osis, ReadsPoints) {
  const Books books = small_table();
  const struct {
    const char* text;
    std::optional<OsisPoint> want;
  } kRows[] = {
      {"Gen.1.1", OsisPoint{1, 1, 1}},
      {"Ps.23", OsisPoint{19, 23, std::nullopt}},
      {"Gen.01.+5", OsisPoint{1, 1, 5}},
      {"Gen.0", OsisPoint{1, 0, std::nullopt}},
      {"1John.5.255", OsisPoint{62, 5, 255}},
      {"Gen.000000000000000000007.1", OsisPoint{1, 7, 1}},
      {"Gen", std::nullopt},
      {"Gen.", std::nullopt},
      {"Gen.1.", std::nullopt},
      {"Gen..1", std::nullopt},
      {"Gen.1.1.1", std::nullopt},
      {"Gen.1.256", std::nullopt},
      {"Gen.4294967297", std::nullopt},  // 2^32 + 1 must not wrap to 1
      {"Gen.1.-1", std::nullopt},
      {"Gen.+", std::nullopt},
      {"Gen.++1", std::nullopt},
      {"Gen.1a", std::nullopt},
      {"Gen.\xD9\xA1", std::nullopt},  // ARABIC-INDIC DIGIT ONE is no ASCII digit
      {"gen.1", std::nullopt},
      {".1.1", std::nullopt},
  };
  for (const auto& r : kRows) EXPECT_EQ(parse_osis_point(books, r.text), r.want) << r.text;
}

TEST(Osis, ReadsPassages) {
  const Books books = small_table();
  const struct {
    const char* text;
    Passage want;
  } kRows[] = {
      {"Gen.1.1-Gen.1.3", {{S::verses_in_chapter(1, 3, 1)}, 1}},
      {"Gen.1.1-Gen.2.3", {{S::verses_across_chapters(1, 1, 2, 3)}, 1}},
      {"Gen.1.1-Gen.1.1", {{S::verse(1, 1)}, 1}},
      {"Gen.1-Gen.3", {{S::chapter_range(1, 3)}, 1}},
      {"Gen.3-Gen.1", {{S::chapter_range(3, 1)}, 1}},
      {"Gen.2-Gen.2", {{S::chapter_range(2, 2)}, 1}},
      {"Gen.1-Gen.2.5", {{S::verses_across_chapters(1, 1, 2, 5)}, 1}},
      {"Gen.1-Gen.1.5", {{S::verses_in_chapter(1, 5, 1)}, 1}},
      {"Gen.1 Gen.3.16", {{S::full_chapter(1), S::verse(3, 16)}, 1}},
      {" \t\nGen.1\r\n  Gen.3.16\xE2\x80\x83", {{S::full_chapter(1), S::verse(3, 16)}, 1}},
      {"Gen.99.200", {{S::verse(99, 200)}, 1}},
      {"Gen.0.0", {{S::verse(0, 0)}, 1}},
      {"Gen.5.3-Gen.4.1", {{S::verses_across_chapters(5, 3, 4, 1)}, 1}},
      {"1John.1.1 1John.1.1", {{S::verse(1, 1), S::verse(1, 1)}, 62}},
  };
  for (const auto& r : kRows) {
    const Result<Passage> got = parse_osis(books, r.text);
    ASSERT_TRUE(got.ok()) << r.text << ": " << got.error().message();
    EXPECT_EQ(*got, r.want) << r.text;
  }
}

TEST(Osis, RejectsWithTheWholeTextQuoted) {
  const Books books = small_table();
  const struct {
    std::string text;
    const char* message;
  } kRows[] = {
      {"gen.1.1", R"(invalid OSIS reference "gen.1.1")"},
      {"GEN.1.1", R"(invalid OSIS reference "GEN.1.1")"},
      {"Gen", R"(invalid OSIS reference "Gen")"},
      {"Gen.1.1-Gen.2", R"(invalid OSIS reference "Gen.1.1-Gen.2")"},
      {"Gen.1.1-3", R"(invalid OSIS reference "Gen.1.1-3")"},
      {"Gen.1.256", R"(invalid OSIS reference "Gen.1.256")"},
      {"Gen.1.1.1", R"(invalid OSIS reference "Gen.1.1.1")"},
      {"Gen.1.-1", R"(invalid OSIS reference "Gen.1.-1")"},
      {"Gen.50.26-Exod.1.1", R"(invalid OSIS reference "Gen.50.26-Exod.1.1")"},
      {"Gen.1.1 Exod.1.1", R"(invalid OSIS reference "Gen.1.1 Exod.1.1")"},
      {"Gen.1-Gen.2-Gen.3", R"(invalid OSIS reference "Gen.1-Gen.2-Gen.3")"},
      {"Gen.1.1-", R"(invalid OSIS reference "Gen.1.1-")"},
      {"", R"(invalid OSIS reference "")"},
      {"  \t ", R"(invalid OSIS reference "  \t ")"},
      {" Gen.1.1 x\n", R"(invalid OSIS reference " Gen.1.1 x\n")"},
      {"Gen.1\xC2\xA0Ps.1", R"(invalid OSIS reference "Gen.1\u{a0}Ps.1")"},
  };
  for (const auto& r : kRows) {
    const Result<Passage> got = parse_osis(books, r.text);
    ASSERT_FALSE(got.ok()) << r.text;
    EXPECT_EQ(got.error(), KavroError::InvalidOsis(r.text)) << r.text;
    EXPECT_EQ(got.error().message(), r.message);
  }
}

// Ranges are always written as two full points, and chapter_range(2, 2) stays a range. Reversed
// verses are written as given, and an empty passage gives "".
TEST(Osis, Writes) {
  const Books books = small_table();
  const struct {
    Passage passage;
    const char* want;  // nullptr: no OSIS text
  } kRows[] = {
      {{{S::verses_in_chapter(16, 18, 3)}, 43}, "John.3.16-John.3.18"},
      {{{S::full_chapter(23), S::verse(24, 1)}, 19}, "Ps.23 Ps.24.1"},
      {{{S::verses_across_chapters(3, 16, 4, 2), S::chapter_range(5, 6)}, 43},
       "John.3.16-John.4.2 John.5-John.6"},
      {{{S::chapter_range(2, 2), S::verse(0, 0)}, 1}, "Gen.2-Gen.2 Gen.0.0"},
      {{{S::verses_in_chapter(255, 1, 255)}, 1}, "Gen.255.255-Gen.255.1"},
      {{{}, 43}, ""},
      {{{S::verse(1, 1)}, 70}, nullptr},  // no OSIS code
      {{{S::verse(1, 1)}, 99}, nullptr},  // not in the table
  };
  for (const auto& r : kRows) {
    const std::optional<std::string> osis = r.passage.to_osis(books);
    if (r.want == nullptr) {
      EXPECT_EQ(osis, std::nullopt);
    } else {
      EXPECT_EQ(osis, r.want);
    }
  }
}

TEST(Osis, RoundTripsOverTheDefaultData) {
  const Books books = Books::defaults();
  const BookChapterVerses counts = BookChapterVerses::defaults();
  // At least 61 books must have an OSIS code, and each needs a non-empty verse table.
  ASSERT_GT(books.osis_by_id.size(), 60u);
  for (const auto& [book, code] : books.osis_by_id) {
    const ChapterVerses* verses = counts.get_chapter_verses(book);
    ASSERT_NE(verses, nullptr) << code;
    ASSERT_FALSE(verses->empty()) << code;
    // The chapter count doubles as the number of the last chapter.
    const auto last = static_cast<std::uint8_t>(verses->size());
    const std::uint8_t first_count = verses->front();
    const std::uint8_t last_count = verses->back();
    // The passages use the first and last chapters and their verse counts, so each book's edges
    // round-trip. The last entry mixes three segments, including a reversed chapter range.
    const Segments passages[] = {
        {S::verse(1, 1)},
        {S::verse(last, last_count)},
        {S::full_chapter(1)},
        {S::full_chapter(last)},
        {S::chapter_range(1, last)},
        // from_points: a one-chapter book or a one-verse chapter makes a
        // smaller kind, which is also what the reader makes.
        {S::from_points({1, 1}, {1, first_count})},
        {S::from_points({1, first_count}, {last, last_count})},
        {S::from_points({1, 1}, {last, 1}), S::verse(1, 1), S::chapter_range(last, 1)},
    };
    for (const Segments& segments : passages) {
      const Passage passage{segments, book};
      const std::optional<std::string> osis = passage.to_osis(books);
      ASSERT_TRUE(osis.has_value()) << code;
      const Result<Passage> back = parse_osis(books, *osis);
      ASSERT_TRUE(back.ok()) << *osis;
      EXPECT_EQ(*back, passage) << *osis;
    }
  }
}

}  // namespace
}  // namespace kavro
