// CaselessChars and WordChars against the regex engine itself, over every code point: the
// word characters of the Unicode boundary, and which characters match which
// under caseless matching.
#include "data/pattern_chars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "util/regex.h"
#include "util/unicode.h"

namespace kavro {
namespace {

constexpr char32_t kLast = 0x10FFFF;

bool is_scalar(char32_t cp) { return cp < 0xD800 || cp > 0xDFFF; }

// [first, last] without surrogates at its ends; none if it holds only
// surrogates.
std::optional<std::pair<char32_t, char32_t>> scalars(char32_t first, char32_t last) {
  if (!is_scalar(first)) first = 0xE000;
  if (!is_scalar(last)) last = 0xD7FF;
  return first <= last ? std::optional(std::pair(first, last)) : std::nullopt;
}

// Every scalar value in order, and where each starts in the text (the
// text's end last).
struct AllChars {
  std::string text;
  std::vector<std::size_t> starts;
  AllChars() {
    for (char32_t cp = 0; cp <= kLast; ++cp) {
      if (!is_scalar(cp)) continue;
      starts.push_back(text.size());
      unicode::append_utf8(text, cp);
    }
    starts.push_back(text.size());
  }
  char32_t at(std::size_t byte) const { return unicode::decode(text, byte).cp; }
  // The scalar values of [first, last], both scalar values, in order.
  std::string_view of(char32_t first, char32_t last) const {
    const std::size_t from = starts[index(first)];
    return std::string_view(text).substr(from, starts[index(last) + 1] - from);
  }

 private:
  static std::size_t index(char32_t cp) { return cp < 0xD800 ? cp : cp - 0x800; }
};

// Appends the pattern's escape of `cp`.
void append_escaped(std::string& pattern, char32_t cp) {
  char digits[8];
  pattern += "\\x{";
  pattern.append(digits,
                 std::to_chars(digits, std::end(digits), static_cast<unsigned>(cp), 16).ptr);
  pattern += '}';
}

std::string escaped(char32_t cp) {
  std::string s;
  append_escaped(s, cp);
  return s;
}

// The characters that the engine matches caselessly with some other
// character, found by the engine alone (not from the table under test): at
// least one of every two characters that it matches with each other.
//
// Two characters c < d lie in one aligned block of 2^(k+1) code points, c in
// its lower half and d in its upper half, for exactly one k. Within a block
// of eight (k < 3) a backreference finds c in the text of every character:
// one of the seven characters after c matches it. For each larger k, a
// caseless class of the lower halves finds d in the text of the upper
// halves, sixteen blocks to a pattern (the engine tries a class's ranges one
// after another). Both also find characters whose match lies elsewhere (in
// another block of the class, or more than a block away), which do match
// another character too.
std::set<char32_t> engine_cased_chars(const AllChars& all) {
  std::set<char32_t> found;
  const auto find = [&](const Regex& pattern, std::string_view text) {
    for (const Span& m : pattern.find_all(text, Utf8::Trusted)) {
      found.insert(unicode::decode(text, m.start).cp);
    }
  };
  constexpr int kNear = 3;
  find(*Regex::compile("(?is)(.)(?=.{0," + std::to_string((1 << kNear) - 2) + "}?\\1)").value(),
       all.text);
  constexpr std::size_t kBlocksPerPattern = 16;
  for (int k = kNear; (char32_t{1} << k) <= kLast; ++k) {
    const char32_t half = char32_t{1} << k;
    for (char32_t lo = 0; lo + half <= kLast;) {
      std::string lower = "(?i)[";
      std::string upper;
      for (std::size_t b = 0; b < kBlocksPerPattern && lo + half <= kLast; ++b, lo += 2 * half) {
        const auto l = scalars(lo, lo + half - 1);
        const auto u = scalars(lo + half, std::min<char32_t>(kLast, lo + 2 * half - 1));
        if (!l || !u) continue;
        append_escaped(lower, l->first);
        lower += '-';
        append_escaped(lower, l->second);
        upper += all.of(u->first, u->second);
      }
      if (!upper.empty()) find(*Regex::compile(lower + "]").value(), upper);
    }
  }
  return found;
}

TEST(WordChars, AreTheEnginesEverywhere) {
  const AllChars all;
  const auto word =
      Regex::compile("[\\p{Alphabetic}\\p{M}\\p{Nd}\\p{Pc}\\x{200C}\\x{200D}]+").value();
  std::vector<bool> engine(kLast + 1, false);
  for (const Span& run : word->find_all(all.text)) {
    for (std::size_t pos = run.start; pos < run.end; pos += unicode::decode(all.text, pos).len) {
      engine[all.at(pos)] = true;
    }
  }
  const WordChars& chars = WordChars::get();
  int wrong = 0;
  for (char32_t cp = 0; cp <= kLast; ++cp) {
    if (!is_scalar(cp) || chars.is_word(cp) == engine[cp]) continue;
    ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(cp) << " engine says " << engine[cp];
    if (++wrong == 10) break;
  }
}

TEST(CaselessChars, MatchAsTheEngineMatchesEverywhere) {
  const CaselessChars& chars = CaselessChars::get();
  // Every class of characters that fold alike, with more than one member.
  std::map<char32_t, std::vector<char32_t>> classes;
  for (char32_t cp = 0; cp <= kLast; ++cp) {
    if (is_scalar(cp) && chars.fold(cp) != cp) classes[chars.fold(cp)].push_back(cp);
  }
  std::string members_text;
  for (auto& [folded, members] : classes) {
    members.push_back(folded);
    std::sort(members.begin(), members.end());
    for (const char32_t cp : members) unicode::append_utf8(members_text, cp);
    // The scanner takes a class's members from for_each_folding_to.
    std::vector<char32_t> listed = {folded};
    chars.for_each_folding_to(folded, [&](char32_t cp) { listed.push_back(cp); });
    std::sort(listed.begin(), listed.end());
    ASSERT_EQ(listed, members) << "U+" << std::hex << static_cast<unsigned>(folded);
  }
  // Each class's folding, matched caselessly, finds exactly its members...
  for (const auto& [folded, members] : classes) {
    const auto pattern = Regex::compile("(?i)" + escaped(folded)).value();
    std::vector<char32_t> found;
    for (const Span& m : pattern->find_all(members_text)) {
      found.push_back(unicode::decode(members_text, m.start).cp);
    }
    std::sort(found.begin(), found.end());
    ASSERT_EQ(found, members) << "U+" << std::hex << static_cast<unsigned>(folded);
  }
  // ...and no character outside every class matches any of them: a pair the
  // engine joins and ICU does not would show here.
  std::string any = "(?i)[";
  for (const auto& [folded, members] : classes) any += escaped(folded);
  any += "]";
  const AllChars all;
  const auto in_a_class = [&](char32_t cp) {
    EXPECT_TRUE(classes.contains(chars.fold(cp))) << "U+" << std::hex << static_cast<unsigned>(cp);
  };
  for (const Span& m : Regex::compile(any).value()->find_all(all.text)) in_a_class(all.at(m.start));
  // Nor does the engine match any other character with another: a pair the
  // table lacks altogether (neither character in a class) shows only here.
  for (const char32_t cp : engine_cased_chars(all)) in_a_class(cp);
}

}  // namespace
}  // namespace kavro
