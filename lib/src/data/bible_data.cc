// Building BibleData from the caller's parts and the embedded defaults.
// (Reading a reference, BibleData::parse, lives with the grammar it runs.)
#include "data/bible_data.h"

#include "data/default_tables.h"

namespace kavro {

Result<BibleData> BibleData::create(BibleDataInput input) {
  // The default table is copied only when the caller gave no books.
  Result<Books> books =
      input.books ? Books::create(std::move(*input.books)) : Result<Books>(Books::defaults());
  if (!books.ok()) return std::move(books).error();
  Genres genres =
      Genres::create(*books, input.genres ? std::move(*input.genres) : default_genres_input());
  BookChapterVerses verses =
      BookChapterVerses::create(*books, input.chapter_verses ? std::move(*input.chapter_verses)
                                                             : default_chapter_verses_input());
  return BibleData{std::move(books).value(), std::move(genres), std::move(verses)};
}

}  // namespace kavro
