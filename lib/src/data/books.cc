// The book table: validation and filling, name normalisation, look-ups, and
// the two operations that run the book-name patterns (the patterns
// themselves are built in book_regexes.cc).
#include "data/books.h"

#include <algorithm>
#include <set>

#include "data/name_scanner.h"
#include "data/word_space.h"
#include "util/unicode.h"

namespace kavro {

std::string Books::normalize_book_name(std::string_view name) {
  // ASCII names, what the search looks up for almost every candidate, are
  // trimmed in place and lower-cased in one copy: lower-casing ASCII changes
  // neither white space nor full stops, so the order of the steps does not
  // matter there.
  if (std::all_of(name.begin(), name.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    const auto space = [](char c) { return unicode::is_white_space(static_cast<char32_t>(c)); };
    while (!name.empty() && space(name.front())) name.remove_prefix(1);
    while (!name.empty() && space(name.back())) name.remove_suffix(1);
    while (!name.empty() && name.back() == '.') name.remove_suffix(1);
    while (!name.empty() && space(name.back())) name.remove_suffix(1);
    std::string out(name);
    for (char& c : out) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
  }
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
  t.id_by_name_position.reserve(t.id_by_name.size());
  for (const auto& [name, id] : t.id_by_name) {
    names.push_back(name);
    t.id_by_name_position.push_back(id);
  }
  t.regexes = BookRegexes::create(names);
  return t;
}

std::optional<BookId> Books::search(std::string_view name) const {
  const std::string key = normalize_book_name(name);
  if (regexes.scanner == nullptr) {  // a table built by hand, without a scanner
    const auto it = id_by_name.find(key);
    if (it == id_by_name.end()) return std::nullopt;
    return it->second;
  }
  // A walk of the scanner's trie instead of string comparisons down a map.
  const std::optional<std::size_t> at = regexes.scanner->index_of(key);
  if (!at || *at >= id_by_name_position.size()) return std::nullopt;
  return id_by_name_position[*at];
}

namespace {

// Whether a name as written holds no word space but plain spaces: no tab,
// no line break, nothing beyond ASCII.
bool has_plain_spaces(std::string_view written) {
  return std::all_of(written.begin(), written.end(), [](char c) {
    return c != '\t' && c != '\n' && c != '\r' && static_cast<unsigned char>(c) < 0x80;
  });
}

}  // namespace

std::string Books::written_key(std::string_view written) {
  if (has_plain_spaces(written)) return normalize_book_name(written);
  return normalize_book_name(with_plain_word_spaces(written));
}

std::optional<BookId> Books::search_written(std::string_view written) const {
  if (const std::optional<BookId> id = search(written)) return id;
  if (has_plain_spaces(written)) return std::nullopt;
  return search(with_plain_word_spaces(written));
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

bool Books::starts_reference_slow(std::string_view text, std::size_t pos) {
  while (pos < text.size()) {
    const unicode::Decoded d = unicode::decode(text, pos);
    if (unicode::is_white_space(d.cp)) {
      pos += d.len;
      continue;
    }
    return d.cp < 0x80 && (unicode::is_ascii_digit(d.cp) || unicode::is_roman_letter(text[pos]));
  }
  return false;
}

std::vector<Books::Candidate> Books::candidates(std::string_view text, Utf8 utf8) const {
  std::vector<Candidate> out;
  if (regexes.scanner == nullptr) return out;
  if (utf8 == Utf8::Check && !unicode::is_valid_utf8(text)) return out;
  // Names are never empty, so every match moves the scan on.
  std::size_t pos = 0;
  while (const std::optional<Span> m = regexes.scanner->find_candidate(text, pos)) {
    if (starts_reference(text, m->end)) out.push_back({m->start, m->end});
    pos = m->end;
  }
  return out;
}

Books::NameMatches Books::name_matches(std::string_view text) const {
  return NameMatches(regexes.scanner.get(), text);
}

std::optional<std::pair<BookId, std::string_view>> Books::split_reference(
    std::string_view text) const {
  if (regexes.scanner == nullptr || !unicode::is_valid_utf8(text)) return std::nullopt;
  // The scanner finds what the reference pattern's name group captures;
  // the rest of the line is taken by hand, as `\.?(.*)` would take it.
  const std::optional<Span> name = regexes.scanner->find_reference_name(text, 0);
  if (!name) return std::nullopt;
  const auto id = search_written(name->of(text));
  if (!id) return std::nullopt;
  std::size_t rest = name->end;
  if (rest < text.size() && text[rest] == '.') ++rest;
  const std::size_t line_end = std::min(text.find('\n', rest), text.size());
  return std::pair{*id, text.substr(rest, line_end - rest)};
}

}  // namespace kavro
