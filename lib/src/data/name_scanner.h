// NameScanner: a hand-written scanner that finds what the candidate pattern
//   (?i)<ASCII word boundary>((?:<name>|<name>|...)\.?)
// finds, for a table whose search names are all ASCII. The engine tries the
// pattern at almost every byte; the scanner looks only where the word-
// boundary state changes and a name can start, and walks a prefix trie of
// the names from there.
//
// Exactness: the longest name that matches wins (the alternation is ordered
// longest first, and nothing after the name can fail), one full stop after
// it is taken, and letters match regardless of case under Unicode simple
// case folding, which joins only two non-ASCII characters to ASCII letters:
// the Kelvin sign (to k) and the long s (to s). Neither is an ASCII word
// character, so the boundary before them is the one after a word.
// name_scanner_test.cc checks the scanner against the compiled pattern.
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

class NameScanner {
 public:
  // A scanner for these search names, or none when a name is empty or not
  // ASCII (the engine's Unicode boundary and folding are then needed).
  static std::optional<NameScanner> create(const std::vector<std::string>& names);

  // The leftmost match of the candidate pattern that starts at or after
  // `from` (a character boundary of valid UTF-8 `text`): the name as it
  // stands in the text, with one optional full stop after it. Bytes before
  // `from` are read only to decide the boundary. Reads within `text` only,
  // whatever its bytes.
  std::optional<Span> find(std::string_view text, std::size_t from) const;

 private:
  // The end of the longest name that matches at `pos`, or 0 for none.
  std::size_t longest_name_at(std::string_view text, std::size_t pos) const;

  // The trie as a dense table: next_[node * classes_ + class] is the child
  // reached over a character of that class, 0 for none (node 0 is the root,
  // never a child). Class 0 is "in no name".
  std::size_t classes_ = 1;
  std::vector<std::uint32_t> next_;
  std::vector<std::uint8_t> ends_name_;  // by node: 1 where a name ends
  // The class of each byte (folded). The lead bytes of the Kelvin sign and
  // the long s get kFoldLead when k or s occurs in a name.
  std::array<std::uint8_t, 256> class_{};
  // Bytes at which a name may start: ASCII characters that begin a name, in
  // either case, and the fold leads when a name starts with k or s.
  std::array<bool, 256> may_start_{};
  // Whether some name starts with an ASCII character that is not a word
  // character, so that a name may start where a word ends.
  bool nonword_start_ = false;
};

}  // namespace kavro
