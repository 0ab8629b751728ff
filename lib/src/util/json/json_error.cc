// The text of JsonError and every message template of the JSON layer.
#include "util/json/json_error.h"

#include "error.h"  // quote_debug
#include "util/json/number.h"

namespace kavro::json {

std::string JsonError::text() const {
  if (line_ == 0) return message_;
  return message_ + " at line " + std::to_string(line_) + " column " + std::to_string(column_);
}

namespace unexpected {

std::string boolean(bool value) { return value ? "boolean `true`" : "boolean `false`"; }
std::string integer(std::uint64_t value) { return "integer `" + std::to_string(value) + "`"; }
std::string integer(std::int64_t value) { return "integer `" + std::to_string(value) + "`"; }
std::string floating(double value) { return "floating point `" + format_float(value) + "`"; }
std::string string(std::string_view value) { return "string " + quote_debug(value); }

}  // namespace unexpected

namespace message {

std::string invalid_type(std::string_view unexpected, std::string_view expected) {
  return "invalid type: " + std::string(unexpected) + ", expected " + std::string(expected);
}

std::string invalid_value(std::string_view unexpected, std::string_view expected) {
  return "invalid value: " + std::string(unexpected) + ", expected " + std::string(expected);
}

std::string invalid_length(std::size_t length, std::string_view expected) {
  return "invalid length " + std::to_string(length) + ", expected " + std::string(expected);
}

std::string duplicate_field(std::string_view field) {
  return "duplicate field `" + std::string(field) + "`";
}

std::string missing_field(std::string_view field) {
  return "missing field `" + std::string(field) + "`";
}

std::string unknown_field(std::string_view field, std::span<const std::string_view> names) {
  if (names.empty()) return "unknown field `" + std::string(field) + "`, there are no fields";
  return "unknown field `" + std::string(field) + "`, expected " + one_of(names);
}

std::string unknown_variant(std::string_view variant, std::span<const std::string_view> names) {
  if (names.empty()) return "unknown variant `" + std::string(variant) + "`, there are no variants";
  return "unknown variant `" + std::string(variant) + "`, expected " + one_of(names);
}

std::string one_of(std::span<const std::string_view> names) {
  std::string out;
  if (names.size() == 1) {
    out = "`" + std::string(names[0]) + "`";
  } else if (names.size() == 2) {
    out = "`" + std::string(names[0]) + "` or `" + std::string(names[1]) + "`";
  } else {
    out = "one of ";
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (i > 0) out += ", ";
      out += "`" + std::string(names[i]) + "`";
    }
  }
  return out;
}

}  // namespace message

}  // namespace kavro::json
