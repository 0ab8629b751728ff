// The text of JsonError and every message template of the JSON layer.
#include "util/json/json_error.h"

#include <initializer_list>

#include "error.h"  // quote_debug
#include "util/json/number.h"

namespace kavro::json {
namespace {

// The parts joined into one string, sized once. The messages are built by
// appending to one string rather than with operator+ chains, whose
// temporaries GCC's -O3 flow analysis misreads as overlapping copies.
std::string concat(std::initializer_list<std::string_view> parts) {
  std::size_t size = 0;
  // Summing the lengths first lets out reserve the exact size, so the appends never reallocate.
  for (std::string_view part : parts) size += part.size();
  std::string out;
  out.reserve(size);
  for (std::string_view part : parts) out.append(part);
  return out;
}

}  // namespace

std::string JsonError::text() const {
  // A line of 0 means the error has no position, so the message stands alone.
  if (line_ == 0) return message_;
  return concat(
      {message_, " at line ", std::to_string(line_), " column ", std::to_string(column_)});
}

namespace unexpected {

// Each of these names a value's kind and its text. For example, integer(42) gives "integer `42`",
// and string gives "string " followed by quote_debug's quoting.
std::string boolean(bool value) { return value ? "boolean `true`" : "boolean `false`"; }
std::string integer(std::uint64_t value) {
  return concat({"integer `", std::to_string(value), "`"});
}
std::string integer(std::int64_t value) {
  return concat({"integer `", std::to_string(value), "`"});
}
std::string floating(double value) {
  // format_float from number.h writes the double.
  return concat({"floating point `", format_float(value), "`"});
}
std::string string(std::string_view value) { return concat({"string ", quote_debug(value)}); }

}  // namespace unexpected

namespace message {

std::string invalid_type(std::string_view unexpected, std::string_view expected) {
  return concat({"invalid type: ", unexpected, ", expected ", expected});
}

std::string invalid_value(std::string_view unexpected, std::string_view expected) {
  return concat({"invalid value: ", unexpected, ", expected ", expected});
}

// For example, invalid_length(2, "3 elements") gives "invalid length 2, expected 3 elements".
std::string invalid_length(std::size_t length, std::string_view expected) {
  return concat({"invalid length ", std::to_string(length), ", expected ", expected});
}

std::string duplicate_field(std::string_view field) {
  return concat({"duplicate field `", field, "`"});
}

std::string missing_field(std::string_view field) {
  return concat({"missing field `", field, "`"});
}

std::string unknown_field(std::string_view field, std::span<const std::string_view> names) {
  // With no names, the message says there are none instead of calling one_of, which would
  // otherwise return just "one of ".
  if (names.empty()) return concat({"unknown field `", field, "`, there are no fields"});
  return concat({"unknown field `", field, "`, expected ", one_of(names)});
}

std::string unknown_variant(std::string_view variant, std::span<const std::string_view> names) {
  if (names.empty()) return concat({"unknown variant `", variant, "`, there are no variants"});
  return concat({"unknown variant `", variant, "`, expected ", one_of(names)});
}

// One name gives "`a`", two give "`a` or `b`", and three or more give "one of `a`, `b`, `c`".
std::string one_of(std::span<const std::string_view> names) {
  if (names.size() == 1) return concat({"`", names[0], "`"});
  if (names.size() == 2) return concat({"`", names[0], "` or `", names[1], "`"});
  std::string out = "one of ";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += ", ";
    out.append("`").append(names[i]).append("`");
  }
  return out;
}

}  // namespace message

}  // namespace kavro::json
