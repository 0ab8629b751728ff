/*
 * Tests number_from_literal, which classifies a JSON number literal as an unsigned, signed or
 * floating value. It also checks format_float's text for doubles and describe's wording for error
 * messages.
 */
#include "util/json/number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace kavro::json {
namespace {

// Integers that fit a u64 stay Unsigned, and negative ones that fit an i64 become Signed. Anything
// else is read as a double: "-0", a fraction, an exponent, or an integer one past either limit.
// Underflow gives a zero with the literal's sign.
TEST(Number, KindsOfLiterals) {
  using K = Number::Kind;
  const struct {
    const char* literal;
    Number want;
  } kRows[] = {
      {"0", {K::Unsigned, 0, 0, 0}},
      {"255", {K::Unsigned, 255, 0, 0}},
      {"18446744073709551615", {K::Unsigned, 18446744073709551615ull, 0, 0}},
      {"-1", {K::Signed, 0, -1, 0}},
      {"-9223372036854775808", {K::Signed, 0, std::numeric_limits<std::int64_t>::min(), 0}},
      {"-0", {K::Float, 0, 0, -0.0}},
      {"1.0", {K::Float, 0, 0, 1.0}},
      {"1e2", {K::Float, 0, 0, 100.0}},
      {"1E-2", {K::Float, 0, 0, 0.01}},
      {"0.5", {K::Float, 0, 0, 0.5}},
      {"18446744073709551616", {K::Float, 0, 0, 18446744073709551616.0}},
      {"-9223372036854775809", {K::Float, 0, 0, -9223372036854775809.0}},
      {"1e-400", {K::Float, 0, 0, 0.0}},
      {"-1e-400", {K::Float, 0, 0, -0.0}},
      {"123456789e-400", {K::Float, 0, 0, 0.0}},
  };
  for (const auto& r : kRows) {
    const auto n = number_from_literal(r.literal);
    ASSERT_TRUE(n.has_value()) << r.literal;
    EXPECT_EQ(*n, r.want) << r.literal;
    // Zero and negative zero compare equal, so only signbit tells whether the sign of "-0" or
    // "-1e-400" survived.
    if (r.want.kind == K::Float) {
      EXPECT_EQ(std::signbit(n->f), std::signbit(r.want.f)) << r.literal;
    }
  }
}

TEST(Number, TooLargeForADouble) {
  // A literal whose magnitude exceeds the largest double is refused rather than read as infinity,
  // whether its exponent or its digits get it there.
  for (const char* literal : {"1e309", "-1e400", "1e99999999999999999999", "0.1e310"}) {
    EXPECT_FALSE(number_from_literal(literal).has_value()) << literal;
  }
  // Ten thousand nines is about 1e10000, also too large.
  EXPECT_FALSE(number_from_literal(std::string(10'000, '9')).has_value());
  // Ten thousand digits after the point: the value still reads.
  const auto tiny = number_from_literal("0." + std::string(10'000, '0') + "1");
  ASSERT_TRUE(tiny.has_value());
  EXPECT_EQ(tiny->f, 0.0);
  const auto long_pi =
      number_from_literal("3.14159265358979323846264338327950288" + std::string(5'000, '1'));
  ASSERT_TRUE(long_pi.has_value());
  // Digits past double precision change nothing: the long literal rounds to the same double as pi.
  EXPECT_EQ(long_pi->f, 3.141592653589793);
}

TEST(Number, FloatText) {
  const struct {
    double value;
    const char* text;
  } kRows[] = {
      {1.0, "1.0"},
      {0.1, "0.1"},
      {-2.5, "-2.5"},
      {123.456, "123.456"},
      {100.0, "100.0"},
      {1e15, "1000000000000000.0"},
      {1e16, "1e16"},
      {1.2345678901234568e17, "1.2345678901234568e17"},
      {1e300, "1e300"},
      {0.0001, "0.0001"},
      {0.00001, "0.00001"},
      {1e-6, "1e-6"},
      {1.5e-7, "1.5e-7"},
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e308"},
      {18446744073709551616.0, "1.8446744073709552e19"},
      {0.0, "0.0"},
      {-0.0, "-0.0"},
  };
  // Whole numbers get ".0". The exponent form takes over from 1e16 upward and below 1e-5, as the
  // 1e15 and 0.00001 rows against the 1e16 and 1e-6 rows show.
  for (const auto& r : kRows) EXPECT_EQ(format_float(r.value), r.text) << r.text;
  EXPECT_EQ(format_float(std::numeric_limits<double>::infinity()), "inf");
}

TEST(Number, Describe) {
  EXPECT_EQ(describe(Number{Number::Kind::Unsigned, 300, 0, 0}), "integer `300`");
  EXPECT_EQ(describe(Number{Number::Kind::Signed, 0, -1, 0}), "integer `-1`");
  EXPECT_EQ(describe(Number{Number::Kind::Float, 0, 0, 1.0}), "floating point `1.0`");
}

}  // namespace
}  // namespace kavro::json
