// The rewriting for RE2, judged by what the patterns do: a pattern compiled
// for RE2 finds what PCRE2 finds, group by group, or is refused with its
// kind and the construct's byte offset.
#include "util/linear_pattern.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "testing/cased_chars.h"
#include "util/char_classes.h"
#include "util/char_set.h"
#include "util/regex.h"
#include "util/unicode.h"

namespace kavro {
namespace {

using Kind = RegexError::Kind;

RegexOptions options(bool linear) {
  RegexOptions o;
  o.multi_line = true;
  o.linear = linear;
  return o;
}

// Every group of every match, as "start-end" or "-", matches joined by " | ".
std::string dump(const Regex& re, std::string_view text) {
  std::string out;
  for (const Captures& c : re.captures_all(text)) {
    if (!out.empty()) out += " | ";
    for (std::size_t i = 0; i < c.size(); ++i) {
      const std::optional<Span> g = c.group(i);
      if (i > 0) out += ' ';
      out += g ? std::to_string(g->start) + "-" + std::to_string(g->end) : "-";
    }
  }
  return out;
}

TEST(LinearPattern, FindsWhatPcre2Finds) {
  const struct {
    const char* pattern;
    std::vector<std::string> texts;
  } kRows[] = {
      // Unicode \d \w \s and negations, in and out of classes, with and
      // without case-insensitivity (U+0345 folds to a letter but is none).
      {"\\d+|\\w+|\\s+", {"ab_1 \xD9\xA3\xE0\xA5\xA9\t\xE2\x80\x83x\xCD\x85"}},
      {"(?i)\\w+", {"a\xCD\x85\xCE\xB9\xCE\x99"}},
      {"(?i)[^\\W\\d_]+", {"ab1_\xCE\xA3\xCF\x82\xCD\x85 c"}},
      {"[^\\S\\n]+", {"a \t\n\xC2\xA0\n b"}},
      {"(?i)[^a\\W]+", {"AaBb\xCD\x85 cC"}},
      {"[\\D\\s]+", {"12 ab\n3"}},
      {"(?i)[k\\d]+",
       {"kK\xE2\x84\xAA"
        "1x"}},
      {"\\h+|\\v+|\\N+", {"a\t\xE2\x80\xA8\n\x0B b"}},
      {"[\\h\\v]+", {"a\t\xE2\x80\xA8\n\x0B b"}},
      // POSIX classes and Unicode properties, also under (?i).
      {"[[:alpha:]]+|[[:digit:]]+", {"\xC3\xA9t\xC3\xA9 \xD9\xA3x"}},
      {"(?i)[[:upper:]]+", {"aB\xC3\x89\xC3\xA9"}},
      {"[[:^alnum:][:space:]]+", {"a, b! c"}},
      {"(?i)\\p{Lu}+|\\P{L}+", {"aBc12\xCE\x91\xCE\xB1"}},
      {"\\p{Greek}+|\\pN+", {"\xCE\xB1\xCD\x82\xCE\xB2 12"}},
      {"[\\p{^L}]+", {"ab12 c"}},
      // Case-insensitive ranges and literals beyond ASCII.
      {"(?i)[\xC3\xA0-\xC3\xBE]+", {"\xC3\x80\xC3\xA0\xC3\x9E\xC3\xBE\xC3\x97"}},
      {"(?i)stra\xC3\x9F"
       "e",
       {"STRA\xE1\xBA\x9E"
        "E stra\xC3\x9F"
        "e"}},
      {"(?i:\xCF\x83)", {"\xCE\xA3\xCF\x82\xCF\x83"}},
      // Flags hold to the end of their group, across alternatives.
      {"a(?i)b|c", {"aB C c"}},
      {"(a(?i)b)c", {"aBc aBC"}},
      {"(?i:a)(?-i:b)", {"Ab AB"}},
      {"(?i:a)[b]|((?i)c)[d]|(?i)e(?-i)[f]", {"AB Ab cD CD Cd Ef EF"}},
      // Class syntax: a leading ], ranges, escapes, quoting, a literal -.
      {"[]a]+", {"]a]b"}},
      {"[^]a]+", {"]xy"}},
      {"[a-]+|[-z]+", {"a-z"}},
      {"[\\x{41}-\\x{43}\\t]+", {"ABCD\t"}},
      {"[\\Qa-c\\E]+", {"a-cb"}},
      {"[\\Qa\\E-c]+", {"abc-"}},  // a quoted character starts a range
      {"[\\]\\\\]+", {"\\]x"}},
      {"[\\b]", {"a\bb"}},
      {"[\\8\\9]+", {"a89"}},
      {"[[:alpha:]-]+", {"ab-c"}},
      // Named groups in each spelling, quoting, comments, escapes.
      {"(?<a>x)(?'b'y)(?P<c>z)", {"xyz"}},
      {"\\Qa.b*\\E+", {"a.b*** a.b"}},
      {"a(?#comment)b", {"ab"}},
      {"\\x41\\x{42}\\103\\o{104}\\cE\\e\\0", {"ABCD\x05\x1B" + std::string(1, '\0')}},
      // An escape takes no more digits than it may: the next digit is a
      // character of its own, in and out of a class.
      {"\\x41B|\\0123|\\1012|\\o{101}1", {"AB \n3 A2 A1 \xD0\x9B S \xC8\x8A"}},
      {"[\\x41B]+|[\\0123]+|[\\1012]+", {"AB \n3 A2 \xD0\x9B S \xC8\x8A"}},
      // \c makes a lower-case letter upper case first.
      {"\\ca\\cz|[\\cb-\\cd]+", {"\x01\x1A\x02\x03\x04 !:\x22#$"}},
      {"\\N{U+00E9}", {"\xC3\xA9"}},
      // With fewer groups before it, \12 is the octal character LF.
      {"a\\12b", {"a\nb"}},
      // Anchors and the dot in multi-line mode.
      {"^\\w+$", {"ab\ncd\n"}},
      {"\\A.|.\\z", {"ab\ncd"}},
      {"(?s).+", {"a\nb"}},
      // Repetition, laziness, alternation order, empty matches.
      {"(a|ab)(c|bcd)", {"abcd"}},
      {"a{2,3}?|b{2}", {"aaaa bbb"}},
      {"x*", {"axxb"}},
      {"(a+)*b", {"aab"}},
  };
  for (const auto& r : kRows) {
    auto pcre2 = Regex::compile(r.pattern, options(false));
    auto linear = Regex::compile(r.pattern, options(true));
    ASSERT_TRUE(pcre2.ok()) << r.pattern << ": " << pcre2.error().message;
    ASSERT_TRUE(linear.ok()) << r.pattern << ": " << linear.error().message;
    for (const std::string& text : r.texts) {
      EXPECT_TRUE((*linear)->linear_on(text)) << r.pattern << " on " << text;
      EXPECT_EQ(dump(**linear, text), dump(**pcre2, text)) << r.pattern << " on " << text;
    }
  }
}

// One difference the engines keep: a repeated group that can match empty.
// PCRE2 reports the empty iteration it tried last, RE2 the last one that
// took characters (as the finite-automaton engines do). The whole match is
// the same.
TEST(LinearPattern, RepeatedGroupsThatMatchEmptyKeepTheirLastCharacters) {
  const struct {
    const char* pattern;
    const char* text;
    const char* pcre2;
    const char* linear;
  } kRows[] = {
      {"(a*)*b", "aab", "0-3 2-2", "0-3 0-2"},
      {"(a|)+b", "aab", "0-3 2-2", "0-3 1-2"},
      {"(a*)+b", "aab", "0-3 2-2", "0-3 0-2"},
  };
  for (const auto& r : kRows) {
    EXPECT_EQ(dump(*Regex::compile(r.pattern, options(false)).value(), r.text), r.pcre2);
    EXPECT_EQ(dump(*Regex::compile(r.pattern, options(true)).value(), r.text), r.linear);
  }
}

TEST(LinearPattern, RefusesLookAroundAndBackReferences) {
  const struct {
    const char* pattern;
    Kind kind;
    const char* message;
  } kRows[] = {
      {"a(?=b)", Kind::LookAround, "look-around is not supported: (?= at byte 1"},
      {"a(?!b)", Kind::LookAround, "look-around is not supported: (?! at byte 1"},
      {"(?<=a)b", Kind::LookAround, "look-around is not supported: (?<= at byte 0"},
      {"(?<!a)b", Kind::LookAround, "look-around is not supported: (?<! at byte 0"},
      {"(?*a)b", Kind::LookAround, "look-around is not supported: (?* at byte 0"},
      {"x(*pla:a)", Kind::LookAround, "look-around is not supported: (*pla: at byte 1"},
      {"(*negative_lookbehind:a)b", Kind::LookAround,
       "look-around is not supported: (*negative_lookbehind: at byte 0"},
      {"[[:<:]]a", Kind::LookAround, "look-around is not supported: [[:<:]] at byte 0"},
      {"(a)\\1", Kind::BackReference, "back-references are not supported: \\1 at byte 3"},
      {"(a)\\8", Kind::BackReference, "back-references are not supported: \\8 at byte 3"},
      {"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)(l)\\12", Kind::BackReference,
       "back-references are not supported: \\12 at byte 36"},
      // Named groups count: after ten, \10 is a back-reference.
      {"(?<a>a)(?'b'b)(?P<c>c)(?<d>d)(?<e>e)(?<f>f)(?<g>g)(?<h>h)(?<i>i)(?<j>j)\\10",
       Kind::BackReference, "back-references are not supported: \\10 at byte 71"},
      {"(a)\\g1", Kind::BackReference, "back-references are not supported: \\g1 at byte 3"},
      {"(a)\\g{-1}", Kind::BackReference, "back-references are not supported: \\g{-1} at byte 3"},
      {"(?<n>a)\\k<n>", Kind::BackReference, "back-references are not supported: \\k<n> at byte 7"},
      {"(?<n>a)\\k{n}", Kind::BackReference, "back-references are not supported: \\k{n} at byte 7"},
      {"(?<n>a)(?P=n)", Kind::BackReference, "back-references are not supported: (?P=n) at byte 7"},
      // Not look-around: quoted, escaped, in a class.
  };
  for (const auto& r : kRows) {
    const auto rewritten = to_linear_pattern(r.pattern);
    ASSERT_FALSE(rewritten.ok()) << r.pattern;
    EXPECT_EQ(rewritten.error().kind, r.kind) << r.pattern;
    EXPECT_EQ(rewritten.error().message, r.message);
    const auto compiled = Regex::compile(r.pattern, options(true));
    ASSERT_FALSE(compiled.ok()) << r.pattern;
    EXPECT_EQ(compiled.error(), rewritten.error());
  }
  for (const char* look_alike : {"\\Q(?=\\E", "\\(?=a", "[(?=]", "a\\\\1"}) {
    EXPECT_TRUE(Regex::compile(look_alike, options(true)).ok()) << look_alike;
  }
}

// What PCRE2 accepts but RE2 lacks, or cannot run as PCRE2 means it, is
// refused; \C, which RE2 would take, is refused too (it splits characters).
TEST(LinearPattern, RefusesWhatTheLinearEngineLacks) {
  for (const char* pattern :
       {"(?>a)", "a*+", "a++b", "\\Ka", "\\R", "\\X", "a\\Z", "\\Ga", "(?x)a", "(?|(a)|(b))",
        "(a)(?1)", "(?R)?", "(?(1)a|b)", "(*ANY)a", "\\C", "a{1001}", "(?J)(?<a>x)"}) {
    const auto compiled = Regex::compile(pattern, options(true));
    ASSERT_FALSE(compiled.ok()) << pattern;
    EXPECT_EQ(compiled.error().kind, Kind::Syntax) << pattern;
  }
}

// \b and \B keep their Unicode meaning: RE2 runs them over a text whose
// word characters are all ASCII, PCRE2 over any other.
TEST(LinearPattern, WordBoundariesRunOnPcre2) {
  const struct {
    const char* pattern;
    bool word_boundary;
  } kRows[] = {{"\\bx", true},   {"x\\B", true},       {"[\\b]", false},
               {"\\\\b", false}, {"\\Q\\b\\E", false}, {"(?<b>x)", false}};
  for (const auto& r : kRows) {
    const auto rewritten = to_linear_pattern(r.pattern);
    ASSERT_TRUE(rewritten.ok()) << r.pattern;
    EXPECT_EQ(rewritten->word_boundary, r.word_boundary) << r.pattern;
    const auto compiled = Regex::compile(r.pattern, options(true));
    ASSERT_TRUE(compiled.ok()) << r.pattern;
    EXPECT_TRUE((*compiled)->linear_on("x \xE2\x80\x9Cx\xE2\x80\x9D \xC2\xA7 1\xC2\xB0"))
        << r.pattern;
    EXPECT_EQ((*compiled)->linear_on("x \xCE\xB1"), !r.word_boundary) << r.pattern;
  }
  // A Greek word is bounded as PCRE2 bounds it, not as RE2's ASCII \b.
  const auto greek = Regex::compile("\\b\xCE\xB1\\b", options(true));
  ASSERT_TRUE(greek.ok());
  EXPECT_EQ((*greek)->find_all("\xCE\xB2\xCE\xB1 \xCE\xB1"), (std::vector<Span>{{5, 7}}));
  // With \b, what RE2 lacks is refused all the same.
  EXPECT_FALSE(Regex::compile("\\b(?>a)", options(true)).ok());
}

// PCRE2's copy is the pattern as written, but for the classes with
// [:graph:] or [:print:], which its JIT reads otherwise than its
// interpreter: those are spelled out where they stand, the rest stays.
TEST(LinearPattern, Pcre2CopySpellsOutOnlyTheClassesTheJitGetsWrong) {
  const std::string print_or_space =
      (char_classes::posix("print").value() | char_classes::space()).to_class();
  const std::string graph = char_classes::posix("graph")->to_class();
  const struct {
    std::string pattern;
    std::string backtracking;
  } kRows[] = {
      {"^(?:\\w+ ){0,20}x\\b[^\\d\\s]\\p{Lu}[[:alpha:]_]", ""},
      {"a[[:print:]\\s]{2}b", "a" + print_or_space + "{2}b"},
      {"(?i)[[:graph:]]\\b(?-i)[[:graph:]]",
       "(?i)(?-i:" + graph + ")\\b(?-i)" + graph},
      {"\\Q[[:print:]]\\E(?#[[:graph:]])[\\]]", ""},
  };
  for (const auto& r : kRows) {
    const auto rewritten = to_linear_pattern(r.pattern);
    ASSERT_TRUE(rewritten.ok()) << r.pattern;
    EXPECT_EQ(rewritten->backtracking, r.backtracking.empty() ? r.pattern : r.backtracking)
        << r.pattern;
  }
}

// Characters with a case, outside a class, under (?i): RE2 folds them with
// its own tables, which must pair what PCRE2's pair.
TEST(LinearPattern, CaselessLiteralsMatchPcre2) {
  const CharSet cased = test_support::cased_chars();
  const std::string text = test_support::text_of(cased);
  for (const auto& [first, last] : cased.ranges()) {
    for (char32_t cp = first; cp <= last; ++cp) {
      char pattern[32];
      std::snprintf(pattern, sizeof pattern, "(?i)\\x{%X}", static_cast<unsigned>(cp));
      auto pcre2 = Regex::compile(pattern, options(false));
      auto linear = Regex::compile(pattern, options(true));
      ASSERT_TRUE(pcre2.ok() && linear.ok()) << pattern;
      ASSERT_EQ((*linear)->find_all(text, Utf8::Trusted), (*pcre2)->find_all(text, Utf8::Trusted))
          << pattern;
    }
  }
}

}  // namespace
}  // namespace kavro
