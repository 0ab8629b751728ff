// GenreEdits: the genre list while one patch changes it. The genre a genre
// patch means is found through an index of the keys of titles and
// abbreviations, which every change keeps up to date: genres added, given
// abbreviations or relieved of them, removed. A genre's book names are
// resolved once, when the patch first touches it. Removed genres and values
// stay in the list, marked, until finish() drops them in one pass. What a
// patch does with the genre it finds is decided in patch.cc; this file
// carries it out.
#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/books.h"
#include "data/ids.h"
#include "data/inputs.h"
#include "data/list_keys.h"
#include "data/name_index.h"
#include "data/patch_json.h"

namespace kavro {

class GenreEdits {
 public:
  // Indexes every genre of the list; the list and the table, which resolves
  // book names, must outlive the edits.
  GenreEdits(GenresInput& genres, const Books& table);

  // The first genre whose title or one of whose abbreviations has the key
  // of `title`.
  std::optional<std::size_t> find(std::string_view title) const;

  // Adds to the genre at `at`: abbreviations unless listed by key or the
  // title's; book names unless one listed resolves to the same book (a name
  // that resolves to none is always added); subcategories unless listed by
  // key. An absent book or subcategory list becomes present.
  void merge(std::size_t at, GenrePatch patch);
  // Appends a new genre with the patch's lists as they are.
  void add(GenrePatch patch);
  // Takes out of the genre at `at`: abbreviations and subcategories by key,
  // and every book name that resolves to a book one of the patch's names
  // resolves to. An absent list stays absent.
  void remove_values(std::size_t at, const GenrePatch& patch);
  // Removes the genre at `at`.
  void remove(std::size_t at);

  // Drops what was removed from the list. The edits are done with.
  void finish();

 private:
  ListKeys& abbreviations(std::size_t at);
  ListKeys& subcategories(std::size_t at);
  // The books that the genre's book names resolve to.
  std::set<BookId>& listed_books(std::size_t at);
  void index_genre(std::size_t at);

  GenresInput& genres_;
  const Books& table_;
  // The key of each genre's title, made once: a record adds abbreviations
  // beside it, and a long title would cost its length again for every
  // record.
  std::vector<std::string> title_keys_;
  NameIndex names_;
  // The lists of the genres touched, keyed or resolved when first touched.
  std::unordered_map<std::size_t, ListKeys> abbreviations_, subcategories_;
  std::unordered_map<std::size_t, std::set<BookId>> listed_books_;
  // Books whose names are to leave each genre's book list.
  std::unordered_map<std::size_t, std::set<BookId>> books_taken_out_;
  std::vector<bool> removed_;
};

}  // namespace kavro
