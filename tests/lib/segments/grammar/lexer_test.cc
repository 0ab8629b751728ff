/*
 * Tests Lexer, which yields number and punctuation tokens with byte offsets and stops for good at
 * the first input it cannot take. It also tests the helpers punct_class_of, at_boundary and
 * measurement_follows. The lex helper renders a whole token stream as one string, so each row
 * checks digit limits, verse letters, f/ff suffixes, what may follow a number, measurement units,
 * blank lines and Roman numerals at once.
 */
#include "segments/grammar/lexer.h"

#include <gtest/gtest.h>

#include <string>

#include "util/unicode.h"

namespace kavro {
namespace {

// Every token of the text, space-separated: a number as its value (r before a
// Roman one, f or ff after a suffix), a separator as its symbol, each with
// its [start,end) offsets.
std::string lex(std::string_view text) {
  Lexer lexer(text);
  std::string out;
  // next returns nullopt at the end or at the first input it rejects, which ends the loop.
  while (const auto token = lexer.next()) {
    if (!out.empty()) out += ' ';
    std::size_t start = 0;
    std::size_t end = 0;
    if (const auto* n = std::get_if<NumberToken>(&*token)) {
      if (n->is_roman) out += 'r';
      out += std::to_string(n->value);
      if (n->following == Following::Next) out += "f";
      if (n->following == Following::Rest) out += "ff";
      start = n->start;
      end = n->end;
    } else {
      const auto& p = std::get<PunctToken>(*token);
      unicode::append_utf8(out, p.symbol);
      start = p.start;
      end = p.end;
    }
    out.append("[")
        .append(std::to_string(start))
        .append(",")
        .append(std::to_string(end))
        .append(")");
  }
  // The end of the stream is final.
  EXPECT_EQ(lexer.next(), std::nullopt) << text;
  return out;
}

TEST(Lexer, Tokens) {
  const struct {
    std::string_view text;
    const char* want;
  } kRows[] = {
      {"", ""},
      {"   ", ""},
      {"3:16", "3[0,1) :[1,2) 16[2,4)"},
      {"3 \u2013 5", "3[0,1) \u2013[2,5) 5[6,7)"},
      {"3:16-18; 4:1", "3[0,1) :[1,2) 16[2,4) -[4,5) 18[5,7) ;[7,8) 4[9,10) :[10,11) 1[11,12)"},
      {"1\u2012 2\u2014 3\u2212 4\u2E3A",
       "1[0,1) \u2012[1,4) 2[5,6) \u2014[6,9) 3[10,11) "
       "\u2212[11,14) 4[15,16) \u2E3A[16,19)"},
      // Digits: at most three, values saturate at 255.
      {"1234", ""},
      {"12 1234", "12[0,2)"},
      {"999", "255[0,3)"},
      {"256", "255[0,3)"},
      {"255", "255[0,3)"},
      {"000", "0[0,3)"},
      {"007", "7[0,3)"},
      // Verse letters.
      {"16b", "16[0,3)"},
      {"16d, 2a", "16[0,3) ,[3,4) 2[5,7)"},
      {"16e", ""},
      {"16B", ""},
      {"16bc", ""},
      {"16b2", ""},
      {"16b ff", "16[0,3)"},
      // Suffixes.
      {"16f", "16f[0,3)"},
      {"16 ff.", "16ff[0,5) .[5,6)"},
      {"16   f", "16f[0,6)"},
      {"16fff", ""},
      {"16 fa", "16[0,2)"},
      {"16 F", "16[0,2)"},
      {"16\tf", "16[0,2)"},
      {"16ff-18", "16ff[0,4) -[4,5) 18[5,7)"},
      // Boundaries after a number.
      {"16th", ""},
      {"3x", ""},
      {"12F", ""},
      {"3\u00E9", ""},
      {"3\u00B2", ""},
      {"3\u0663", ""},
      {"3!", "3[0,1)"},
      // Measurements end the stream before the number.
      {"5%", ""},
      {"5 %", ""},
      {"5\u00A0\u00B0", ""},
      {"5\u202F\u2030", ""},
      {"3 \u20AC", ""},
      {"20 \u2103", ""},
      {"1 \u00A2 2 \u00A3 3 \u00A5 4 \u2031 5 \u2032 6 \u2033 7 \u2109", ""},
      {"3:16, 5 %", "3[0,1) :[1,2) 16[2,4) ,[4,5)"},
      {"5 f %", ""},
      {"5b %", ""},
      {"5\t%", "5[0,1)"},
      {"5 kg", "5[0,1)"},
      // White space and blank lines.
      {"3:16\n4", "3[0,1) :[1,2) 16[2,4) 4[5,6)"},
      {"3:16\n\n4", "3[0,1) :[1,2) 16[2,4)"},
      {"3:16\n \t\n4", "3[0,1) :[1,2) 16[2,4)"},
      {"3:16\r\n\r\n4", "3[0,1) :[1,2) 16[2,4)"},
      {"3:16\r\r4", "3[0,1) :[1,2) 16[2,4) 4[6,7)"},
      {"\u3000 3", "3[4,5)"},
      // Roman numerals.
      {"iv", "r4[0,2)"},
      {"IV", "r4[0,2)"},
      {"iii, 15", "r3[0,3) ,[3,4) 15[5,7)"},
      {"I", "r1[0,1)"},
      {"cclv", "r255[0,4)"},
      {"CCXXXVIII", "r238[0,9)"},
      {"x.", "r10[0,1) .[1,2)"},
      {"Iv", ""},
      {"xI", ""},
      {"iiii", ""},
      {"vx", ""},
      {"Ivan", ""},
      {"Lk", ""},
      {"cclvi", ""},
      {"xxxxxxxxxx", ""},
      {"iv ff", "r4[0,2)"},
      {"iv%", "r4[0,2)"},
      // Anything else ends the stream.
      {"(3", ""},
      {"!", ""},
      {"a", ""},
      {"3 (4", "3[0,1)"},
      {"\xFF"
       "3",
       ""},
      {"3\xFF", "3[0,1)"},
      {"3:\xE2\x80", "3[0,1) :[1,2)"},
  };
  for (const auto& r : kRows) EXPECT_EQ(lex(r.text), r.want) << r.text;
}

// pos is the end of the last token returned. A failed next leaves it unchanged, here at 1 after
// "3".
TEST(Lexer, PositionMovesOnlyWithTokens) {
  Lexer lexer("3 \n\n4");
  ASSERT_TRUE(lexer.next());
  EXPECT_EQ(lexer.pos(), 1u);
  EXPECT_EQ(lexer.next(), std::nullopt);
  EXPECT_EQ(lexer.pos(), 1u);
}

// Only these dashes count as Range; the neighbouring code points and '/' have no class.
TEST(Lexer, PunctClasses) {
  const struct {
    char32_t cp;
    std::optional<PunctClass> want;
  } kRows[] = {
      {U',', PunctClass::ListSeparator},
      {U';', PunctClass::ListSeparator},
      {U':', PunctClass::ChapterVerse},
      {U'.', PunctClass::ChapterVerse},
      {U'-', PunctClass::Range},
      {U'\u2012', PunctClass::Range},
      {U'\u2013', PunctClass::Range},
      {U'\u2014', PunctClass::Range},
      {U'\u2212', PunctClass::Range},
      {U'\u2E3A', PunctClass::Range},
      {U'\u2010', std::nullopt},
      {U'\u2015', std::nullopt},
      {U'/', std::nullopt},
      {U'3', std::nullopt},
  };
  for (const auto& r : kRows)
    EXPECT_EQ(punct_class_of(r.cp), r.want) << std::hex << static_cast<std::uint32_t>(r.cp);
}

// True at the end of input, before a space, punctuation, a symbol or an invalid byte. False before
// any letter or numeric character of any script.
TEST(Lexer, AtBoundary) {
  const struct {
    std::string_view text;
    bool want;
  } kRows[] = {
      {"", true},        {" x", true},      {".", true},       {"%", true},
      {"\u2013", true},  {"\xFF", true},    {"a", false},      {"Z1", false},
      {"7", false},      {"\u00E9", false}, {"\u00DF", false}, {"\u0663", false},
      {"\u00B2", false}, {"\u00BD", false}, {"\u2167", false}, {"\u4E00", false},
  };
  for (const auto& r : kRows) EXPECT_EQ(at_boundary(r.text), r.want) << r.text;
}

// Only spaces and the two listed non-ASCII spaces may come before the sign. A tab, the other space
// and a digit all give false.
TEST(Lexer, MeasurementFollows) {
  const struct {
    std::string_view text;
    bool want;
  } kRows[] = {
      {"%", true},        {"  \u00A0\u202F%", true},
      {"\u00B0C", true},  {"\u20AC", true},
      {"", false},        {"   ", false},
      {"\t%", false},     {"kg", false},
      {"\u2009%", false}, {"\xFF", false},
      {"1%", false},
  };
  for (const auto& r : kRows) EXPECT_EQ(measurement_follows(r.text), r.want) << r.text;
}

}  // namespace
}  // namespace kavro
