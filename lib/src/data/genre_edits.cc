// Finding and changing genres while a patch runs, with the index kept in
// step.
#include "data/genre_edits.h"

#include <string>
#include <utility>

namespace kavro {

namespace {

// Index keys use Books::normalize_book_name, not Genres::normalize_key, so a space and a '-' give
// different keys here, though the built genre table treats them alike.
std::string key_of(std::string_view name) { return Books::normalize_book_name(name); }

}  // namespace

// Genres are indexed in list order, which keeps title_keys_[at] the key of the genre at at.
GenreEdits::GenreEdits(GenresInput& genres, const Books& table)
    : genres_(genres), table_(table), removed_(genres.size(), false) {
  for (std::size_t at = 0; at < genres_.size(); ++at) index_genre(at);
}

std::optional<std::size_t> GenreEdits::find(std::string_view title) const {
  return names_.first(key_of(title));
}

void GenreEdits::merge(std::size_t at, GenrePatch p) {
  GenreInput& target = genres_[at];
  if (!p.abbreviations.empty()) {
    // The title's key is passed as a further key, so an abbreviation whose key equals the title's
    // is dropped; each key actually appended gains one holding in names_.
    for (std::string& key : abbreviations(at).add_unique(target.abbreviations, p.abbreviations,
                                                         {&title_keys_[at], 1})) {
      names_.add(std::move(key), at);
    }
  }

  // A name that resolves is added only once per book; one that does not is
  // never equal to anything and is always added.
  if (!target.books) target.books.emplace();
  if (!p.books.empty()) {
    std::set<BookId>& listed = listed_books(at);
    for (std::string& name : p.books) {
      const auto id = table_.search(name);
      // A failed insert means the book is already listed, so the name is skipped; ids are recorded
      // as names are appended, so two patch names for one book add only the first.
      if (id && !listed.insert(*id).second) continue;
      target.books->push_back(std::move(name));
    }
  }

  // Subcategories name other genres, so they never enter names_.
  if (!target.subcategories) target.subcategories.emplace();
  if (!p.subcategories.empty()) {
    subcategories(at).add_unique(*target.subcategories, p.subcategories);
  }
}

// No clashing title is checked here; the new genre takes the next place, so index_genre's push
// keeps title_keys_ in step.
void GenreEdits::add(GenrePatch p) {
  const std::size_t at = genres_.size();
  genres_.push_back({std::move(p.title), std::move(p.abbreviations), std::move(p.books),
                     std::move(p.subcategories)});
  removed_.push_back(false);
  index_genre(at);
}

void GenreEdits::remove_values(std::size_t at, const GenrePatch& p) {
  const GenreInput& target = genres_[at];
  if (!p.abbreviations.empty()) {
    ListKeys& listed = abbreviations(at);
    for (const std::string& value : p.abbreviations) {
      const std::string key = key_of(value);
      // Every entry sharing the key is marked, and the record loses that many holdings of it.
      if (const std::size_t n = listed.remove(key)) names_.remove(key, at, n);
    }
  }
  // Book names are only recorded here; finish takes them out, once per list.
  if (target.books && !p.books.empty()) {
    // Names that resolve to no book take nothing out.
    std::set<BookId>& taken_out = books_taken_out_[at];
    for (const std::string& name : p.books) {
      if (const auto id = table_.search(name)) taken_out.insert(*id);
    }
  }
  if (target.subcategories && !p.subcategories.empty()) {
    ListKeys& listed = subcategories(at);
    for (const std::string& value : p.subcategories) listed.remove(key_of(value));
  }
}

// Calling abbreviations(at) keys the list now if the patch had not touched it yet; each key's
// place count is the number of holdings the record has for it.
void GenreEdits::remove(std::size_t at) {
  removed_[at] = true;
  names_.remove(title_keys_[at], at);
  // Through the keys: abbreviations this patch took out are no longer
  // indexed.
  for (const auto& [key, places] : abbreviations(at).keys()) names_.remove(key, at, places.size());
}

// Lists are compacted and books erased before erase_marked, while at still names each genre's
// place; removed genres are skipped because their whole entry goes.
void GenreEdits::finish() {
  for (const auto& [at, listed] : abbreviations_) {
    if (!removed_[at]) listed.compact(genres_[at].abbreviations);
  }
  for (const auto& [at, listed] : subcategories_) {
    if (!removed_[at]) listed.compact(*genres_[at].subcategories);
  }
  // Each name of a list is resolved once, however many records took books
  // out of it.
  for (const auto& taken : books_taken_out_) {
    const std::size_t at = taken.first;
    const auto& ids = taken.second;
    if (removed_[at] || ids.empty()) continue;
    std::erase_if(*genres_[at].books, [&](const std::string& name) {
      const auto id = table_.search(name);
      return id && ids.contains(*id);
    });
  }
  erase_marked(genres_, removed_);
}

// try_emplace keys the list only on first touch; later changes to that list must go through the
// same ListKeys.
ListKeys& GenreEdits::abbreviations(std::size_t at) {
  return abbreviations_.try_emplace(at, genres_[at].abbreviations).first->second;
}

ListKeys& GenreEdits::subcategories(std::size_t at) {
  // Only reached where the subcategory list is present: merge makes it present first, and
  // remove_values checks.
  return subcategories_.try_emplace(at, *genres_[at].subcategories).first->second;
}

void GenreEdits::index_genre(std::size_t at) {
  title_keys_.push_back(key_of(genres_[at].title));
  names_.add(title_keys_.back(), at);
  for (const std::string& a : genres_[at].abbreviations) names_.add(key_of(a), at);
}

// The names already listed are resolved once, on first touch; merge then adds ids as it appends.
std::set<BookId>& GenreEdits::listed_books(std::size_t at) {
  const auto [it, fresh] = listed_books_.try_emplace(at);
  if (fresh) {
    for (const std::string& name : *genres_[at].books) {
      if (const auto id = table_.search(name)) it->second.insert(*id);
    }
  }
  return it->second;
}

}  // namespace kavro
