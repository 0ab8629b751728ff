// The tables of CaselessChars and WordChars (pattern_chars.h), built from
// ICU at the regular-expression engine's Unicode version.
#include "data/pattern_chars.h"

#include <map>

#include "util/regex.h"
#include "util/unicode.h"

namespace kavro {

// A function-local static, so the tables are built once, on the first call, and C++ makes that
// start-up safe across threads.
const CaselessChars& CaselessChars::get() {
  static const CaselessChars chars;
  return chars;
}

// by_source_ is kept in the order simple_foldings gives it, and fold's binary search relies on
// that being by character. by_target_ holds the same pairs swapped and sorted, so all characters
// with one folding lie side by side.
CaselessChars::CaselessChars() : by_source_(unicode::simple_foldings(regex_unicode_version())) {
  by_target_.reserve(by_source_.size());
  for (const auto& [cp, folded] : by_source_) by_target_.emplace_back(folded, cp);
  std::sort(by_target_.begin(), by_target_.end());
}

const WordChars& WordChars::get() {
  static const WordChars chars;
  return chars;
}

// 0x110000 bits make 17408 words; four words hold 256 code points, so there are 4352 blocks, each
// indexed by cp >> 8.
WordChars::WordChars() {
  constexpr char32_t kChars = 0x110000;
  constexpr std::size_t kWordsPerBlock = 4;
  std::vector<std::uint64_t> all(kChars / 64, 0);
  for (const auto& [first, last] : unicode::word_char_ranges(regex_unicode_version())) {
    // The cp < kChars bound cuts a range that reaches past U+10FFFF, and stops the loop before the
    // counter can wrap.
    for (char32_t cp = first; cp <= last && cp < kChars; ++cp) all[cp / 64] |= 1ull << (cp % 64);
  }
  using Block = std::array<std::uint64_t, kWordsPerBlock>;
  std::map<Block, std::uint16_t> seen;
  block_.reserve(all.size() / kWordsPerBlock);
  for (std::size_t w = 0; w < all.size(); w += kWordsPerBlock) {
    const Block block = {all[w], all[w + 1], all[w + 2], all[w + 3]};
    // A new block gets the number of blocks seen so far, which is also its position in bits_ (four
    // words each). A repeated block reuses the first one's number, and 4352 fits in 16 bits.
    const auto [it, fresh] = seen.try_emplace(block, static_cast<std::uint16_t>(seen.size()));
    if (fresh) bits_.insert(bits_.end(), block.begin(), block.end());
    block_.push_back(it->second);
  }
}

}  // namespace kavro
