/*
 * Checks the built-in book, genre and chapter-verse JSON texts by parsing each with its input
 * reader and comparing counts, sample records and key order with fixed expectations.
 * keys_of_objects walks the raw JSON with json::Reader, so key order, which the parsed records do
 * not show, can be checked. normalized applies the book table's search-name rule, so names can be
 * counted across books to prove that none are shared. The last test compares the built-in verse
 * counts with a shared JSON file on disk, and it skips when that file cannot be read.
 */
#include "data/default_data.h"

#include <gtest/gtest.h>

#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "data/data_json.h"
#include "testing/files.h"
#include "util/json/reader.h"
#include "util/unicode.h"

namespace kavro {
namespace {

// The keys of every object in a JSON array, in the order written.
std::vector<std::vector<std::string>> keys_of_objects(std::string_view text) {
  // Failures are reported with EXPECT_ because gtest's fatal ASSERT_ macros need a void function;
  // on malformed text the keys read so far are still returned.
  json::Reader r(text);
  std::vector<std::vector<std::string>> out;
  EXPECT_TRUE(r.begin_array());
  while (r.next_element() == json::Next::Item) {
    auto& keys = out.emplace_back();
    EXPECT_TRUE(r.begin_object());
    std::string key;
    while (r.next_key(key) == json::Next::Item) {
      keys.push_back(key);
      // Values are not inspected, but each one must be consumed so the next next_key call lands on
      // the following key.
      EXPECT_TRUE(r.skip_value());
    }
    EXPECT_TRUE(r.end_object());
  }
  EXPECT_TRUE(r.end_array());
  EXPECT_TRUE(r.finish());
  return out;
}

// A search name as the book table stores it: lower-cased, trimmed, trailing
// full stops dropped.
std::string normalized(const std::string& name) {
  // The second trim matters when dropping dots exposes a space, e.g. "Gen ." becomes "gen ." and
  // then "gen " and then "gen".
  std::string s(unicode::trim_white_space(unicode::to_lower(name)));
  while (!s.empty() && s.back() == '.') s.pop_back();
  return std::string(unicode::trim_white_space(s));
}

TEST(DefaultData, Books) {
  const auto books = books_input_from_json(default_books_json());
  ASSERT_TRUE(books.ok()) << books.error().text();
  ASSERT_EQ(books->size(), 66u);
  std::set<std::string> all_names;
  std::size_t per_book_total = 0;
  std::size_t with_ambiguous = 0;
  std::size_t ambiguous_entries = 0;
  for (std::size_t i = 0; i < books->size(); ++i) {
    const Book& b = (*books)[i];
    EXPECT_EQ(b.id, i + 1);
    EXPECT_TRUE(b.osis.has_value()) << b.book;
    // The display name counts as a search name, and the set collapses repeats: Psalm's list holds
    // "psalm" and "psa" twice, giving 8 names, not 10.
    std::set<std::string> names{normalized(b.book)};
    for (const auto& a : b.abbreviations) names.insert(normalized(a));
    // Every ambiguous entry must also be one of the same book's own search names.
    for (const auto& a : b.ambiguous) EXPECT_TRUE(names.count(normalized(a))) << a;
    per_book_total += names.size();
    all_names.insert(names.begin(), names.end());
    with_ambiguous += !b.ambiguous.empty();
    ambiguous_entries += b.ambiguous.size();
  }
  EXPECT_EQ(all_names.size(), 434u);
  // The sum of the per-book set sizes equals the size of the union only when no name appears under
  // two books.
  EXPECT_EQ(per_book_total, 434u);  // no two books share a search name
  EXPECT_EQ(with_ambiguous, 25u);
  EXPECT_EQ(ambiguous_entries, 31u);

  // Index 18 is book 19, because ids were checked to equal position plus one.
  const Book& psalm = (*books)[18];
  // The expected abbreviations keep the repeated "psa", so the parser stores the list as written
  // rather than as a set.
  EXPECT_EQ(psalm, (Book{19,
                         "Psalm",
                         "Ps",
                         "Ps",
                         {"ps", "psal", "psalm", "psalms", "pslm", "psa", "psm", "pss", "psa"},
                         {}}));
  EXPECT_EQ((*books)[21], (Book{22,
                                "Song of Solomon",
                                "Sg",
                                "Song",
                                {"song", "song of songs", "songs", "songs of solomon", "sos", "so",
                                 "canticle of canticles", "canticles", "cant", "sng"},
                                {"so", "songs"}}));
  EXPECT_EQ((*books)[40].abbreviations,
            (std::vector<std::string>{"mark", "mrk", "mar", "mk", "mr", "mrk"}));
  EXPECT_EQ((*books)[65],
            (Book{66, "Revelation", "Rv", "Rev", {"rev", "re", "the revelation"}, {"re"}}));
}

// Key order is read from the raw text; "ambiguous" is expected last and only for books whose
// parsed list is non-empty.
TEST(DefaultData, BookKeysInTheirOrder) {
  const auto keys = keys_of_objects(default_books_json());
  const auto books = books_input_from_json(default_books_json());
  ASSERT_TRUE(books.ok());
  ASSERT_EQ(keys.size(), 66u);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    std::vector<std::string> want{"id", "book", "abbreviation", "osis", "abbreviations"};
    if (!(*books)[i].ambiguous.empty()) want.push_back("ambiguous");
    EXPECT_EQ(keys[i], want) << "book " << i + 1;
  }
}

TEST(DefaultData, Genres) {
  const auto genres = genres_input_from_json(default_genres_json());
  ASSERT_TRUE(genres.ok()) << genres.error().text();
  ASSERT_EQ(genres->size(), 15u);
  const auto keys = keys_of_objects(default_genres_json());
  std::size_t with_books = 0;
  std::set<std::string> titles;
  for (std::size_t i = 0; i < genres->size(); ++i) {
    const GenreInput& g = (*genres)[i];
    // Each genre holds exactly one of a book list or a subcategory list, and its third key must
    // name whichever one it has.
    EXPECT_NE(g.books.has_value(), g.subcategories.has_value()) << g.title;
    with_books += g.books.has_value();
    const std::vector<std::string> want{"title", "abbreviations",
                                        g.books ? "books" : "subcategories"};
    EXPECT_EQ(keys[i], want) << g.title;
    // Subcategories name earlier genres only.
    if (g.subcategories) {
      for (const auto& s : *g.subcategories) EXPECT_TRUE(titles.count(s)) << s;
    }
    // The title is added after the check, so a genre that names itself as a subcategory fails.
    titles.insert(g.title);
  }
  // Ten genres list books, so the other five are built from subcategories.
  EXPECT_EQ(with_books, 10u);
  EXPECT_EQ((*genres)[4],
            (GenreInput{"Poetry", {"poe"}, std::vector<std::string>{"Psalms"}, std::nullopt}));
  EXPECT_EQ((*genres)[5], (GenreInput{"Wisdom And Poetry",
                                      {"wap", "w&p"},
                                      std::nullopt,
                                      std::vector<std::string>{"Wisdom", "Poetry"}}));
  EXPECT_EQ((*genres)[14].title, "Epistles");
}

TEST(DefaultData, ChapterVerses) {
  const auto verses = book_chapter_verses_input_from_json(default_chapter_verses_json());
  ASSERT_TRUE(verses.ok()) << verses.error().text();
  const auto books = books_input_from_json(default_books_json());
  ASSERT_TRUE(books.ok());
  ASSERT_EQ(verses->size(), 66u);
  std::size_t chapters = 0;
  std::size_t total = 0;
  for (const auto& [name, counts] : *verses) {
    chapters += counts.size();
    total += std::accumulate(counts.begin(), counts.end(), std::size_t{0});
    // Every chapter must have at least one verse; a zero count fails for its book.
    for (auto c : counts) EXPECT_GT(c, 0) << name;
  }
  EXPECT_EQ(chapters, 1189u);
  EXPECT_EQ(total, 31102u);
  // Keyed by display name, except book 19 as "Psalms".
  for (const Book& b : *books) {
    const std::string key = b.id == 19 ? "Psalms" : b.book;
    EXPECT_TRUE(verses->count(key)) << key;
  }
  const auto& psalms = verses->at("Psalms");
  ASSERT_EQ(psalms.size(), 150u);
  // Chapters are zero-based here: index 2 is chapter 3 with 8 verses, index 116 is chapter 117
  // with 2, and index 118 is chapter 119 with 176.
  EXPECT_EQ(psalms[2], 8);
  EXPECT_EQ(psalms[116], 2);
  EXPECT_EQ(psalms[118], 176);
  EXPECT_EQ(verses->at("Genesis").size(), 50u);
  EXPECT_EQ(verses->at("Genesis")[31], 32);
  EXPECT_EQ(verses->at("Joel"), (ChapterVerses{20, 32, 21}));
  EXPECT_EQ(verses->at("Malachi"), (ChapterVerses{14, 17, 18, 6}));
  EXPECT_EQ(verses->at("3 John"), (ChapterVerses{14}));
  EXPECT_EQ(verses->at("Romans")[15], 27);
  EXPECT_EQ(verses->at("Revelation")[11], 17);
}

// The raw object is walked with json::Reader, so the order of its keys can be compared with the
// book list position by position.
TEST(DefaultData, ChapterVersesInBookOrder) {
  json::Reader r(default_chapter_verses_json());
  ASSERT_TRUE(r.begin_object());
  const auto books = books_input_from_json(default_books_json());
  ASSERT_TRUE(books.ok());
  std::string key;
  std::size_t i = 0;
  while (r.next_key(key) == json::Next::Item) {
    // Stops before indexing past the 66 books if the text holds extra keys.
    ASSERT_LT(i, books->size());
    EXPECT_EQ(key, i == 18 ? "Psalms" : (*books)[i].book);
    ASSERT_TRUE(r.skip_value());
    ++i;
  }
  EXPECT_EQ(i, 66u);
}

TEST(DefaultData, MatchesTheSharedVerseCounts) {
  const std::string path = std::string(KAVRO_SHARED_DIR) + "/data/default-chapter-verses.json";
  const std::optional<std::string> text = test_support::read_file(path);
  // read_file gives no value when the file cannot be read, and the test is then skipped rather
  // than failed.
  if (!text) GTEST_SKIP() << "no shared data at " << path;
  const auto shared = book_chapter_verses_input_from_json(*text);
  ASSERT_TRUE(shared.ok()) << shared.error().text();
  // The whole parsed result is compared, so any differing book name or chapter count fails.
  EXPECT_EQ(*shared, *book_chapter_verses_input_from_json(default_chapter_verses_json()));
}

}  // namespace
}  // namespace kavro
