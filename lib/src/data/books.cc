// The book table: validation and filling, name normalisation, look-ups, and
// the two operations that run the book-name patterns (the patterns
// themselves are built in book_regexes.cc).
#include "data/books.h"

#include <set>

#include "data/name_scanner.h"
#include "util/unicode.h"

namespace kavro {

std::string Books::normalize_book_name(std::string_view name) {
  const std::string lower = unicode::to_lower(name);
  std::string_view s = unicode::trim_white_space(lower);
  while (!s.empty() && s.back() == '.') s.remove_suffix(1);
  return std::string(unicode::trim_white_space(s));
}

namespace {

// Every name that two books claim makes the table ambiguous; the first such
// name, as written, is reported with both books' display names.
std::optional<KavroError> check_names(const BooksInput& books) {
  std::map<std::string, std::pair<BookId, const std::string*>> claimed;
  for (const Book& b : books) {
    auto claim = [&](const std::string& written) -> std::optional<KavroError> {
      std::string key = Books::normalize_book_name(written);
      if (key.empty()) return std::nullopt;
      const auto [it, fresh] = claimed.try_emplace(std::move(key), b.id, &b.book);
      if (!fresh && it->second.first != b.id) {
        return KavroError::InvalidData("`" + written + "` would mean both " + *it->second.second +
                                       " and " + b.book);
      }
      if (!fresh) it->second.second = &b.book;
      return std::nullopt;
    };
    if (auto e = claim(b.book)) return e;
    for (const std::string& a : b.abbreviations) {
      if (auto e = claim(a)) return e;
    }
  }
  return std::nullopt;
}

std::optional<KavroError> check_ids(const BooksInput& books) {
  std::set<BookId> seen;
  for (const Book& b : books) {
    if (!seen.insert(b.id).second) {
      return KavroError::InvalidData("book id " + std::to_string(b.id) +
                                     " is used more than once (by " + b.book + ")");
    }
  }
  return std::nullopt;
}

}  // namespace

Result<Books> Books::create(BooksInput books) {
  if (auto e = check_names(books)) return *std::move(e);
  if (auto e = check_ids(books)) return *std::move(e);

  Books t;
  auto enter_name = [&](const std::string& written, BookId id) {
    std::string key = normalize_book_name(written);
    if (!key.empty()) t.id_by_name.insert_or_assign(std::move(key), id);
  };
  for (Book& b : books) {
    if (b.osis) {
      t.osis_by_id.insert_or_assign(b.id, *b.osis);
      t.id_by_osis.insert_or_assign(std::move(*b.osis), b.id);
    }
    for (const std::string& a : b.ambiguous) t.ambiguous.insert(normalize_book_name(a));
    enter_name(b.book, b.id);
    t.name_by_id.insert_or_assign(b.id, std::move(b.book));
    t.abbrev_by_id.insert_or_assign(b.id, std::move(b.abbreviation));
    for (const std::string& a : b.abbreviations) enter_name(a, b.id);
  }

  std::vector<std::string> names;
  names.reserve(t.id_by_name.size());
  for (const auto& [name, id] : t.id_by_name) names.push_back(name);
  auto regexes = BookRegexes::create(names);
  if (!regexes) return std::move(regexes).error();
  t.regexes = std::move(regexes).value();
  return t;
}

std::optional<BookId> Books::search(std::string_view name) const {
  const auto it = id_by_name.find(normalize_book_name(name));
  if (it == id_by_name.end()) return std::nullopt;
  return it->second;
}

namespace {
template <class Map>
const std::string* find_text(const Map& m, BookId id) {
  const auto it = m.find(id);
  return it == m.end() ? nullptr : &it->second;
}
}  // namespace

const std::string* Books::get_name(BookId id) const { return find_text(name_by_id, id); }
const std::string* Books::get_abbrev(BookId id) const { return find_text(abbrev_by_id, id); }
const std::string* Books::get_osis(BookId id) const { return find_text(osis_by_id, id); }

namespace {

// What may follow a book name for it to start a reference: after white space,
// a digit or a Roman numeral letter (D and M are left out on purpose).
bool starts_reference(std::string_view text, std::size_t pos) {
  while (pos < text.size()) {
    const unicode::Decoded d = unicode::decode(text, pos);
    if (unicode::is_white_space(d.cp)) {
      pos += d.len;
      continue;
    }
    switch (d.cp) {
      case 'c':
      case 'C':
      case 'i':
      case 'I':
      case 'l':
      case 'L':
      case 'v':
      case 'V':
      case 'x':
      case 'X':
        return true;
      default:
        return unicode::is_ascii_digit(d.cp);
    }
  }
  return false;
}

}  // namespace

std::vector<Books::Candidate> Books::candidates(std::string_view text, Utf8 utf8) const {
  std::vector<Candidate> out;
  if (const NameScanner* scanner = regexes.candidate_scanner.get()) {
    if (utf8 == Utf8::Check && !unicode::is_valid_utf8(text)) return out;
    // Names are never empty here, so every match moves the scan on.
    std::size_t pos = 0;
    while (const std::optional<Span> m = scanner->find(text, pos)) {
      if (starts_reference(text, m->end)) out.push_back({m->start, m->end});
      pos = m->end;
    }
    return out;
  }
  if (!regexes.candidate_regex) return out;
  regexes.candidate_regex->for_each_match(text, utf8, [&](const Span& m) {
    if (starts_reference(text, m.end)) out.push_back({m.start, m.end});
    return true;
  });
  return out;
}

std::optional<std::pair<BookId, std::string_view>> Books::split_reference(
    std::string_view text) const {
  if (!regexes.reference_regex) return std::nullopt;
  const auto caps = regexes.reference_regex->captures(text);
  if (!caps) return std::nullopt;
  const auto name = caps->group(1);
  const auto rest = caps->group(2);
  if (!name || !rest) return std::nullopt;
  const auto id = search(name->of(text));
  if (!id) return std::nullopt;
  return std::pair{*id, rest->of(text)};
}

}  // namespace kavro
