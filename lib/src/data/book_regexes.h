// BookRegexes: every search name joined into one alternation (longest first)
// and the three case-insensitive patterns compiled from it: the candidate
// pattern (free-text search), the whole-name pattern (completion) and the
// reference pattern (Books::split_reference). Compiled once per table and
// shared, immutable, between copies.
//
// Two spellings of the alternation are kept. `alternation` is the flat list
// of escaped names joined with '|'. `fast_alternation` has the same meaning
// (the same names, the longest fitting name winning under leftmost-first
// matching) and is what the patterns are compiled from: when every name is
// ASCII it is a prefix trie, which the engine scans about ten times faster
// than a flat list of hundreds of names; otherwise it is the flat list.
// Either may be embedded, inside a group, in other patterns.
//
// For ASCII names the candidate pattern also has a hand-written form,
// `candidate_scanner`, that finds the same matches several times faster;
// Books::candidates uses it where it exists.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "result.h"

namespace kavro {

class Regex;        // util/regex.h
class NameScanner;  // data/name_scanner.h

struct BookRegexes {
  // Builds the patterns from the search names in byte order, or fails with
  // KavroError::InvalidData("book names do not form a regex: ...").
  static Result<BookRegexes> create(const std::vector<std::string>& names);

  std::string alternation;
  std::string fast_alternation;
  std::shared_ptr<const Regex> candidate_regex;
  std::shared_ptr<const Regex> whole_name_regex;
  std::shared_ptr<const Regex> reference_regex;
  // The candidate pattern as a scanner; null unless every name is ASCII.
  std::shared_ptr<const NameScanner> candidate_scanner;
};

namespace detail {
// The pieces of BookRegexes::create, exposed for tests.
std::string escape_book_name(std::string_view name);
// Names sorted by character count, longest first, ties kept in given order.
std::vector<std::string> longest_first(std::vector<std::string> names);
// The prefix trie of (already ordered, ASCII, non-empty) names.
std::string trie_alternation(const std::vector<std::string>& names);
// The candidate, whole-name and reference pattern texts around an
// alternation, with the ASCII or the Unicode word boundary.
std::array<std::string, 3> book_pattern_texts(std::string_view alternation, bool ascii_boundary);
}  // namespace detail

}  // namespace kavro
