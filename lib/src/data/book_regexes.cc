// Building the book-name alternation and the scanner that serves the three
// book-name patterns. The operations that use them are in books.cc.
#include "data/book_regexes.h"

#include <algorithm>

#include "data/name_scanner.h"
#include "data/word_space.h"
#include "util/regex.h"
#include "util/unicode.h"

namespace kavro {

namespace detail {

std::string escape_book_name(std::string_view name) {
  // Each of these bytes gets a backslash. Every other byte, including each byte of a multi-byte
  // UTF-8 character, is copied unchanged.
  static constexpr std::string_view kMeta = "#$&()*+-.?[\\]^{|}~";
  std::string out;
  out.reserve(name.size());
  for (std::size_t pos = 0; pos < name.size(); ++pos) {
    const char c = name[pos];
    // A word space inside a name becomes the word-space pattern, so the name also matches where
    // the text uses another word space.
    if (is_word_space_in_name(name, pos)) {
      out += kWordSpacePattern;
      continue;
    }
    if (kMeta.find(c) != std::string_view::npos) out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

std::vector<std::string> longest_first(std::vector<std::string> names) {
  std::vector<std::pair<std::size_t, std::string>> keyed;
  keyed.reserve(names.size());
  for (auto& n : names) {
    // The sort key is characters, not bytes, and the stable sort keeps ties in byte order. Longer
    // names come first so that "genesis" is tried before "gen" and wins on "Genesis 1".
    const std::size_t chars = unicode::char_count(n);
    keyed.emplace_back(chars, std::move(n));
  }
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  names.clear();
  for (auto& k : keyed) names.push_back(std::move(k.second));
  return names;
}

bool ascii_boundary(const std::vector<std::string>& names) {
  // An empty list also gives true.
  return std::all_of(names.begin(), names.end(), [](const std::string& n) {
    return std::all_of(n.begin(), n.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  });
}

std::array<std::string, 3> book_pattern_texts(std::string_view alternation, bool ascii_boundary) {
  // For the alternation "gen" the candidate text is "(?i)", then the boundary, then
  // "((?:gen)\.?)". The other two add a boundary after the name, and the reference pattern also
  // captures the rest.
  const std::string b(ascii_boundary ? regex_syntax::kAsciiWordBoundary
                                     : regex_syntax::kUnicodeWordBoundary);
  const std::string alt(alternation);
  return {
      "(?i)" + b + "((?:" + alt + ")\\.?)",
      "(?i)" + b + "((?:" + alt + ")" + b + "\\.?)",
      "(?i)" + b + "((?:" + alt + "))" + b + "\\.?(.*)",
  };
}

}  // namespace detail

BookRegexes BookRegexes::create(const std::vector<std::string>& names) {
  BookRegexes out;
  const std::vector<std::string> ordered = detail::longest_first(names);
  for (std::size_t i = 0; i < ordered.size(); ++i) {
    // Separators go only between names, so three names give two bars and no names give an empty
    // alternation.
    if (i > 0) out.alternation.push_back('|');
    out.alternation += detail::escape_book_name(ordered[i]);
  }
  // In the given order, so that NameScanner::index_of gives positions in
  // `names`; the scanner's matches do not depend on the order.
  out.scanner = std::make_shared<const NameScanner>(names);
  return out;
}

}  // namespace kavro
