/*
 * Tests FormatOptions::passage, which writes a Passage (a list of segments in one book) as text
 * using a Books table and an optional per-chapter verse-count table. The tests also cover
 * ContinuedWriter, which extends text already written for a prefix of segments. Most rows use a
 * small book table plus two hand-written verse tables; DefaultData repeats key rows against the
 * built-in data. The rows fix how separators are chosen between segments and how the
 * single-chapter, omit-first-verse and join-adjacent options change the output.
 */
#include "segments/formatter.h"

#include <gtest/gtest.h>

#include <random>

#include "data/books.h"
#include "data/chapter_verses.h"
#include "lib/segments/small_books.h"

namespace kavro {
namespace {

using S = Segment;
constexpr BookId kJohn = 43;
constexpr BookId kJude = 65;
constexpr BookId kNoCode = 70;  // has a name and an abbreviation, no OSIS code
// One verse count per chapter, 21 chapters. Chapter 3 has 36 verses, which matters for the join
// row "3:35-36; 4:1".
const ChapterVerses kJohnVerses = {51, 25, 36, 54, 47, 71, 53, 59, 41, 42, 57,
                                   50, 38, 31, 27, 33, 26, 40, 42, 31, 25};
// One chapter, so Jude counts as a single-chapter book.
const ChapterVerses kJudeVerses = {25};

Books small_table() { return testing_books::small_books(); }

// Any other book gets no verse table.
const ChapterVerses* table_of(BookId book) {
  if (book == kJohn) return &kJohnVerses;
  if (book == kJude) return &kJudeVerses;
  return nullptr;
}

// Returns nullopt when the chosen book style has no text for the book; see BookStyles.
std::optional<std::string> format(const FormatOptions& options, const Passage& p) {
  return options.passage(p, small_table(), table_of(p.book));
}

// Segment factories take verses_in_chapter(start, end, chapter) and verses_across_chapters(start
// chapter, start verse, end chapter, end verse). The verse separator is used while the chapter
// stays the same, and "; " is used when it changes. The current chapter is the one where the
// previous segment ended, so "3:16-4:2" followed by 4:5 prints just "5". A full chapter after a
// verse always takes the chapter separator, even in the same chapter. Segments are never reordered
// or validated (0:18-16, 255-0), and an empty list still prints the book and separator.
TEST(Formatter, DefaultOptions) {
  const struct {
    Passage passage;
    const char* want;
  } kRows[] = {
      {{{S::verse(3, 16)}, kJohn}, "John 3:16"},
      {{{S::verse(3, 16), S::verses_in_chapter(18, 20, 3), S::verse(4, 1)}, kJohn},
       "John 3:16,18-20; 4:1"},
      {{{S::verses_across_chapters(3, 16, 4, 2), S::verse(4, 5)}, kJohn}, "John 3:16-4:2,5"},
      {{{S::verse(3, 16), S::verses_across_chapters(3, 18, 4, 2)}, kJohn}, "John 3:16,18-4:2"},
      {{{S::full_chapter(3), S::full_chapter(5)}, kJohn}, "John 3,5"},
      {{{S::full_chapter(3), S::chapter_range(5, 6)}, kJohn}, "John 3,5-6"},
      {{{S::full_chapter(3), S::verse(4, 1)}, kJohn}, "John 3; 4:1"},
      {{{S::verse(3, 16), S::full_chapter(4)}, kJohn}, "John 3:16; 4"},
      {{{S::verse(3, 16), S::full_chapter(3)}, kJohn}, "John 3:16; 3"},
      {{{S::verse(4, 1), S::verse(3, 16)}, kJohn}, "John 4:1; 3:16"},
      {{{S::verse(3, 16), S::verses_across_chapters(3, 18, 4, 2), S::verse(4, 5), S::verse(5, 1)},
        kJohn},
       "John 3:16,18-4:2,5; 5:1"},
      {{{S::verse(2, 5), S::verses_across_chapters(2, 1, 3, 4)}, kJohn}, "John 2:5,1-3:4"},
      {{{S::verse(1, 3), S::verses_in_chapter(5, 7, 1)}, kJude}, "Jude 1:3,5-7"},
      {{{S::verses_in_chapter(18, 16, 0), S::chapter_range(255, 0)}, kJohn}, "John 0:18-16; 255-0"},
      {{{}, kJohn}, "John "},
  };
  for (const auto& r : kRows) EXPECT_EQ(format(FormatOptions::defaults(), r.passage), r.want);
}

TEST(Formatter, ChangedOptions) {
  // Each option set changes only the named fields from their defaults.
  const FormatOptions no_single_chapter{.chapter_in_single_chapter_books = false};
  const FormatOptions omit_first{.omit_first_verse_of_chapter_range = true};
  const FormatOptions join{.join_adjacent = true};
  const FormatOptions empty_verse_separator{.verse_separator = ""};
  // Designated initializers must follow declaration order, so these fields have to be listed in
  // the order FormatOptions declares them.
  const FormatOptions empty_separators{.book_separator = "",
                                       .chapter_verse = "",
                                       .range = "",
                                       .verse_separator = "",
                                       .chapter_separator = ""};
  const FormatOptions custom{.book_separator = "\xC2\xA0",
                             .chapter_verse = ".",
                             .range = "\xE2\x80\x93",
                             .verse_separator = ", ",
                             .chapter_separator = " | "};
  const struct {
    const FormatOptions& options;
    Passage passage;
    const char* want;
  } kRows[] = {
      {no_single_chapter, {{S::verse(1, 3), S::verses_in_chapter(5, 7, 1)}, kJude}, "Jude 3,5-7"},
      {no_single_chapter, {{S::full_chapter(1)}, kJude}, "Jude 1"},
      {no_single_chapter,
       {{S::verse(1, 3), S::full_chapter(1), S::verse(1, 9)}, kJude},
       "Jude 3,1,9"},
      {no_single_chapter,
       {{S::verses_across_chapters(1, 2, 2, 1), S::verses_across_chapters(1, 2, 2, 1)}, kJude},
       "Jude 1:2-2:1,1:2-2:1"},
      // Without a verse table a book is never single-chapter.
      {no_single_chapter, {{S::verse(1, 3)}, kNoCode}, "Other 1:3"},
      {no_single_chapter, {{S::verse(3, 16), S::verse(4, 1)}, kJohn}, "John 3:16; 4:1"},
      {omit_first, {{S::verses_across_chapters(3, 1, 4, 2)}, kJohn}, "John 3-4:2"},
      {omit_first,
       {{S::verse(2, 5), S::verses_across_chapters(2, 1, 3, 4)}, kJohn},
       "John 2:5,1-3:4"},
      {omit_first, {{S::verses_across_chapters(3, 2, 4, 2)}, kJohn}, "John 3:2-4:2"},
      {join,
       {{S::verse(3, 16), S::verse(3, 17), S::verses_in_chapter(18, 20, 3)}, kJohn},
       "John 3:16-20"},
      {join, {{S::full_chapter(3), S::full_chapter(4), S::chapter_range(5, 6)}, kJohn}, "John 3-6"},
      {join, {{S::verses_in_chapter(35, 36, 3), S::verse(4, 1)}, kJohn}, "John 3:35-36; 4:1"},
      {join, {{S::verses_in_chapter(16, 18, 3), S::verse(3, 19)}, kJohn}, "John 3:16-19"},
      {join, {{S::verse(3, 16), S::verse(3, 16)}, kJohn}, "John 3:16,16"},
      {join, {{S::verse(3, 17), S::verse(3, 16)}, kJohn}, "John 3:17,16"},
      {join, {{S::verses_across_chapters(3, 30, 4, 2), S::verse(4, 3)}, kJohn}, "John 3:30-4:3"},
      {join, {{S::full_chapter(3), S::verse(4, 1)}, kJohn}, "John 3; 4:1"},
      {join, {{S::verse(3, 36), S::full_chapter(4)}, kJohn}, "John 3:36; 4"},
      {join, {{S::full_chapter(254), S::full_chapter(255)}, kJohn}, "John 254-255"},
      {join, {{S::full_chapter(255), S::full_chapter(0)}, kJohn}, "John 255,0"},
      {join, {{S::verse(3, 255), S::verse(3, 0)}, kJohn}, "John 3:255,0"},
      {empty_verse_separator, {{S::verse(3, 16), S::verse(3, 18)}, kJohn}, "John 3:1618"},
      {empty_separators,
       {{S::verse(3, 16), S::verse(3, 18), S::verses_in_chapter(1, 2, 4)}, kJohn},
       "John31618412"},
      {custom,
       {{S::verses_in_chapter(16, 18, 3), S::verse(3, 20), S::verse(4, 1)}, kJohn},
       "John\xC2\xA0"
       "3.16\xE2\x80\x93"
       "18, 20 | 4.1"},
  };
  for (const auto& r : kRows) EXPECT_EQ(format(r.options, r.passage), r.want) << r.want;
}

// With the Osis style, John is written with its OSIS code. A style with no form for the book, or a
// book missing from the table, gives nullopt.
TEST(Formatter, BookStyles) {
  const struct {
    BookStyle style;
    BookId book;
    std::optional<std::string> want;
  } kRows[] = {
      {BookStyle::Name, kJohn, "John 3:16"},
      {BookStyle::Abbreviation, kJohn, "Jn 3:16"},
      {BookStyle::Osis, kJohn, "John 3:16"},
      {BookStyle::Name, kNoCode, "Other 3:16"},
      {BookStyle::Abbreviation, kNoCode, "Oth 3:16"},
      {BookStyle::Osis, kNoCode, std::nullopt},
      {BookStyle::Name, 99, std::nullopt},  // not in the table
      {BookStyle::Abbreviation, 99, std::nullopt},
  };
  for (const auto& r : kRows) {
    FormatOptions o;
    o.book = r.style;
    EXPECT_EQ(format(o, {{S::verse(3, 16)}, r.book}), r.want) << r.want.value_or("-");
  }
}

// The same expectations hold with the built-in books and verse counts. In that data Jude is also a
// single-chapter book.
TEST(Formatter, DefaultData) {
  const Books books = Books::defaults();
  const BookChapterVerses counts = BookChapterVerses::defaults();
  FormatOptions single;
  single.chapter_in_single_chapter_books = false;
  const struct {
    BookStyle style;
    const FormatOptions& base;
    Passage passage;
    const char* want;
  } kRows[] = {
      {BookStyle::Name, FormatOptions{}, {{S::verse(3, 16)}, kJohn}, "John 3:16"},
      {BookStyle::Abbreviation, FormatOptions{}, {{S::verse(3, 16)}, kJohn}, "Jn 3:16"},
      {BookStyle::Osis, FormatOptions{}, {{S::verse(3, 16)}, kJohn}, "John 3:16"},
      {BookStyle::Name,
       single,
       {{S::verse(1, 3), S::verses_in_chapter(5, 7, 1)}, kJude},
       "Jude 3,5-7"},
      {BookStyle::Name, single, {{S::verse(3, 16), S::verse(4, 1)}, kJohn}, "John 3:16; 4:1"},
  };
  for (const auto& r : kRows) {
    FormatOptions o = r.base;
    o.book = r.style;
    EXPECT_EQ(o.passage(r.passage, books, counts.get_chapter_verses(r.passage.book)), r.want);
  }
}

}  // namespace
}  // namespace kavro

