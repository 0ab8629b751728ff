// Merging and removing data patches, and the record helpers they share.
// The book table built here only resolves names to ids; it is dropped at the
// end of each operation (the data set builds its own).
#include "data/patch.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <utility>

#include "data/books.h"
#include "data/default_tables.h"

namespace kavro {

namespace {

std::string key_of(std::string_view name) { return Books::normalize_book_name(name); }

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

template <class Pred>
void erase_entries_if(BookChapterVersesInput& verses, Pred pred) {
  std::erase_if(verses, [&](const auto& entry) { return pred(entry.first); });
}

void merge_book(BooksInput& books, BookPatch p, std::size_t at) {
  Book& target = books[at];
  if (p.book && key_of(*p.book) != key_of(target.book)) {
    // The old display name stays a search name, so text that used it still
    // finds the book.
    std::string old = std::exchange(target.book, std::move(*p.book));
    const std::string_view renamed[] = {target.book};
    patch::add_unique(target.abbreviations, {std::move(old)}, renamed);
  }
  if (p.abbreviation) target.abbreviation = std::move(*p.abbreviation);
  if (p.osis) target.osis = std::move(p.osis);
  const std::string_view name[] = {target.book};
  patch::add_unique(target.abbreviations, p.abbreviations, name);
  patch::add_unique(target.ambiguous, p.ambiguous);
}

std::optional<KavroError> add_book(BooksInput& books, BookPatch p) {
  if (!p.id || !p.book) {
    return KavroError::InvalidData("book `" + patch_name(p) +
                                   "` isn't in the data: give it an `id` and a `book` name to "
                                   "add it");
  }
  Book b;
  b.id = *p.id;
  b.book = std::move(*p.book);
  b.abbreviation = p.abbreviation ? std::move(*p.abbreviation) : b.book;
  b.osis = std::move(p.osis);
  const std::string_view name[] = {b.book};
  patch::add_unique(b.abbreviations, p.abbreviations, name);
  patch::add_unique(b.ambiguous, p.ambiguous);
  books.push_back(std::move(b));
  return std::nullopt;
}

void merge_genre(GenreInput& target, const GenrePatch& p, const Books& table) {
  const std::string_view title[] = {target.title};
  patch::add_unique(target.abbreviations, p.abbreviations, title);

  // A name that resolves is added only once per book; one that does not is
  // never equal to anything and is always added.
  std::vector<std::string>& books = target.books ? *target.books : target.books.emplace();
  std::set<BookId> listed;
  for (const std::string& name : books) {
    if (const auto id = table.search(name)) listed.insert(*id);
  }
  for (const std::string& name : p.books) {
    const auto id = table.search(name);
    if (id && !listed.insert(*id).second) continue;
    books.push_back(name);
  }

  if (!target.subcategories) target.subcategories.emplace();
  patch::add_unique(*target.subcategories, p.subcategories);
}

void remove_genre_values(GenreInput& target, const GenrePatch& p, const Books& table) {
  patch::remove_values(target.abbreviations, p.abbreviations);
  if (target.books) {
    std::set<BookId> ids;
    for (const std::string& name : p.books) {
      if (const auto id = table.search(name)) ids.insert(*id);
    }
    std::erase_if(*target.books, [&](const std::string& name) {
      const auto id = table.search(name);
      return id && ids.contains(*id);
    });
  }
  if (target.subcategories) patch::remove_values(*target.subcategories, p.subcategories);
}

}  // namespace

BibleDataInput bible_data_input_defaults() {
  return {default_books_input(), default_genres_input(), default_chapter_verses_input()};
}

std::optional<KavroError> bible_data_input_merge(BibleDataInput& data, DataPatch patch) {
  BooksInput& books = fill_books(data);
  for (BookPatch& p : patch.books) {
    // Later book patches see the effect of earlier ones.
    if (const auto at = patch::find_book(books, p)) {
      merge_book(books, std::move(p), *at);
    } else if (auto e = add_book(books, std::move(p))) {
      return e;
    }
  }

  // Built even when the patch has no book records: data whose books do not
  // form a table fail here, before their genres and verse counts are read.
  Result<Books> table = Books::create(books);
  if (!table.ok()) return std::move(table).error();

  GenresInput& genres = fill_genres(data);
  for (GenrePatch& p : patch.genres) {
    if (const auto at = patch::find_genre(genres, p.title)) {
      merge_genre(genres[*at], p, *table);
    } else {
      genres.push_back({std::move(p.title), std::move(p.abbreviations), std::move(p.books),
                        std::move(p.subcategories)});
    }
  }

  BookChapterVersesInput& verses = fill_chapter_verses(data);
  for (auto& [name, counts] : patch.chapter_verses) {
    // One book keeps one entry: the patch's replaces any entry that names the
    // same book under another name.
    if (const auto id = table->search(name)) {
      erase_entries_if(verses, [&](const std::string& n) { return table->search(n) == id; });
    }
    verses.insert_or_assign(name, std::move(counts));
  }
  return std::nullopt;
}

std::optional<KavroError> bible_data_input_remove(BibleDataInput& data, DataPatch patch) {
  // Filling first and building from the filled list is the same as building
  // from the embedded list when the data have no books.
  BooksInput& books = fill_books(data);
  Result<Books> table = Books::create(books);
  if (!table.ok()) return std::move(table).error();

  for (const BookPatch& p : patch.books) {
    const auto at = patch::find_book(books, p);
    if (!at) {
      return KavroError::InvalidData("can't remove book `" + patch_name(p) +
                                     "`: it isn't in the data");
    }
    Book& target = books[*at];
    if (!p.abbreviations.empty() || !p.ambiguous.empty()) {
      // Values only: the patch's names served just to find the book.
      patch::remove_values(target.abbreviations, p.abbreviations);
      patch::remove_values(target.ambiguous, p.ambiguous);
    } else {
      books.erase(books.begin() + static_cast<std::ptrdiff_t>(*at));
    }
  }

  GenresInput& genres = fill_genres(data);
  for (const GenrePatch& p : patch.genres) {
    const auto at = patch::find_genre(genres, p.title);
    if (!at) {
      return KavroError::InvalidData("can't remove genre `" + p.title + "`: it isn't in the data");
    }
    if (!p.abbreviations.empty() || !p.books.empty() || !p.subcategories.empty()) {
      remove_genre_values(genres[*at], p, *table);
    } else {
      genres.erase(genres.begin() + static_cast<std::ptrdiff_t>(*at));
    }
  }

  BookChapterVersesInput& verses = fill_chapter_verses(data);
  for (const auto& entry : patch.chapter_verses) {
    const std::string& name = entry.first;
    if (const auto id = table->search(name)) {
      erase_entries_if(verses, [&](const std::string& n) { return table->search(n) == id; });
    } else {
      const std::string k = key_of(name);
      erase_entries_if(verses, [&](const std::string& n) { return key_of(n) == k; });
    }
  }
  return std::nullopt;
}

namespace patch {

std::optional<std::size_t> find_book(const BooksInput& books, const BookPatch& patch) {
  if (patch.id) {
    const auto it =
        std::find_if(books.begin(), books.end(), [&](const Book& b) { return b.id == *patch.id; });
    if (it == books.end()) return std::nullopt;
    return static_cast<std::size_t>(it - books.begin());
  }

  std::vector<std::string> wanted;
  if (patch.book) wanted.push_back(key_of(*patch.book));
  if (patch.abbreviation) wanted.push_back(key_of(*patch.abbreviation));
  if (wanted.empty()) return std::nullopt;
  auto is_wanted = [&](const std::string& name) {
    return std::find(wanted.begin(), wanted.end(), key_of(name)) != wanted.end();
  };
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

std::optional<std::size_t> find_genre(const GenresInput& genres, std::string_view title) {
  const std::string wanted = key_of(title);
  auto is_wanted = [&](const std::string& name) { return key_of(name) == wanted; };
  for (std::size_t i = 0; i < genres.size(); ++i) {
    const GenreInput& g = genres[i];
    if (is_wanted(g.title) ||
        std::any_of(g.abbreviations.begin(), g.abbreviations.end(), is_wanted)) {
      return i;
    }
  }
  return std::nullopt;
}

void add_unique(std::vector<std::string>& target, const std::vector<std::string>& values,
                std::span<const std::string_view> further) {
  std::set<std::string> seen;
  for (const std::string& t : target) seen.insert(key_of(t));
  for (std::string_view f : further) seen.insert(key_of(f));
  for (const std::string& v : values) {
    if (seen.insert(key_of(v)).second) target.push_back(v);
  }
}

void remove_values(std::vector<std::string>& target, const std::vector<std::string>& values) {
  if (values.empty()) return;
  std::set<std::string> keys;
  for (const std::string& v : values) keys.insert(key_of(v));
  std::erase_if(target, [&](const std::string& t) { return keys.contains(key_of(t)); });
}

}  // namespace patch

}  // namespace kavro
