/*
 * Tests roman::parse, which reads a whole string as a Roman numeral using I, V, X, L and C in
 * either case. It returns the value only for well-formed numerals from 1 to 255 and nullopt
 * otherwise, for example "CCC" (300), "CCLVI" (256), repeats like "IIII" and any trailing
 * character.
 */
#include "segments/grammar/roman.h"

#include <gtest/gtest.h>

namespace kavro {
namespace {

TEST(Roman, Parse) {
  const struct {
    const char* text;
    int want;  // 0: none
  } kRows[] =
      {
          {"I", 1},     {"iv", 4},    {"IV", 4},     {"iii", 3},      {"IX", 9},
          {"XC", 90},   {"XLIX", 49}, {"CCLV", 255}, {"cclv", 255},   {"CCXXXVIII", 238},
          {"CiV", 104},  // mixed case is the lexer's concern
          {"", 0},      {"IIII", 0},  {"VX", 0},     {"XCX", 0},      {"LL", 0},
          {"VV", 0},    {"IL", 0},    {"CCLVI", 0},  {"CCC", 0},      {"D", 0},
          {"M", 0},     {"IVI", 0},   {"X ", 0},     {"\xC3\xA9", 0},
      };
  for (const auto& r : kRows) {
    const auto got = roman::parse(r.text);
    EXPECT_EQ(got.value_or(0), r.want) << r.text;
  }
}

// Each input is 1<<20, or 1,048,576, characters and must be rejected.
TEST(Roman, LongRunsEndQuickly) {
  EXPECT_EQ(roman::parse(std::string(1 << 20, 'I')), std::nullopt);
  EXPECT_EQ(roman::parse(std::string(1 << 20, 'c')), std::nullopt);
  EXPECT_EQ(roman::parse("V" + std::string(1 << 20, 'I')), std::nullopt);
}

}  // namespace
}  // namespace kavro
