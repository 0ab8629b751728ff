// Book completions. The typed text is matched against the search names by
// prefix (one ordered-map scan per tried word start), and a candidate is
// kept only when the text shown for it really continues what was typed, so
// that "jh" does not offer "John" through the abbreviation "jhn".
#include "segments/autocomplete/books.h"

#include <algorithm>
#include <set>
#include <string>

#include "data/bible_data.h"
#include "data/books.h"
#include "util/unicode.h"

namespace kavro {
namespace {

bool is_alphanumeric(char32_t cp) { return unicode::is_alphabetic(cp) || unicode::is_numeric(cp); }

// Offsets of the last three word starts: alphanumeric characters at offset 0
// or after a character that is neither alphanumeric nor a full stop (so
// "1.Jo" is one word and "(Gen" starts at the G).
std::vector<std::size_t> last_word_starts(std::string_view text) {
  std::vector<std::size_t> starts;
  bool joins_previous = false;  // the previous character is alphanumeric or '.'
  for (std::size_t pos = 0; pos < text.size();) {
    const unicode::Decoded d = unicode::decode(text, pos);
    const bool alnum = is_alphanumeric(d.cp);
    if (alnum && !joins_previous) {
      if (starts.size() == 3) starts.erase(starts.begin());
      starts.push_back(pos);
    }
    joins_previous = alnum || d.cp == U'.';
    pos += d.len;
  }
  return starts;
}

bool equals_ascii_case_insensitive(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

// Whether the typed text already names the book, or what will be shown for
// it (its display name, abbreviation or OSIS code) continues the typed text.
bool continues_book(const Books& books, BookId id, std::optional<BookId> named,
                    const std::string& normalized_typed) {
  if (named == id) return true;
  for (const std::string* shown : {books.get_name(id), books.get_abbrev(id), books.get_osis(id)}) {
    if (shown != nullptr && Books::normalize_book_name(*shown).starts_with(normalized_typed)) {
      return true;
    }
  }
  return false;
}

std::vector<BookId> books_starting_with(const Books& books, std::string_view typed) {
  const std::string key = unicode::to_lower(typed);
  std::vector<std::pair<std::size_t, BookId>> candidates;  // (name length, id) in name order
  for (auto it = books.id_by_name.lower_bound(key);
       it != books.id_by_name.end() && it->first.starts_with(key); ++it) {
    candidates.emplace_back(it->first.size(), it->second);
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });

  const std::string normalized_typed = Books::normalize_book_name(typed);
  const std::optional<BookId> named = books.search(typed);
  std::set<BookId> seen;
  std::vector<BookId> ids;
  for (const auto& [length, id] : candidates) {
    if (!seen.insert(id).second) continue;
    if (continues_book(books, id, named, normalized_typed)) ids.push_back(id);
  }
  return ids;
}

// The last white-space separated piece of the text.
std::string_view last_piece(std::string_view text) {
  std::size_t pos = text.size();
  while (pos > 0) {
    const unicode::Decoded d = unicode::decode_before(text, pos);
    if (unicode::is_white_space(d.cp)) break;
    pos -= d.len;
  }
  return text.substr(pos);
}

bool has_alphabetic(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const unicode::Decoded d = unicode::decode(text, pos);
    if (unicode::is_alphabetic(d.cp)) return true;
    pos += d.len;
  }
  return false;
}

}  // namespace

std::optional<TypedBookPrefix> typed_book_prefix(const Books& books, std::string_view before) {
  for (std::size_t start : last_word_starts(before)) {
    std::vector<BookId> ids = books_starting_with(books, before.substr(start));
    if (!ids.empty()) return TypedBookPrefix{start, std::move(ids)};
  }
  return std::nullopt;
}

std::vector<Completion> book_completions(const BibleData& data, std::string_view before,
                                         const FormatOptions& format) {
  std::vector<Completion> out;
  if (!has_alphabetic(last_piece(before))) return out;
  const std::optional<TypedBookPrefix> prefix = typed_book_prefix(data.books, before);
  if (!prefix) return out;
  const std::string_view typed = before.substr(prefix->start);
  for (BookId id : prefix->ids) {
    const std::string* shown = format.book_string(id, data.books);
    if (shown == nullptr || equals_ascii_case_insensitive(*shown, typed)) continue;
    out.push_back(Completion{*shown, *shown + format.book_separator, prefix->start, before.size(),
                             CompletionKind::Book});
  }
  return out;
}

}  // namespace kavro
