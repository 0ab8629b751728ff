// Finding and changing books while a patch runs, with the index kept in step.
#include "data/book_edits.h"

#include <string>
#include <utility>

#include "data/books.h"

namespace kavro {

namespace {

std::string key_of(std::string_view name) { return Books::normalize_book_name(name); }

}  // namespace

// Every index key goes through the table's own normalisation, so " Gen." and "gen" give the same
// key "gen" and a patch finds what Books::search would find.
BookEdits::BookEdits(BooksInput& books) : books_(books), removed_(books.size(), false) {
  // index_book appends to book_keys_, so it must run in list order for book_keys_[at] to belong to
  // the book at `at`.
  for (std::size_t at = 0; at < books_.size(); ++at) index_book(at);
}

std::optional<std::size_t> BookEdits::find(const BookPatch& patch) const {
  if (patch.id) {
    // ids_ orders pairs by id, then position. Searching from position 0 lands on the earliest
    // listed book of that id. A removed book was erased from ids_ and is not found.
    const auto it = ids_.lower_bound({*patch.id, 0});
    if (it == ids_.end() || it->first != *patch.id) return std::nullopt;
    return it->second;
  }
  std::optional<std::size_t> found;
  for (const auto& name : {patch.book, patch.abbreviation}) {
    if (!name) continue;
    const auto at = names_.first(key_of(*name));
    // When the display name and the abbreviation point to different books, the lower position
    // wins: name at 3 and abbreviation at 1 gives 1.
    if (at && (!found || *at < *found)) found = at;
  }
  return found;
}

void BookEdits::merge(std::size_t at, BookPatch p) {
  Book& target = books_[at];
  // A reference, so assigning the new key below updates book_keys_ in place.
  std::string& book_key = book_keys_[at];
  if (p.book) {
    // A name of the same key changes nothing, not even the display spelling.
    if (std::string key = key_of(*p.book); key != book_key) {
      // The old display name stays a search name, so text that used it
      // still finds the book.
      ListKeys& listed = abbreviations(at);
      names_.remove(book_key, at);
      names_.add(key, at);
      book_key = std::move(key);
      // add_unique is given the new key as excluded and returns the keys it actually listed, and
      // only those are indexed.
      std::string old = std::exchange(target.book, std::move(*p.book));
      for (std::string& k :
           listed.add_unique(target.abbreviations, {std::move(old)}, {&book_key, 1})) {
        names_.add(std::move(k), at);
      }
    }
  }
  if (p.abbreviation) {
    // The old abbreviation must be unindexed before it is overwritten, since its key is computed
    // from the current text.
    unindex_name(target.abbreviation, at);
    target.abbreviation = std::move(*p.abbreviation);
    index_name(target.abbreviation, at);
  }
  if (p.osis) {
    if (target.osis) unindex_name(*target.osis, at);
    target.osis = std::move(p.osis);
    index_name(*target.osis, at);
  }
  if (!p.abbreviations.empty()) {
    for (std::string& key :
         abbreviations(at).add_unique(target.abbreviations, p.abbreviations, {&book_key, 1})) {
      names_.add(std::move(key), at);
    }
  }
  // Ambiguous names are never indexed, so no book is found by them.
  if (!p.ambiguous.empty()) ambiguous(at).add_unique(target.ambiguous, p.ambiguous);
}

void BookEdits::add(BookPatch p) {
  Book b;
  // The id and the display name are dereferenced unchecked: callers must supply both.
  b.id = *p.id;
  b.book = std::move(*p.book);
  b.abbreviation = p.abbreviation ? std::move(*p.abbreviation) : b.book;
  b.osis = std::move(p.osis);
  const std::string_view name[] = {b.book};
  patch::add_unique(b.abbreviations, p.abbreviations, name);
  patch::add_unique(b.ambiguous, p.ambiguous);
  books_.push_back(std::move(b));
  removed_.push_back(false);
  // Runs after push_back so the new book's keys land at its own position, matching removed_.
  index_book(books_.size() - 1);
}

void BookEdits::remove_values(std::size_t at, const BookPatch& p) {
  // Values only: the patch's names served just to find the book.
  if (!p.abbreviations.empty()) {
    ListKeys& listed = abbreviations(at);
    for (const std::string& value : p.abbreviations) {
      const std::string key = key_of(value);
      // remove reports how many entries had the key, and the index drops that many. For example,
      // two listed spellings of one key take away 2, and an unlisted key takes away none.
      if (const std::size_t n = listed.remove(key)) names_.remove(key, at, n);
    }
  }
  if (!p.ambiguous.empty()) {
    ListKeys& listed = ambiguous(at);
    for (const std::string& value : p.ambiguous) listed.remove(key_of(value));
  }
}

void BookEdits::remove(std::size_t at) {
  const Book& b = books_[at];
  // The book stays in the list, only marked, so every other position remains valid until finish().
  removed_[at] = true;
  ids_.erase({b.id, at});
  names_.remove(book_keys_[at], at);
  unindex_name(b.abbreviation, at);
  if (b.osis) unindex_name(*b.osis, at);
  // Through the keys: names this patch took out are no longer indexed.
  for (const auto& [key, places] : abbreviations(at).keys()) names_.remove(key, at, places.size());
}

void BookEdits::finish() {
  for (const auto& [at, listed] : abbreviations_) {
    // Only lists that were touched are compacted. Removed books are skipped because erase_marked
    // drops them afterwards, which must come last so `at` still points to the right book here.
    if (!removed_[at]) listed.compact(books_[at].abbreviations);
  }
  for (const auto& [at, listed] : ambiguous_) {
    if (!removed_[at]) listed.compact(books_[at].ambiguous);
  }
  erase_marked(books_, removed_);
}

ListKeys& BookEdits::abbreviations(std::size_t at) {
  // A book's ListKeys is built from its list on first touch only, so removals recorded earlier are
  // kept.
  return abbreviations_.try_emplace(at, books_[at].abbreviations).first->second;
}

ListKeys& BookEdits::ambiguous(std::size_t at) {
  return ambiguous_.try_emplace(at, books_[at].ambiguous).first->second;
}

void BookEdits::index_book(std::size_t at) {
  const Book& b = books_[at];
  ids_.insert({b.id, at});
  book_keys_.push_back(key_of(b.book));
  names_.add(book_keys_.back(), at);
  index_name(b.abbreviation, at);
  for (const std::string& a : b.abbreviations) index_name(a, at);
  if (b.osis) index_name(*b.osis, at);
}

void BookEdits::index_name(std::string_view name, std::size_t at) { names_.add(key_of(name), at); }

void BookEdits::unindex_name(std::string_view name, std::size_t at) {
  names_.remove(key_of(name), at);
}

}  // namespace kavro
