// BookEdits: the book list while one patch changes it. The book a book patch
// means is found through an index of ids and name keys (display name,
// display abbreviation, listed abbreviations, OSIS code), which every change
// keeps up to date: books added, renamed or given new names, names taken
// out, books removed. Removed books and names stay in the list, marked,
// until finish() drops them in one pass. What a patch does with the book it
// finds is decided in patch.cc; this file carries it out.
#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/ids.h"
#include "data/inputs.h"
#include "data/list_keys.h"
#include "data/name_index.h"
#include "data/patch_json.h"

namespace kavro {

class BookEdits {
 public:
  // Indexes every book of the list, which must outlive the edits.
  explicit BookEdits(BooksInput& books);

  // The book the patch means: with an id, the first book of that id (names
  // are then not consulted); otherwise the first book any of whose names has
  // the key of the patch's display name or display abbreviation.
  std::optional<std::size_t> find(const BookPatch& patch) const;

  // Changes the book at `at`: a display name of another key renames it (the
  // old name joining its abbreviations); a display abbreviation or OSIS code
  // replaces the old one; abbreviations and ambiguous names are added unless
  // listed by key (an abbreviation also unless it is the display name).
  void merge(std::size_t at, BookPatch patch);
  // Appends a new book; the patch must give an id and a display name.
  void add(BookPatch patch);
  // Takes the patch's abbreviations and ambiguous names, by key, out of the
  // book at `at`.
  void remove_values(std::size_t at, const BookPatch& patch);
  // Removes the book at `at`.
  void remove(std::size_t at);

  // Drops what was removed from the list. The edits are done with.
  void finish();

 private:
  ListKeys& abbreviations(std::size_t at);
  ListKeys& ambiguous(std::size_t at);
  void index_book(std::size_t at);
  void index_name(std::string_view name, std::size_t at);
  void unindex_name(std::string_view name, std::size_t at);

  BooksInput& books_;
  // The key of each book's display name, made once: a record compares it
  // and adds names beside it, and a long name would cost its length again
  // for every record.
  std::vector<std::string> book_keys_;
  NameIndex names_;
  std::set<std::pair<BookId, std::size_t>> ids_;  // ids in list order
  // The lists of the books touched, keyed when first touched.
  std::unordered_map<std::size_t, ListKeys> abbreviations_, ambiguous_;
  std::vector<bool> removed_;
};

}  // namespace kavro
