// Reading the embedded default data (texts in default_data.cc, readers in
// data_json.cc) and building the default tables from it.
#include "data/default_tables.h"

#include "data/chapter_verses.h"
#include "data/data_json.h"
#include "data/default_data.h"
#include "data/genres.h"
#include "defect.h"

namespace kavro {

BooksInput default_books_input() {
  return value_or_abort(books_input_from_json(default_books_json()),
                        "reading the embedded book data");
}

GenresInput default_genres_input() {
  return value_or_abort(genres_input_from_json(default_genres_json()),
                        "reading the embedded genre data");
}

BookChapterVersesInput default_chapter_verses_input() {
  return value_or_abort(book_chapter_verses_input_from_json(default_chapter_verses_json()),
                        "reading the embedded chapter and verse data");
}

const Books& default_books() {
  // A function-local static: built once, under the compiler's once-only
  // guard, and kept until the process ends.
  static const Books table =
      value_or_abort(Books::create(default_books_input()), "building the default book table");
  return table;
}

Books Books::defaults() { return default_books(); }

Genres Genres::defaults() { return Genres::create(default_books(), default_genres_input()); }

BookChapterVerses BookChapterVerses::defaults() {
  return BookChapterVerses::create(default_books(), default_chapter_verses_input());
}

}  // namespace kavro
