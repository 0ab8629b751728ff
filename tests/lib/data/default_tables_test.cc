/*
 * Checks the tables built from the default data: one shared book table under concurrent first use,
 * its name counts and ambiguous set, the shape of its regex alternation, name lookups and
 * reference splitting, genre resolution, and verse counts keyed by book id. The counts of 434
 * names, 31 ambiguous names and 31102 verses match those in the JSON tests, so the tables keep
 * every name and verse count from their input.
 */
#include "data/default_tables.h"

#include <gtest/gtest.h>

#include <numeric>
#include <thread>

#include "data/bible_data.h"

namespace kavro {
namespace {

TEST(DefaultTables, BooksFromSeveralThreadsAtFirstUseAreOneTable) {
  std::vector<const NameScanner*> seen(4);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < seen.size(); ++i) {
    // Each thread writes only its own slot, and i is captured by value; equal pointers afterwards
    // show that every call, and default_books(), reached the same scanner object.
    threads.emplace_back([&, i] { seen[i] = Books::defaults().regexes.scanner.get(); });
  }
  for (auto& t : threads) t.join();
  for (const NameScanner* s : seen) EXPECT_EQ(s, default_books().regexes.scanner.get());
}

TEST(DefaultTables, BookFacts) {
  const Books& b = default_books();
  EXPECT_EQ(b.id_by_name.size(), 434u);
  EXPECT_EQ(b.name_by_id.size(), 66u);
  EXPECT_EQ(b.name_by_id.begin()->first, 1);
  EXPECT_EQ(b.name_by_id.rbegin()->first, 66);
  // These 31 names equal the 31 ambiguous entries in the JSON, so no ambiguous name repeats across
  // books.
  EXPECT_EQ(b.ambiguous,
            (std::set<std::string>{"ac",  "act", "am", "co",  "col", "da",    "de", "ec",
                                   "es",  "ex",  "ga", "hag", "ho",  "is",    "la", "le",
                                   "mar", "mat", "mr", "na",  "nu",  "num",   "ob", "pm",
                                   "pr",  "pro", "re", "ru",  "so",  "songs", "ti"}));
  const std::string& alt = b.regexes.alternation;
  // This is the separator expected between the words of a multiword name: a space character, or
  // one line break with optional spaces or tabs around it.
  const std::string space = "(?-i:\\p{Zs}|(?: |\\t)*\\r?\\n(?: |\\t)*)";
  // rfind with position 0 tests for a prefix; together with the suffix below, it shows names
  // ordered from longest to shortest, with equal lengths in byte order.
  EXPECT_EQ(alt.rfind("canticle" + space + "of" + space + "canticles|second" + space +
                          "thessalonians|first" + space + "thessalonians|second" + space +
                          "corinthians|1st" + space + "thessalonians|2nd" + space +
                          "thessalonians|first" + space + "corinthians|second" + space +
                          "chronicles|",
                      0),
            0u);
  EXPECT_TRUE(alt.ends_with("|re|rm|ro|ru|so|ti|zc|zp")) << alt;
}

TEST(DefaultTables, BookLookups) {
  const Books& b = default_books();
  const struct {
    const char* name;
    std::optional<BookId> want;
  } kRows[] = {
      // The normalisation rules are the book table's own tests; these are
      // facts of the default names.
      {"Jgs", std::nullopt}, {"Eccl", std::nullopt}, {"Phlm", std::nullopt}, {"judg", 7},
      {"philem", 57},        {"Psalms", 19},         {"The Revelation", 66},
  };
  // "Jgs", "Eccl" and "Phlm" are abbreviation or osis forms, not search names, so search finds
  // nothing although get_abbrev and get_osis return them.
  for (const auto& r : kRows) EXPECT_EQ(b.search(r.name), r.want) << r.name;
  // Ids 0 and 67 lie just outside the range 1 to 66.
  for (const BookId none : {0, 67}) EXPECT_EQ(b.get_name(none), nullptr);
  EXPECT_EQ(*b.get_abbrev(7), "Jgs");
  EXPECT_EQ(*b.get_osis(57), "Phlm");
}

TEST(DefaultTables, SplitReferenceAndCandidates) {
  const Books& b = default_books();
  const struct {
    const char* text;
    std::optional<BookId> book;
    const char* rest;
  } kRows[] = {
      {"1 John 3:16", 62, " 3:16"},
      {"Judg 1:1", 7, " 1:1"},
      {"Jdg 1:1", 7, " 1:1"},
      {"Jgs 1:1", std::nullopt, ""},
      {"see Gen. 1:1", 1, " 1:1"},
      {"Johnny 3:16", std::nullopt, ""},
      {"Song of Songs 2:1", 22, " 2:1"},
      {"III John 1", 64, " 1"},
  };
  for (const auto& r : kRows) {
    // The result pairs the book id with the text left after the name: "see Gen. 1:1" finds Genesis
    // after leading words and consumes the dot, while "Johnny" matches no name because "john" runs
    // into further letters.
    const auto got = b.split_reference(r.text);
    ASSERT_EQ(got.has_value(), r.book.has_value()) << r.text;
    if (got) {
      EXPECT_EQ(got->first, *r.book) << r.text;
      EXPECT_EQ(got->second, r.rest) << r.text;
    }
  }
  // All default names are ASCII, so the boundary is the ASCII one: a
  // non-ASCII letter before a name does not hide it.
  EXPECT_EQ(b.candidates("\xC3\xA9Gen 1").size(), 1u);
  EXPECT_TRUE(b.candidates("This 3").empty());
}

TEST(DefaultTables, Genres) {
  // Genres::defaults returns a value, held here as a copy.
  const Genres g = Genres::defaults();
  EXPECT_EQ(g.genres.size(), 15u);
  // The 46 keys come from 15 titles plus their abbreviations.
  EXPECT_EQ(g.key_by_name.size(), 46u);
  auto range = [](BookId from, BookId to) {
    std::set<BookId> s;
    for (int i = from; i <= to; ++i) s.insert(static_cast<BookId>(i));
    return s;
  };
  const struct {
    const char* name;
    std::set<BookId> want;
  } kRows[] = {
      {"Poetry", {19}},
      {"OT Narrative", range(1, 17)},
      {"ot narrative.", range(1, 17)},
      {"Wisdom And Poetry", range(18, 21)},
      {"w&p", range(18, 21)},
      {"Prophets", range(23, 39)},
      {"gen", range(58, 66)},  // a genre name here, although also a book name
      {"Epistles", range(45, 66)},
  };
  for (const auto& r : kRows) {
    const auto* ids = g.genre_ids(r.name);
    ASSERT_NE(ids, nullptr) << r.name;
    EXPECT_EQ(*ids, r.want) << r.name;
  }
  // Two spaces normalise to "ot--narrative", which matches no key.
  EXPECT_EQ(g.search("ot  narrative"), std::nullopt);
  // Book 22 belongs to no default genre, which is also why the Wisdom And Poetry and Prophets
  // ranges stop at 21 and start at 23.
  for (const auto& [key, genre] : g.genres) EXPECT_FALSE(genre.books.count(22)) << genre.title;
}

TEST(DefaultTables, VerseCounts) {
  const BookChapterVerses v = BookChapterVerses::defaults();
  ASSERT_EQ(v.verses_by_id.size(), 66u);
  std::size_t chapters = 0, verses = 0;
  for (const auto& [id, counts] : v.verses_by_id) {
    chapters += counts.size();
    verses += std::accumulate(counts.begin(), counts.end(), std::size_t{0});
  }
  EXPECT_EQ(chapters, 1189u);
  EXPECT_EQ(verses, 31102u);
  // get_chapter_verses is indexed from zero, so index 118 is Psalm 119.
  EXPECT_EQ(v.get_chapter_verses(19)->at(118), 176);
  EXPECT_EQ(v.get_chapter_verses(19)->at(116), 2);
  EXPECT_EQ(*v.get_chapter_verses(64), (ChapterVerses{14}));
  EXPECT_EQ(*v.get_chapter_verses(29), (ChapterVerses{20, 32, 21}));
  EXPECT_EQ(*v.get_chapter_verses(39), (ChapterVerses{14, 17, 18, 6}));
}

}  // namespace
}  // namespace kavro
