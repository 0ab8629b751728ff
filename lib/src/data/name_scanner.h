// NameScanner: a hand-written scanner that finds what the three book-name
// patterns find,
//   candidate   (?i)B((?:ALT)\.?)
//   whole name  (?i)B((?:ALT)B\.?)
//   reference   (?i)B((?:ALT))B\.?(.*)
// where ALT is the alternation of the search names, longest first, and B is
// the word boundary the names choose: ASCII when every name is ASCII, else
// Unicode (book_regexes.h builds these texts). No pattern is compiled, so a
// table of any size is served, and a scan looks at a name only where the
// word-boundary state changes and a name can start.
//
// Exactness:
// - Letters match regardless of case as the regex engine matches them:
//   two characters match when their simple case foldings are equal (the
//   Kelvin sign and k, the long s and s, the three sigmas), with the
//   engine's Unicode data (pattern_chars.h), and so are word characters. A
//   name character is stored as the class of every character it matches.
// - At the leftmost position where a name matches, the longest name wins
//   (the alternation is ordered longest first; only the whole-name and
//   reference patterns can still fail after the name, at their boundary,
//   and then the longest name that ends at a boundary wins).
// - One full stop after the name belongs to a candidate and a whole name.
// - A single space between two characters of a name that are not white
//   space reads any word space of the text (word_space.h): one space
//   separator, or a line break with the blanks beside it. The alternation
//   writes it as kWordSpacePattern.
// name_scanner_test.cc checks the scanner against the compiled patterns.
//
// The names are kept in a trie over character classes, laid out as a double
// array: the child of node n over class c is cell base(n) + c if that
// cell's check names n. Every step is two reads, whatever the size of the
// alphabet or of the table.
//
// Immutable once built; any number of threads may scan with one scanner.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/regex.h"

namespace kavro {

class WordChars;  // data/pattern_chars.h

class NameScanner {
 public:
  // A scanner for these search names (normalised, as the book table keeps
  // them). Empty names are no search names and are left out.
  explicit NameScanner(const std::vector<std::string>& names);

  // Whether the names chose the Unicode word boundary (some name is not
  // ASCII).
  bool unicode_boundary() const { return unicode_; }

  // The leftmost match, starting at or after `from`, of the candidate
  // pattern: the name as it stands in the text, with one optional full stop
  // after it. `from` is a character boundary of `text`; bytes before it are
  // read only to decide the boundary. The answers are those of the patterns
  // for valid UTF-8; any other bytes are read safely, within `text`.
  std::optional<Span> find_candidate(std::string_view text, std::size_t from) const {
    return found(with_full_stop(text, first_name<false>(text, from)));
  }
  // The leftmost match of the whole-name pattern's group: a name that ends
  // at a word boundary, with one optional full stop after it.
  std::optional<Span> find_whole_name(std::string_view text, std::size_t from) const {
    return found(with_full_stop(text, first_name<true>(text, from)));
  }
  // The leftmost match of the reference pattern's name group: a name that
  // ends at a word boundary, without the full stop.
  std::optional<Span> find_reference_name(std::string_view text, std::size_t from) const {
    return found(first_name<true>(text, from));
  }

  // The position, in the list given to the constructor, of the name equal
  // to `name` byte for byte; none when no name is.
  std::optional<std::size_t> index_of(std::string_view name) const;

 private:
  static constexpr std::uint32_t kNone = 0xFFFFFFFF;

  // A cell of the double array: a node of the trie when `check` names its
  // parent (the root is cell 0), free when `check` is kNone.
  struct Cell {
    std::uint32_t base = 0;    // the children of this node lie at base + class
    std::uint32_t check = kNone;
    std::uint32_t name = kNone;  // the first name that ends at this node
  };

  // Characters beyond ASCII to the class of the name character they match,
  // in an open-addressing table. Class 0 matches no name character.
  class ClassMap {
   public:
    void insert(char32_t cp, std::uint32_t cls);
    std::uint32_t find(char32_t cp) const;

   private:
    std::size_t slot(char32_t cp) const { return (cp * 0x9E3779B1u) >> shift_; }
    std::vector<std::pair<char32_t, std::uint32_t>> slots_;
    std::size_t count_ = 0;
    unsigned shift_ = 32;
  };

  std::uint32_t class_at(std::string_view text, std::size_t pos, std::size_t& len,
                         char32_t& cp) const;
  // The node reached from `node` over a character of class `cls`, or kNone.
  std::uint32_t child_of(std::uint32_t node, std::uint32_t cls) const;
  bool is_word(char32_t cp) const;
  bool word_before(std::string_view text, std::size_t pos) const;
  bool boundary_after(std::string_view text, std::size_t end, char32_t last) const;
  // Lays out the trie of the names, given as their classes one after
  // another: name k is classes[start[k], start[k + 1]).
  void build_trie(const std::vector<std::uint32_t>& classes, const std::vector<std::size_t>& start);

  // The end of the longest name that matches at `pos` (and, when `Whole`,
  // ends at a word boundary), or 0 for none. A template so that the
  // candidate scan pays nothing for the boundary test.
  template <bool Whole>
  std::size_t longest_name_at(std::string_view text, std::size_t pos) const;
  // longest_name_at where some name holds white space that is no word
  // space, so that two paths may match the same text.
  template <bool Whole>
  std::size_t longest_name_forking(std::string_view text, std::size_t pos) const;
  // The leftmost place at or after `from` where a name starts at a word
  // boundary and longest_name_at finds one: [start, end of the name), or
  // an empty span for none (names are never empty). A plain span, not an
  // optional one, so that it comes back in registers: the scans call this
  // once for every name in the text.
  template <bool Whole>
  Span first_name(std::string_view text, std::size_t from) const;
  // first_name, with longest_name_forking where `Forking`.
  template <bool Whole, bool Forking>
  Span scan(std::string_view text, std::size_t from) const;
  static Span with_full_stop(std::string_view text, Span m) {
    if (m.end != 0 && m.end < text.size() && text[m.end] == '.') ++m.end;
    return m;
  }
  static std::optional<Span> found(Span m) {
    return m.end != 0 ? std::optional<Span>(m) : std::nullopt;
  }

  // The class of a name's word space (word_space.h), which no character
  // has; 0 when no name has one.
  std::uint32_t word_space_ = 0;
  // Whether some name holds white space that is no word space ("a  b").
  bool white_in_names_ = false;
  // The word characters beyond ASCII, under the Unicode boundary only.
  const WordChars* words_ = nullptr;
  bool unicode_ = false;
  // Whether some name starts with an ASCII character that is no word
  // character, so that a name may start where a word ends.
  bool ascii_nonword_start_ = false;
  std::array<std::uint32_t, 128> ascii_class_{};
  ClassMap other_class_;
  // By the first byte of a character: whether such a character can start
  // a name.
  std::array<bool, 256> may_start_{};
  std::vector<Cell> cells_;
  // The names as given, and for each the next name of the same caseless
  // form (kNone ends the chain), so that index_of can tell them apart.
  std::vector<std::string> names_;
  std::vector<std::uint32_t> same_form_next_;
};

}  // namespace kavro
