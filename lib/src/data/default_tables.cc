// Reading the embedded default data (texts in default_data.cc, readers in
// data_json.cc) and building the default tables from it.
#include "data/default_tables.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/chapter_verses.h"
#include "data/data_json.h"
#include "data/default_data.h"
#include "data/genres.h"

namespace kavro {

namespace {

[[noreturn]] void fatal(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::abort();
}

template <class T, class E>
T expect(Result<T, E> r, const char* what) {
  if (!r.ok()) fatal(std::string(what) + ": " + r.error().message());
  return std::move(r).value();
}

}  // namespace

BooksInput default_books_input() {
  return expect(books_input_from_json(default_books_json()), "the default book data is valid JSON");
}

GenresInput default_genres_input() {
  return expect(genres_input_from_json(default_genres_json()),
                "the default genre data is valid JSON");
}

BookChapterVersesInput default_chapter_verses_input() {
  return expect(book_chapter_verses_input_from_json(default_chapter_verses_json()),
                "the default chapter and verse data is valid JSON");
}

const Books& default_books() {
  // A function-local static: built once, under the compiler's once-only
  // guard, and kept until the process ends.
  static const Books table = [] {
    auto built = Books::create(default_books_input());
    if (!built.ok()) fatal("the default book data is valid: " + built.error().debug());
    return std::move(built).value();
  }();
  return table;
}

Books Books::defaults() { return default_books(); }

Genres Genres::defaults() { return Genres::create(default_books(), default_genres_input()); }

BookChapterVerses BookChapterVerses::defaults() {
  return BookChapterVerses::create(default_books(), default_chapter_verses_input());
}

}  // namespace kavro
