// CaselessChars and WordChars against the regex engine itself, over every code point: the
// word characters of the Unicode boundary, and which characters match which
// under caseless matching.
#include "data/pattern_chars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "util/regex.h"
#include "util/unicode.h"

namespace kavro {
namespace {

constexpr char32_t kLast = 0x10FFFF;

bool is_scalar(char32_t cp) { return cp < 0xD800 || cp > 0xDFFF; }

// Every scalar value in order, and where each starts in the text.
struct AllChars {
  std::string text;
  std::vector<std::size_t> starts;
  AllChars() {
    for (char32_t cp = 0; cp <= kLast; ++cp) {
      if (!is_scalar(cp)) continue;
      starts.push_back(text.size());
      unicode::append_utf8(text, cp);
    }
  }
  char32_t at(std::size_t byte) const {
    return unicode::decode(text, byte).cp;
  }
};

std::string escaped(char32_t cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "\\x{%X}", static_cast<unsigned>(cp));
  return buf;
}

TEST(WordChars, AreTheEnginesEverywhere) {
  const AllChars all;
  const auto word = Regex::compile("[\\p{Alphabetic}\\p{M}\\p{Nd}\\p{Pc}\\x{200C}\\x{200D}]+").value();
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
    if (is_scalar(cp) && chars.fold(cp) != cp) classes[chars.fold(cp)];
  }
  std::string members_text;
  for (auto& [folded, members] : classes) {
    members.push_back(folded);
    chars.for_each_folding_to(folded, [&](char32_t cp) { members.push_back(cp); });
    std::sort(members.begin(), members.end());
    for (const char32_t cp : members) unicode::append_utf8(members_text, cp);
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
  for (const Span& m : Regex::compile(any).value()->find_all(all.text)) {
    const char32_t cp = all.at(m.start);
    EXPECT_TRUE(classes.contains(chars.fold(cp))) << "U+" << std::hex << static_cast<unsigned>(cp);
  }
}

}  // namespace
}  // namespace kavro
