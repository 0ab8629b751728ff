// Every named class, checked at every code point against what PCRE2 (UTF
// and UCP mode) matches with it, so that the linear engine, which is given
// these sets, matches exactly what PCRE2 would.
#include "util/char_classes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "testing/cased_chars.h"
#include "util/regex.h"
#include "util/unicode.h"

namespace kavro {
namespace {

// Every scalar value in order, as UTF-8.
const std::string& all_chars() {
  static const std::string text = test_support::text_of(CharSet::of(0, 0x10FFFF));
  return text;
}

// The characters of `text` that PCRE2 matches with `item`, a pattern that
// matches one character. `text` holds the characters of `held` in
// ascending order, or every character.
CharSet pcre2_set(const std::string& item, const std::string& text = all_chars(),
                  const CharSet* held = nullptr) {
  auto re = Regex::compile("(?:" + item + ")+");
  EXPECT_TRUE(re.ok()) << item;
  if (!re.ok()) return {};
  std::vector<CharSet::Range> runs;
  for (const Span& run : (*re)->find_all(text, Utf8::Trusted)) {
    runs.emplace_back(unicode::decode(text, run.start).cp,
                      unicode::decode_before(text, run.end).cp);
  }
  const CharSet matched(std::move(runs));
  if (!held) return matched;
  // A run of `text` skips the characters it does not hold.
  return (matched.complement() | held->complement()).complement();
}

// The characters in one set and not the other, a few ranges each; empty
// when the sets are equal.
std::string difference(const CharSet& got, const CharSet& want) {
  const auto minus = [](const CharSet& a, const CharSet& b) {
    return (a.complement() | b).complement();
  };
  std::string out;
  for (const auto& [label, set] :
       {std::pair{"extra", minus(got, want)}, std::pair{"missing", minus(want, got)}}) {
    if (set.empty()) continue;
    out += std::string(label) + ":";
    std::size_t shown = 0;
    for (const auto& [first, last] : set.ranges()) {
      if (++shown > 5) {
        out += " ...";
        break;
      }
      char buf[32];
      std::snprintf(buf, sizeof buf, " %X-%X", static_cast<unsigned>(first),
                    static_cast<unsigned>(last));
      out += buf;
    }
    out += "; ";
  }
  return out;
}

TEST(CharClasses, EscapesMatchPcre2AtEveryCodePoint) {
  const struct {
    const char* escape;
    const CharSet& set;
  } kRows[] = {
      {"\\d", char_classes::digit()},          {"\\w", char_classes::word()},
      {"\\s", char_classes::space()},          {"\\h", char_classes::horizontal_space()},
      {"\\v", char_classes::vertical_space()},
  };
  for (const auto& r : kRows) {
    EXPECT_EQ(difference(r.set, pcre2_set(r.escape)), "") << r.escape;
    std::string upper = r.escape;
    upper[1] = static_cast<char>(upper[1] - 'a' + 'A');
    EXPECT_EQ(difference(r.set.complement(), pcre2_set(upper)), "") << upper;
  }
}

TEST(CharClasses, PosixClassesMatchPcre2AtEveryCodePoint) {
  for (const char* name : {"alnum", "alpha", "ascii", "blank", "cntrl", "digit", "graph", "lower",
                           "print", "punct", "space", "upper", "word", "xdigit"}) {
    const std::optional<CharSet> set = char_classes::posix(name);
    ASSERT_TRUE(set) << name;
    EXPECT_EQ(difference(*set, pcre2_set(std::string("[[:") + name + ":]]")), "") << name;
    EXPECT_EQ(difference(set->complement(), pcre2_set(std::string("[[:^") + name + ":]]")), "")
        << name;
  }
  EXPECT_FALSE(char_classes::posix("Alpha"));
  EXPECT_FALSE(char_classes::posix("letter"));
}

TEST(CharClasses, PropertiesMatchPcre2AtEveryCodePoint) {
  // General categories (Cn holds every character PCRE2's data do not
  // know), scripts alone (their Script_Extensions) and with a type, PCRE2's
  // own properties, binary properties and bidi classes (which unassigned
  // characters have by their block), spelt loosely.
  for (const char* name : {"L",
                           "Lu",
                           "ll",
                           "L&",
                           "LC",
                           "Nd",
                           "N",
                           "Cn",
                           "C",
                           "Zs",
                           "Greek",
                           "Latin",
                           "Arabic",
                           "Han",
                           "sc:Greek",
                           "scx=Greek",
                           "Script=Latin",
                           "Any",
                           "Xan",
                           "Xps",
                           "Xsp",
                           "Xwd",
                           "Xuc",
                           "White_Space",
                           "bidi_class:ON",
                           "BC=EN",
                           "Unknown",
                           " Lu",
                           "Old_Italic"}) {
    const std::optional<CharSet> set = char_classes::property(name);
    ASSERT_TRUE(set) << name;
    EXPECT_EQ(difference(*set, pcre2_set(std::string("\\p{") + name + "}")), "") << name;
  }
  // Values that Unicode 15 changed for characters PCRE2's data know are
  // read as ICU's data have them: these became Alphabetic, and the
  // unassigned characters of U+10EC0..U+10EFF, a new Arabic block, took its
  // bidi class. The characters Unicode 15 assigned there are read as
  // unassigned ones outside any block (bidi class L).
  const struct {
    const char* name;
    const char* difference;
  } kChanged[] = {
      {"Alphabetic", "extra: C04-C04 F82-F83 11080-11081; "},
      {"bc:AL", "extra: 10EC0-10EFC; "},
      {"bc:R", "missing: 10EC0-10EFF; "},
      {"bc:L", "extra: 10EFD-10EFF; "},
  };
  for (const auto& r : kChanged) {
    EXPECT_EQ(
        difference(*char_classes::property(r.name), pcre2_set(std::string("\\p{") + r.name + "}")),
        r.difference)
        << r.name;
  }
  for (const char* unknown : {"Letter", "Foo", "sc:Foo", "x:Greek", "L]"}) {
    EXPECT_FALSE(char_classes::property(unknown)) << unknown;
  }
}

// What caseless matching adds to a class's characters: each cased
// character alone, against every cased character; and whole ranges,
// against every character.
TEST(CharClasses, CaselessMatchesPcre2) {
  const CharSet cased_set = test_support::cased_chars();
  const std::string cased = test_support::text_of(cased_set);
  for (const auto& [first, last] : cased_set.ranges()) {
    for (char32_t cp = first; cp <= last; ++cp) {
      char item[32];
      std::snprintf(item, sizeof item, "(?i)[\\x{%X}]", static_cast<unsigned>(cp));
      ASSERT_EQ(difference(char_classes::caseless(CharSet::of(cp, cp)),
                           pcre2_set(item, cased, &cased_set)),
                "")
          << item;
    }
  }
  for (const auto& [pattern, first, last] :
       {std::tuple{"(?i)[a-z]", U'a', U'z'},
        std::tuple{"(?i)[\\x{100}-\\x{17F}]", U'\u0100', U'\u017F'},
        std::tuple{"(?i)[\\x{370}-\\x{3FF}]", U'\u0370', U'\u03FF'},
        std::tuple{"(?i)[\\x{0}-\\x{10FFFF}]", char32_t{0}, char32_t{0x10FFFF}}}) {
    EXPECT_EQ(difference(char_classes::caseless(CharSet::of(first, last)), pcre2_set(pattern)), "")
        << pattern;
  }
}

}  // namespace
}  // namespace kavro
