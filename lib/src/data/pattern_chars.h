// What the book-name patterns make of a character, as the regular-expression
// engine's Unicode data say: which characters match which under caseless
// matching (CaselessChars), and which are word characters of the Unicode
// word boundary (WordChars). The hand-written name scanner reads characters
// through these, so that it finds exactly what the patterns find.
//
// The engine's data may be older than ICU's. A character assigned after the
// engine's Unicode version is, to the engine, unassigned: no case, no word
// character. Both tables are therefore ICU's facts cut at the engine's
// version; pattern_chars_test.cc checks every code point against the engine.
//
// One table of each per process, built on first use; immutable afterwards.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace kavro {

// By byte: the ASCII word characters (letters, digits, underscore), which
// are the word characters among ASCII under either word boundary. No byte
// beyond ASCII is one.
inline constexpr std::array<bool, 256> kAsciiWordByte = [] {
  std::array<bool, 256> t{};
  for (int c = '0'; c <= '9'; ++c) t[c] = true;
  for (int c = 'a'; c <= 'z'; ++c) t[c] = t[c - 'a' + 'A'] = true;
  t['_'] = true;
  return t;
}();

class CaselessChars {
 public:
  static const CaselessChars& get();

  // The character that stands for `cp` and every character it matches
  // caselessly: its simple case folding.
  char32_t fold(char32_t cp) const {
    if (cp < 0x80) return cp >= 'A' && cp <= 'Z' ? cp + ('a' - 'A') : cp;
    const auto it = std::lower_bound(by_source_.begin(), by_source_.end(),
                                     std::pair<char32_t, char32_t>{cp, 0});
    return it != by_source_.end() && it->first == cp ? it->second : cp;
  }

  // Calls visit(x) for every character x, other than `folded` itself, that
  // folds to `folded`.
  template <class Visit>
  void for_each_folding_to(char32_t folded, Visit&& visit) const {
    auto it = std::lower_bound(by_target_.begin(), by_target_.end(),
                               std::pair<char32_t, char32_t>{folded, 0});
    for (; it != by_target_.end() && it->first == folded; ++it) visit(it->second);
  }

 private:
  CaselessChars();

  // Every character whose folding is another: (character, folding) sorted
  // by character, and (folding, character) sorted by folding.
  std::vector<std::pair<char32_t, char32_t>> by_source_;
  std::vector<std::pair<char32_t, char32_t>> by_target_;
};

class WordChars {
 public:
  static const WordChars& get();

  // A word character of the Unicode word boundary: Alphabetic, marks,
  // decimal digits, connector punctuation, ZWNJ and ZWJ.
  bool is_word(char32_t cp) const {
    if (cp < 0x80) return kAsciiWordByte[cp];
    if (cp > 0x10FFFF) return false;
    const std::uint64_t bits = bits_[block_[cp >> 8] * 4 + ((cp >> 6) & 3)];
    return ((bits >> (cp & 63)) & 1) != 0;
  }

 private:
  WordChars();

  // A two-level bitmap: block_[cp >> 8] names a block of 256 bits (four
  // words) in bits_; blocks that are alike are stored once.
  std::vector<std::uint16_t> block_;
  std::vector<std::uint64_t> bits_;
};

}  // namespace kavro
