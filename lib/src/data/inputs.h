// The reference data as a caller (or the embedded defaults) gives them,
// before any name is normalised or resolved: the records the JSON readers
// produce and the tables are built from. Values are kept exactly as written.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/ids.h"

namespace kavro {

// One book as given to the book table.
struct Book {
  BookId id = 0;
  std::string book;          // display name; also a search name
  std::string abbreviation;  // display abbreviation; not a search name
  std::optional<std::string> osis;
  std::vector<std::string> abbreviations;  // further search names
  std::vector<std::string> ambiguous;      // names that need more evidence in free text

  friend bool operator==(const Book&, const Book&) = default;
};
using BooksInput = std::vector<Book>;

// One genre as given.
struct GenreInput {
  std::string title;
  std::vector<std::string> abbreviations;
  std::optional<std::vector<std::string>> books;          // book names
  std::optional<std::vector<std::string>> subcategories;  // names of other genres

  friend bool operator==(const GenreInput&, const GenreInput&) = default;
};
using GenresInput = std::vector<GenreInput>;

// Verse counts keyed by book name as written, in byte order of the names.
using BookChapterVersesInput = std::map<std::string, ChapterVerses>;

// The caller's whole reference data; a part left out stands for the
// embedded default of that part.
struct BibleDataInput {
  std::optional<BooksInput> books;
  std::optional<GenresInput> genres;
  std::optional<BookChapterVersesInput> chapter_verses;

  friend bool operator==(const BibleDataInput&, const BibleDataInput&) = default;
};

}  // namespace kavro