namespace kavro {
namespace {

// A list written once and continued by many last segments gives exactly
// what writing each whole list gives, under every option that changes how a
// segment follows the one before it.
TEST(Formatter, ContinuedWriterAgreesWithWritingTheWholeList) {
  // A fixed seed makes any failure reproducible.
  std::mt19937 random(7);
  // Returns a number from 1 to n; for example, small(3) gives 1, 2 or 3.
  const auto small = [&](int n) { return static_cast<std::uint8_t>(1 + random() % n); };
  const auto any_segment = [&]() {
    const std::uint8_t a = small(3), b = small(4), c = small(3), d = small(4);
    switch (random() % 5) {
      case 0:
        return Segment::verse(a, b);
      case 1:
        // Same chapter a in both points, so this gives verses within one chapter; the verses may
        // be reversed.
        return Segment::from_points({a, b}, {a, d});
      case 2:
        return Segment::from_points({a, b}, {c, d});
      case 3:
        return Segment::full_chapter(a);
      default:
        return Segment::chapter_range(a, c);
    }
  };
  // Each round draws random options, whether the book is single-chapter, and a prefix of 0 to 4
  // segments.
  for (int round = 0; round < 4000; ++round) {
    FormatOptions format;
    format.join_adjacent = random() % 2 == 0;
    format.omit_first_verse_of_chapter_range = random() % 2 == 0;
    format.chapter_in_single_chapter_books = random() % 2 == 0;
    const bool single_chapter_book = random() % 2 == 0;
    Segments prefix;
    for (int n = static_cast<int>(random() % 5); n > 0; --n) prefix.push_back(any_segment());
    // One writer serves four different last segments, so tail must not depend on earlier tail
    // calls.
    const ContinuedWriter writer(format, prefix, single_chapter_book);
    for (int i = 0; i < 4; ++i) {
      const Segment last = any_segment();
      // The failure message prints the prefix text and the last segment on its own, for diagnosis.
      EXPECT_EQ(writer.written() + writer.tail(last),
                format.write(with_suggestion(prefix, last), single_chapter_book))
          << format.write(prefix, single_chapter_book) << " + " << format.full(last);
    }
  }
}

}  // namespace
}  // namespace kavro
