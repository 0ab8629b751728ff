// Merging and removing data patches: the order of the steps, what each
// record does, and the errors. Finding and changing records goes through
// the edits of each part (book_edits.h, genre_edits.h, verse_count_edits.h),
// which keep one index per part for the length of one patch, so that a patch
// costs time in proportion to its size and the data's, not their product.
// The book table built here only resolves names to ids; it is dropped at the
// end of each operation (the data set builds its own).
#include "data/patch.h"

#include <utility>

#include "data/book_edits.h"
#include "data/books.h"
#include "data/default_tables.h"
#include "data/genre_edits.h"
#include "data/verse_count_edits.h"

namespace kavro {

namespace {

// Each part the data lack becomes its embedded default, read anew.
BooksInput& fill_books(BibleDataInput& data) {
  if (!data.books) data.books = default_books_input();
  return *data.books;
}
GenresInput& fill_genres(BibleDataInput& data) {
  if (!data.genres) data.genres = default_genres_input();
  return *data.genres;
}
BookChapterVersesInput& fill_chapter_verses(BibleDataInput& data) {
  if (!data.chapter_verses) data.chapter_verses = default_chapter_verses_input();
  return *data.chapter_verses;
}

// The name an error message gives for a book patch: its display name, else
// its display abbreviation, else nothing.
std::string patch_name(const BookPatch& p) {
  if (p.book) return *p.book;
  if (p.abbreviation) return *p.abbreviation;
  return {};
}

// Later book patches see the effect of earlier ones.
std::optional<KavroError> merge_books(BookEdits& edits, std::vector<BookPatch>& patches) {
  for (BookPatch& p : patches) {
    if (const auto at = edits.find(p)) {
      edits.merge(*at, std::move(p));
    } else if (p.id && p.book) {
      edits.add(std::move(p));
    } else {
      return KavroError::InvalidData("book `" + patch_name(p) +
                                     "` isn't in the data: give it an `id` and a `book` name to "
                                     "add it");
    }
  }
  return std::nullopt;
}

std::optional<KavroError> remove_books(BookEdits& edits, const std::vector<BookPatch>& patches) {
  for (const BookPatch& p : patches) {
    const auto at = edits.find(p);
    if (!at) {
      return KavroError::InvalidData("can't remove book `" + patch_name(p) +
                                     "`: it isn't in the data");
    }
    if (!p.abbreviations.empty() || !p.ambiguous.empty()) {
      edits.remove_values(*at, p);
    } else {
      edits.remove(*at);
    }
  }
  return std::nullopt;
}

std::optional<KavroError> remove_genres(GenreEdits& edits, const std::vector<GenrePatch>& patches) {
  for (const GenrePatch& p : patches) {
    const auto at = edits.find(p.title);
    if (!at) {
      return KavroError::InvalidData("can't remove genre `" + p.title + "`: it isn't in the data");
    }
    if (!p.abbreviations.empty() || !p.books.empty() || !p.subcategories.empty()) {
      edits.remove_values(*at, p);
    } else {
      edits.remove(*at);
    }
  }
  return std::nullopt;
}

}  // namespace

BibleDataInput bible_data_input_defaults() {
  return {default_books_input(), default_genres_input(), default_chapter_verses_input()};
}

std::optional<KavroError> bible_data_input_merge(BibleDataInput& data, DataPatch patch) {
  BooksInput& books = fill_books(data);
  if (!patch.books.empty()) {
    // What the records before a failing one did stays, finished.
    BookEdits edits(books);
    auto e = merge_books(edits, patch.books);
    edits.finish();
    if (e) return e;
  }

  // Built even when the patch has no book records: data whose books do not
  // form a table fail here, before their genres and verse counts are read.
  Result<Books> table = Books::create(books);
  if (!table.ok()) return std::move(table).error();

  GenresInput& genres = fill_genres(data);
  if (!patch.genres.empty()) {
    GenreEdits edits(genres, *table);
    for (GenrePatch& p : patch.genres) {
      if (const auto at = edits.find(p.title)) {
        edits.merge(*at, std::move(p));
      } else {
        edits.add(std::move(p));
      }
    }
    edits.finish();
  }

  BookChapterVersesInput& verses = fill_chapter_verses(data);
  if (!patch.chapter_verses.empty()) {
    VerseCountEdits edits(verses, *table);
    for (auto& [name, counts] : patch.chapter_verses) edits.merge(name, std::move(counts));
  }
  return std::nullopt;
}

std::optional<KavroError> bible_data_input_remove(BibleDataInput& data, DataPatch patch) {
  // Filling first and building from the filled list is the same as building
  // from the embedded list when the data have no books.
  BooksInput& books = fill_books(data);
  Result<Books> table = Books::create(books);
  if (!table.ok()) return std::move(table).error();

  if (!patch.books.empty()) {
    BookEdits edits(books);
    auto e = remove_books(edits, patch.books);
    edits.finish();
    if (e) return e;
  }

  GenresInput& genres = fill_genres(data);
  if (!patch.genres.empty()) {
    GenreEdits edits(genres, *table);
    auto e = remove_genres(edits, patch.genres);
    edits.finish();
    if (e) return e;
  }

  BookChapterVersesInput& verses = fill_chapter_verses(data);
  if (!patch.chapter_verses.empty()) {
    VerseCountEdits edits(verses, *table);
    for (const auto& entry : patch.chapter_verses) edits.remove(entry.first);
  }
  return std::nullopt;
}

}  // namespace kavro
