// JsonError: why a JSON text could not be read and where reading stopped,
// plus every message template the JSON reader and the record mapping write
// (syntax errors, invalid type or value, duplicate, missing and unknown
// fields), so that each message greps to one line of json_error.cc.
// The reader that raises them is reader.h; the record rules are record.h.
#pragma once

#include <cstddef>  // std::size_t
#include <cstdint>  // std::int64_t, std::uint64_t
#include <span>
#include <string>
#include <string_view>

namespace kavro::json {

class JsonError {
 public:
  // A failure at a position: the line counted from 1, the column in bytes
  // from the start of that line.
  JsonError(std::string message, std::size_t line, std::size_t column)
      : message_(std::move(message)), line_(line), column_(column) {}
  // A failure without a position (a conversion from a json::Value).
  explicit JsonError(std::string message) : message_(std::move(message)) {}

  // The message without the position.
  const std::string& message() const { return message_; }
  // 0 when the error has no position.
  std::size_t line() const { return line_; }
  std::size_t column() const { return column_; }

  // The message followed by " at line {} column {}"; without a position,
  // the bare message. This is the only form that leaves the library.
  std::string text() const;

  friend bool operator==(const JsonError&, const JsonError&) = default;

 private:
  std::string message_;
  std::size_t line_ = 0;
  std::size_t column_ = 0;
};

// The words that name the value met in invalid-type and invalid-value
// messages: "null", "boolean `true`", "integer `-1`", "floating point `1.0`",
// "string \"x\"" (quoted with escapes), "sequence", "map".
namespace unexpected {
inline constexpr std::string_view kNull = "null";
inline constexpr std::string_view kSequence = "sequence";
inline constexpr std::string_view kMap = "map";
std::string boolean(bool value);
std::string integer(std::uint64_t value);
std::string integer(std::int64_t value);
std::string floating(double value);
std::string string(std::string_view value);
}  // namespace unexpected

// Message templates. The syntax messages are the reader's own words.
namespace message {
inline constexpr std::string_view kEofWhileParsingList = "EOF while parsing a list";
inline constexpr std::string_view kEofWhileParsingObject = "EOF while parsing an object";
inline constexpr std::string_view kEofWhileParsingString = "EOF while parsing a string";
inline constexpr std::string_view kEofWhileParsingValue = "EOF while parsing a value";
inline constexpr std::string_view kExpectedColon = "expected `:`";
inline constexpr std::string_view kExpectedListCommaOrEnd = "expected `,` or `]`";
inline constexpr std::string_view kExpectedObjectCommaOrEnd = "expected `,` or `}`";
inline constexpr std::string_view kExpectedIdent = "expected ident";
inline constexpr std::string_view kExpectedValue = "expected value";
inline constexpr std::string_view kExpectedString = "expected `\"`";
inline constexpr std::string_view kInvalidEscape = "invalid escape";
inline constexpr std::string_view kInvalidNumber = "invalid number";
inline constexpr std::string_view kNumberOutOfRange = "number out of range";
inline constexpr std::string_view kInvalidUnicode = "invalid unicode code point";
inline constexpr std::string_view kControlCharacter =
    "control character (\\u0000-\\u001F) found while parsing a string";
inline constexpr std::string_view kKeyMustBeAString = "key must be a string";
inline constexpr std::string_view kLoneLeadingSurrogate = "lone leading surrogate in hex escape";
inline constexpr std::string_view kLoneTrailingSurrogate = "lone trailing surrogate in hex escape";
inline constexpr std::string_view kTrailingComma = "trailing comma";
inline constexpr std::string_view kTrailingCharacters = "trailing characters";
inline constexpr std::string_view kRecursionLimitExceeded = "recursion limit exceeded";

// "invalid type: {unexpected}, expected {expected}"
std::string invalid_type(std::string_view unexpected, std::string_view expected);
// "invalid value: {unexpected}, expected {expected}"
std::string invalid_value(std::string_view unexpected, std::string_view expected);
// "invalid length {length}, expected {expected}"
std::string invalid_length(std::size_t length, std::string_view expected);
// "duplicate field `{field}`"
std::string duplicate_field(std::string_view field);
// "missing field `{field}`"
std::string missing_field(std::string_view field);
// "unknown field `{field}`, expected {one_of(names)}"; with no names,
// "unknown field `{field}`, there are no fields".
std::string unknown_field(std::string_view field, std::span<const std::string_view> names);
// "unknown variant `{variant}`, expected {one_of(names)}"; with no names,
// "unknown variant `{variant}`, there are no variants".
std::string unknown_variant(std::string_view variant, std::span<const std::string_view> names);
// "`a`" for one name, "`a` or `b`" for two, "one of `a`, `b`, `c`" for more.
std::string one_of(std::span<const std::string_view> names);
}  // namespace message

}  // namespace kavro::json
