// The straightforward per-record way of applying data patches and of
// expanding genre subcategories: every look-up walks the records in list
// order and compares the keys of their names one by one, and every removal
// erases from the middle of its list. Its time grows with the square of a
// patch, which is why the library does not work this way; it is kept here as
// the meaning the library's indexed version must give byte for byte
// (patch_differential_test.cc compares the two).
#pragma once

#include <algorithm>
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/books.h"
#include "data/default_tables.h"
#include "data/genres.h"
#include "data/inputs.h"
#include "data/patch_json.h"
#include "error.h"

namespace kavro::reference {

// Every name comparison in this file goes through this key: two names count as the same when their
// keys are equal, whatever their spelling.
inline std::string key_of(std::string_view name) { return Books::normalize_book_name(name); }

// The first book of the patch's id, else the first book any of whose names
// has the key of the patch's display name or display abbreviation.
inline std::optional<std::size_t> find_book(const BooksInput& books, const BookPatch& patch) {
  // When the patch has an id, only the id decides: an id missing from the list finds nothing, even
  // if the patch's names match another book.
  if (patch.id) {
    for (std::size_t i = 0; i < books.size(); ++i) {
      if (books[i].id == *patch.id) return i;
    }
    return std::nullopt;
  }
  std::vector<std::string> wanted;
  if (patch.book) wanted.push_back(key_of(*patch.book));
  if (patch.abbreviation) wanted.push_back(key_of(*patch.abbreviation));
  // With no id, display name or display abbreviation, nothing is found, so merge reports the book
  // as absent.
  if (wanted.empty()) return std::nullopt;
  auto is_wanted = [&](const std::string& name) {
    return std::find(wanted.begin(), wanted.end(), key_of(name)) != wanted.end();
  };
  // Books are tried in list order, each through its display name, display abbreviation,
  // abbreviations and OSIS code, and every comparison computes the key again.
  for (std::size_t i = 0; i < books.size(); ++i) {
    const Book& b = books[i];
    if (is_wanted(b.book) || is_wanted(b.abbreviation) ||
        std::any_of(b.abbreviations.begin(), b.abbreviations.end(), is_wanted) ||
        (b.osis && is_wanted(*b.osis))) {
      return i;
    }
  }
  return std::nullopt;
}

// The first genre whose title or one of whose abbreviations has the key.
inline std::optional<std::size_t> find_genre(const GenresInput& genres, std::string_view title) {
  const std::string wanted = key_of(title);
  // The first genre in list order wins, even when a later genre's title matches and this one
  // matched only by an abbreviation.
  for (std::size_t i = 0; i < genres.size(); ++i) {
    const GenreInput& g = genres[i];
    if (key_of(g.title) == wanted) return i;
    for (const std::string& a : g.abbreviations) {
      if (key_of(a) == wanted) return i;
    }
  }
  return std::nullopt;
}

// A value is skipped when its key is already in `target` or in `further`. Because `target` grows
// during the loop, a later value whose key equals an earlier value's is dropped too. `further`
// keeps a record's own name out of its lists.
inline void add_unique(std::vector<std::string>& target, const std::vector<std::string>& values,
                       std::span<const std::string_view> further = {}) {
  for (const std::string& v : values) {
    const std::string k = key_of(v);
    const auto same = [&](std::string_view t) { return key_of(t) == k; };
    if (std::any_of(target.begin(), target.end(), same) ||
        std::any_of(further.begin(), further.end(), same)) {
      continue;
    }
    target.push_back(v);
  }
}

inline void remove_values(std::vector<std::string>& target,
                          const std::vector<std::string>& values) {
  for (const std::string& v : values) {
    const std::string k = key_of(v);
    // Every entry with the key is erased, not only the first; `i` advances only when nothing was
    // erased, since erasing shifts the rest down.
    for (std::size_t i = 0; i < target.size();) {
      if (key_of(target[i]) == k) {
        target.erase(target.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        ++i;
      }
    }
  }
}

// Used only in error messages; a patch holding only an id gives an empty name.
inline std::string patch_name(const BookPatch& p) {
  if (p.book) return *p.book;
  if (p.abbreviation) return *p.abbreviation;
  return {};
}

// Book patches are applied before the Books table is built, so genre and chapter-verse names
// resolve against the patched books, new ones included. An error returns with the earlier patches
// already applied to `data`.
inline std::optional<KavroError> merge(BibleDataInput& data, DataPatch patch) {
  if (!data.books) data.books = default_books_input();
  BooksInput& books = *data.books;
  for (BookPatch& p : patch.books) {
    if (const auto at = find_book(books, p)) {
      Book& target = books[*at];
      // The old name is kept as an abbreviation; when the keys are equal the display name is not
      // changed at all.
      if (p.book && key_of(*p.book) != key_of(target.book)) {
        std::string old = target.book;
        target.book = *p.book;
        const std::string_view renamed[] = {target.book};
        add_unique(target.abbreviations, {old}, renamed);
      }
      if (p.abbreviation) target.abbreviation = *p.abbreviation;
      if (p.osis) target.osis = p.osis;
      const std::string_view name[] = {target.book};
      add_unique(target.abbreviations, p.abbreviations, name);
      add_unique(target.ambiguous, p.ambiguous);
      continue;
    }
    // A patch that matches no book adds one only when it has both an id and a display name; the
    // display abbreviation then defaults to that name.
    if (!p.id || !p.book) {
      return KavroError::InvalidData("book `" + patch_name(p) +
                                     "` isn't in the data: give it an `id` and a `book` name to "
                                     "add it");
    }
    Book b;
    b.id = *p.id;
    b.book = *p.book;
    b.abbreviation = p.abbreviation ? *p.abbreviation : b.book;
    b.osis = p.osis;
    const std::string_view name[] = {b.book};
    add_unique(b.abbreviations, p.abbreviations, name);
    add_unique(b.ambiguous, p.ambiguous);
    books.push_back(std::move(b));
  }

  // If the patched books don't form a valid table, its error is returned and the genres and verse
  // counts are left untouched.
  Result<Books> table = Books::create(books);
  if (!table.ok()) return std::move(table).error();

  if (!data.genres) data.genres = default_genres_input();
  GenresInput& genres = *data.genres;
  for (const GenrePatch& p : patch.genres) {
    const auto at = find_genre(genres, p.title);
    if (!at) {
      // An unknown title adds a genre with the patch's lists as given, without removing
      // duplicates.
      genres.push_back({p.title, p.abbreviations, p.books, p.subcategories});
      continue;
    }
    GenreInput& target = genres[*at];
    const std::string_view title[] = {target.title};
    add_unique(target.abbreviations, p.abbreviations, title);
    if (!target.books) target.books.emplace();
    // Books are compared by the id they resolve to. A name that resolves to nothing is always
    // appended, because `listed` is then false.
    for (const std::string& name : p.books) {
      const auto id = table->search(name);
      const bool listed =
          id && std::any_of(target.books->begin(), target.books->end(),
                            [&](const std::string& t) { return table->search(t) == id; });
      if (!listed) target.books->push_back(name);
    }
    if (!target.subcategories) target.subcategories.emplace();
    add_unique(*target.subcategories, p.subcategories);
  }

  if (!data.chapter_verses) data.chapter_verses = default_chapter_verses_input();
  BookChapterVersesInput& verses = *data.chapter_verses;
  // Entries naming the same book under other names are erased first, so one book keeps one entry.
  // An unresolved name replaces only an entry under exactly that string.
  for (const auto& [name, counts] : patch.chapter_verses) {
    if (const auto id = table->search(name)) {
      std::erase_if(verses, [&](const auto& e) { return table->search(e.first) == id; });
    }
    verses.insert_or_assign(name, counts);
  }
  return std::nullopt;
}

inline std::optional<KavroError> remove(BibleDataInput& data, DataPatch patch) {
  // The table comes from the data before any removal, so books removed by this patch still resolve
  // for its genres and verse counts.
  Result<Books> table = Books::create(data.books ? *data.books : default_books_input());
  if (!table.ok()) return std::move(table).error();

  if (!data.books) data.books = default_books_input();
  BooksInput& books = *data.books;
  for (const BookPatch& p : patch.books) {
    const auto at = find_book(books, p);
    if (!at) {
      return KavroError::InvalidData("can't remove book `" + patch_name(p) +
                                     "`: it isn't in the data");
    }
    Book& target = books[*at];
    // A patch listing abbreviations or ambiguous names removes only those; a bare patch removes
    // the whole book.
    if (!p.abbreviations.empty() || !p.ambiguous.empty()) {
      remove_values(target.abbreviations, p.abbreviations);
      remove_values(target.ambiguous, p.ambiguous);
    } else {
      books.erase(books.begin() + static_cast<std::ptrdiff_t>(*at));
    }
  }

  if (!data.genres) data.genres = default_genres_input();
  GenresInput& genres = *data.genres;
  for (const GenrePatch& p : patch.genres) {
    const auto at = find_genre(genres, p.title);
    if (!at) {
      return KavroError::InvalidData("can't remove genre `" + p.title + "`: it isn't in the data");
    }
    GenreInput& target = genres[*at];
    // A genre patch with no lists removes the whole genre.
    if (p.abbreviations.empty() && p.books.empty() && p.subcategories.empty()) {
      genres.erase(genres.begin() + static_cast<std::ptrdiff_t>(*at));
      continue;
    }
    remove_values(target.abbreviations, p.abbreviations);
    if (target.books) {
      for (const std::string& name : p.books) {
        const auto id = table->search(name);
        if (!id) continue;
        std::erase_if(*target.books, [&](const std::string& t) { return table->search(t) == id; });
      }
    }
    if (target.subcategories) remove_values(*target.subcategories, p.subcategories);
  }

  if (!data.chapter_verses) data.chapter_verses = default_chapter_verses_input();
  BookChapterVersesInput& verses = *data.chapter_verses;
  for (const auto& entry : patch.chapter_verses) {
    const std::string& name = entry.first;
    // A resolved name drops every entry for that book; an unresolved one drops entries whose key
    // matches it.
    if (const auto id = table->search(name)) {
      std::erase_if(verses, [&](const auto& e) { return table->search(e.first) == id; });
    } else {
      std::erase_if(verses, [&](const auto& e) { return key_of(e.first) == key_of(name); });
    }
  }
  return std::nullopt;
}

// Genres::create, one record and one subcategory at a time.
inline Genres genres_create(const Books& books, const GenresInput& input) {
  // Genres get keys from 1 in input order. A name shared by two genres maps to the later one,
  // because insert_or_assign overwrites.
  Genres t;
  GenreKey key = 0;
  for (const GenreInput& g : input) {
    ++key;
    t.key_by_name.insert_or_assign(Genres::normalize_key(g.title), key);
    for (const std::string& a : g.abbreviations) {
      t.key_by_name.insert_or_assign(Genres::normalize_key(a), key);
    }
    Genre genre{g.title, {}};
    if (g.books) {
      for (const std::string& name : *g.books) {
        if (const auto id = books.search(name)) genre.books.insert(*id);
      }
    }
    t.genres.insert_or_assign(key, std::move(genre));
  }
  // This second pass runs after every genre exists, so a subcategory may name a later genre. The
  // order is significant. For example, when A lists B and B lists C, A takes only B's own books,
  // because B gains C's books only after A has been processed.
  for (const GenreInput& g : input) {
    if (!g.subcategories) continue;
    for (const std::string& sub : *g.subcategories) {
      const auto from = t.key_by_name.find(Genres::normalize_key(sub));
      if (from == t.key_by_name.end()) continue;
      // The set is copied before the insert because `from` and `own` can be the same genre.
      const std::set<BookId> taken = t.genres.at(from->second).books;
      const GenreKey own = t.key_by_name.at(Genres::normalize_key(g.title));
      t.genres.at(own).books.insert(taken.begin(), taken.end());
    }
  }
  return t;
}

}  // namespace kavro::reference
