/*
 * Tests BibleData::create, which takes each of its three parts (books, genres, chapter verses)
 * from the input when given and from the defaults otherwise. Defaults for genres and chapter
 * verses are resolved against whichever books table is in use, and invalid books fail the whole
 * build.
 */
#include "data/bible_data.h"

#include <gtest/gtest.h>

namespace kavro {
namespace {

// With nothing given, the defaults supply 66 books, 15 genres and verse counts for 66 books.
TEST(BibleData, MissingPartsComeFromTheDefaults) {
  const auto d = BibleData::create({});
  ASSERT_TRUE(d.ok());
  EXPECT_EQ(d->books.name_by_id.size(), 66u);
  EXPECT_EQ(d->genres.genres.size(), 15u);
  EXPECT_EQ(d->chapter_verses.verses_by_id.size(), 66u);
}

// The 15 default genres still appear, but their book names match none of Alpha, Beta or Gamma, so
// every genre is left with no books. The default chapter-verse keys also match none, so that map
// is empty.
TEST(BibleData, DefaultsResolveAgainstTheCallersBooks) {
  BibleDataInput in;
  in.books = BooksInput{{1, "Alpha", "A", "A", {}, {}},
                        {2, "Beta", "B", "B", {}, {}},
                        {3, "Gamma", "G", "G", {}, {}}};
  const auto d = BibleData::create(in);
  ASSERT_TRUE(d.ok());
  EXPECT_EQ(d->genres.genres.size(), 15u);
  for (const auto& [key, genre] : d->genres.genres) EXPECT_TRUE(genre.books.empty()) << genre.title;
  EXPECT_TRUE(d->chapter_verses.verses_by_id.empty());
}

TEST(BibleData, CallersPartsAreUsedAsGiven) {
  BibleDataInput in;
  in.books = BooksInput{{1, "Alpha", "A", "A", {"al"}, {}}};
  // The genre's books are given by search name ("al"), and the chapter-verse key "AL" resolves to
  // the same book after normalisation. Both end up on book id 1.
  in.genres = GenresInput{{"First", {}, std::vector<std::string>{"al"}, std::nullopt}};
  in.chapter_verses = BookChapterVersesInput{{"AL", {3, 4}}};
  const auto d = BibleData::create(in);
  ASSERT_TRUE(d.ok());
  // The genre is looked up by its lowercased title.
  EXPECT_EQ(*d->genres.genre_ids("first"), (std::set<BookId>{1}));
  EXPECT_EQ(*d->chapter_verses.get_chapter_verses(1), (ChapterVerses{3, 4}));
}

// The books are checked even though genres are also supplied, so the duplicate id 3 is reported.
TEST(BibleData, InvalidBooksFailWhateverTheOtherParts) {
  BibleDataInput in;
  in.books =
      BooksInput{{3, "Leviticus", "Lv", "Lev", {}, {}}, {3, "Leviticus", "Lv", "Lev", {}, {}}};
  in.genres = GenresInput{};
  const auto d = BibleData::create(in);
  ASSERT_FALSE(d.ok());
  EXPECT_EQ(d.error(), KavroError::InvalidData("book id 3 is used more than once (by Leviticus)"));
}

}  // namespace
}  // namespace kavro
