// Genres: named groups of books (the Pentateuch, the Gospels, ...), keyed
// 1, 2, 3, ... in input order and resolved against a book table. A genre
// holds its own books and, one level deep in a single forward pass, the
// books of the genres it names as subcategories. Immutable once built.
// Genre names are a vocabulary of their own: "gen" may name a genre here and
// a book in the book table.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "data/books.h"
#include "data/ids.h"
#include "data/inputs.h"

namespace kavro {

struct Genre {
  std::string title;       // as written
  std::set<BookId> books;  // own books the table knows, plus the subcategories'

  friend bool operator==(const Genre&, const Genre&) = default;
};

class Genres {
 public:
  // Never fails: unknown book names and unknown subcategories are dropped,
  // and a name shared by two genres names the later one.
  static Genres create(const Books& books, GenresInput input);

  // The embedded default genres, resolved against the default book table.
  static Genres defaults();

  // Books::normalize_book_name, then every ASCII space turned into '-'.
  static std::string normalize_key(std::string_view name);

  std::optional<GenreKey> search(std::string_view name) const;
  const Genre* get(std::string_view name) const;
  const std::set<BookId>* genre_ids(std::string_view name) const;

  std::map<GenreKey, Genre> genres;
  std::map<std::string, GenreKey> key_by_name;
};

}  // namespace kavro
