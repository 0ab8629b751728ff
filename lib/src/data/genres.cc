// Building the genre table and looking genres up by name. The embedded
// default genres are read in default_tables.cc.
#include "data/genres.h"

#include <algorithm>

namespace kavro {

std::string Genres::normalize_key(std::string_view name) {
  std::string key = Books::normalize_book_name(name);
  std::replace(key.begin(), key.end(), ' ', '-');
  return key;
}

Genres Genres::create(const Books& books, GenresInput input) {
  Genres t;
  GenreKey key = 0;
  for (GenreInput& g : input) {
    ++key;
    t.key_by_name.insert_or_assign(normalize_key(g.title), key);
    for (const std::string& a : g.abbreviations)
      t.key_by_name.insert_or_assign(normalize_key(a), key);
    Genre genre{g.title, {}};
    if (g.books) {
      for (const std::string& name : *g.books) {
        if (const auto id = books.search(name)) genre.books.insert(*id);
      }
    }
    t.genres.insert_or_assign(key, std::move(genre));
  }
  // Subcategories in one forward pass: a composite named as a subcategory
  // brings its full set only if it was expanded earlier in this pass. The
  // receiving genre is found through the record's title, so with a reused
  // title the later genre receives. The title is looked up once per record,
  // not once per subcategory: a long title with many subcategories would
  // otherwise cost their product.
  for (const GenreInput& g : input) {
    if (!g.subcategories || g.subcategories->empty()) continue;
    Genre& own = t.genres.at(t.key_by_name.at(normalize_key(g.title)));
    for (const std::string& sub : *g.subcategories) {
      const auto from = t.key_by_name.find(normalize_key(sub));
      if (from == t.key_by_name.end()) continue;
      // A genre that names itself gains nothing (and must not insert into
      // the set it reads).
      const Genre& taken = t.genres.at(from->second);
      if (&taken != &own) own.books.insert(taken.books.begin(), taken.books.end());
    }
  }
  return t;
}

std::optional<GenreKey> Genres::search(std::string_view name) const {
  const auto it = key_by_name.find(normalize_key(name));
  if (it == key_by_name.end()) return std::nullopt;
  return it->second;
}

const Genre* Genres::get(std::string_view name) const {
  const auto key = search(name);
  if (!key) return nullptr;
  const auto it = genres.find(*key);
  return it == genres.end() ? nullptr : &it->second;
}

const std::set<BookId>* Genres::genre_ids(std::string_view name) const {
  const Genre* g = get(name);
  return g ? &g->books : nullptr;
}

}  // namespace kavro
