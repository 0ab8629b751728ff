// Conversion of JSON number literals and the shortest text of a double.
#include "util/json/number.h"

#include <charconv>  // std::from_chars, std::to_chars
#include <cmath>     // std::isfinite, std::signbit
#include <limits>

#include "util/json/json_error.h"

namespace kavro::json {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The decimal exponent of the first significant digit of a literal whose
// conversion left the range of a double: below zero for an underflow.
// Saturates, so an exponent of a thousand digits cannot overflow.
long long magnitude(std::string_view literal) {
  std::size_t pos = literal[0] == '-' ? 1 : 0;
  long long int_digits = 0;
  long long first = std::numeric_limits<long long>::min();  // position of the first non-zero digit
  long long position = 0;
  for (; pos < literal.size() && is_digit(literal[pos]); ++pos, ++int_digits) {
    if (literal[pos] != '0' && first == std::numeric_limits<long long>::min()) first = position;
    ++position;
  }
  if (pos < literal.size() && literal[pos] == '.') {
    for (++pos; pos < literal.size() && is_digit(literal[pos]); ++pos) {
      if (literal[pos] != '0' && first == std::numeric_limits<long long>::min()) first = position;
      ++position;
    }
  }
  long long exponent = 0;
  if (pos < literal.size() && (literal[pos] == 'e' || literal[pos] == 'E')) {
    ++pos;
    bool negative = false;
    if (literal[pos] == '+' || literal[pos] == '-') negative = literal[pos++] == '-';
    for (; pos < literal.size(); ++pos) {
      if (exponent < 1'000'000'000) exponent = exponent * 10 + (literal[pos] - '0');
    }
    if (negative) exponent = -exponent;
  }
  // Zero significand: no significant digit at all.
  if (first == std::numeric_limits<long long>::min()) return -1;
  return int_digits - first - 1 + exponent;
}

}  // namespace

std::optional<Number> number_from_literal(std::string_view literal) {
  const bool negative = literal[0] == '-';
  const std::string_view digits = literal.substr(negative ? 1 : 0);
  if (digits.find_first_of(".eE") == std::string_view::npos) {
    std::uint64_t magnitude_value = 0;
    bool fits = true;
    for (char c : digits) {
      const auto d = static_cast<std::uint64_t>(c - '0');
      if (magnitude_value > (std::numeric_limits<std::uint64_t>::max() - d) / 10) {
        fits = false;
        break;
      }
      magnitude_value = magnitude_value * 10 + d;
    }
    if (fits && !negative) return Number{Number::Kind::Unsigned, magnitude_value, 0, 0};
    // -0 is a floating point number; -2^63 is the smallest integer.
    constexpr std::uint64_t kMinMagnitude = std::uint64_t{1} << 63;
    if (fits && magnitude_value != 0 && magnitude_value <= kMinMagnitude) {
      const auto value = magnitude_value == kMinMagnitude
                             ? std::numeric_limits<std::int64_t>::min()
                             : -static_cast<std::int64_t>(magnitude_value);
      return Number{Number::Kind::Signed, 0, value, 0};
    }
  }
  double value = 0;
  const auto [end, ec] = std::from_chars(literal.data(), literal.data() + literal.size(), value);
  if (ec == std::errc::result_out_of_range) {
    if (magnitude(literal) >= 0) return std::nullopt;
    value = negative ? -0.0 : 0.0;
  }
  return Number{Number::Kind::Float, 0, 0, value};
}

std::string format_float(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  if (value == 0) return std::signbit(value) ? "-0.0" : "0.0";
  // The shortest round-trip digits, then laid out by the decimal exponent:
  // plain up to sixteen integer digits or four leading zeros, else d.ddde±x.
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  const std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
  std::string out;
  std::size_t pos = 0;
  if (sci[0] == '-') {
    out.push_back('-');
    pos = 1;
  }
  const std::size_t e = sci.find('e');
  std::string digits;
  for (std::size_t i = pos; i < e; ++i) {
    if (sci[i] != '.') digits.push_back(sci[i]);
  }
  int exp10 = 0;
  std::from_chars(sci.data() + e + (sci[e + 1] == '+' ? 2 : 1), sci.data() + sci.size(), exp10);
  const int length = static_cast<int>(digits.size());
  const int kk = exp10 + 1;  // value = 0.digits * 10^kk
  if (length <= kk && kk <= 16) {
    out += digits;
    out.append(static_cast<std::size_t>(kk - length), '0');
    out += ".0";
  } else if (0 < kk && kk <= 16) {
    out.append(digits, 0, static_cast<std::size_t>(kk));
    out.push_back('.');
    out.append(digits, static_cast<std::size_t>(kk));
  } else if (-5 < kk && kk <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-kk), '0');
    out += digits;
  } else {
    out.push_back(digits[0]);
    if (length > 1) {
      out.push_back('.');
      out.append(digits, 1);
    }
    out.push_back('e');
    out += std::to_string(kk - 1);
  }
  return out;
}

std::string describe(const Number& number) {
  switch (number.kind) {
    case Number::Kind::Unsigned:
      return unexpected::integer(number.u);
    case Number::Kind::Signed:
      return unexpected::integer(number.i);
    case Number::Kind::Float:
      break;
  }
  return unexpected::floating(number.f);
}

}  // namespace kavro::json
