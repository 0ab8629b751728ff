// Number: a JSON number as read, and the text a floating point number is
// written as. A literal with a fraction or an exponent, negative zero and an
// integer beyond 64 bits are floating point; every other literal is an
// integer. The reader (reader.h) checks the syntax; this file converts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kavro::json {

struct Number {
  enum class Kind : std::uint8_t { Unsigned, Signed, Float };
  Kind kind = Kind::Unsigned;
  std::uint64_t u = 0;  // Kind::Unsigned
  std::int64_t i = 0;   // Kind::Signed, always below zero
  double f = 0;         // Kind::Float

  friend bool operator==(const Number&, const Number&) = default;
};

// Converts a literal of valid JSON number syntax. Empty when a floating
// point literal is too large for a double; one too small reads as zero.
std::optional<Number> number_from_literal(std::string_view literal);

// The shortest text that reads back as `value`, always with a fraction or
// an exponent: "1.0", "0.1", "1e300", "1.5e-7", "-0.0" (non-finite values:
// "NaN", "inf", "-inf").
std::string format_float(double value);

// The words naming the number in invalid-type and invalid-value messages.
std::string describe(const Number& number);

}  // namespace kavro::json
