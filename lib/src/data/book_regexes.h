// BookRegexes: every search name joined into one alternation, longest first,
// and what finds book names in text: the candidate pattern (free-text
// search), the whole-name pattern (completion) and the reference pattern
// (Books::split_reference). Built once per table and shared, immutable,
// between copies.
//
// The three patterns are served by one hand-written scanner with their
// exact meaning (name_scanner.h), for tables of any size and script. Their
// pattern texts are kept below for the tests and benchmarks that compare the
// scanner with the regex engine. The alternation itself is the one pattern
// text the library compiles: heading patterns embed it.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kavro {

class NameScanner;  // data/name_scanner.h

struct BookRegexes {
  // Builds the alternation and the scanner from the search names in byte
  // order (normalised and not empty).
  static BookRegexes create(const std::vector<std::string>& names);

  std::string alternation;
  // Finds what the three patterns find. Its name positions are those of the
  // names given to create.
  std::shared_ptr<const NameScanner> scanner;
};

namespace detail {
// The pieces of BookRegexes::create, exposed for tests.
std::string escape_book_name(std::string_view name);
// Names sorted by character count, longest first, ties kept in given order.
std::vector<std::string> longest_first(std::vector<std::string> names);
// Whether the names choose the ASCII word boundary (every byte ASCII).
bool ascii_boundary(const std::vector<std::string>& names);
// The candidate, whole-name and reference pattern texts that the scanner
// stands for, around an alternation, with the ASCII or the Unicode word
// boundary.
std::array<std::string, 3> book_pattern_texts(std::string_view alternation, bool ascii_boundary);
}  // namespace detail

}  // namespace kavro
