// Value: a whole JSON value held in memory (null, boolean, integer, floating
// point number, string, array, object), read from text with parse_value and
// written back with to_json_text. Records are read straight from the text
// with record.h instead; a Value serves where a caller wants the JSON itself,
// such as a JSON object of settings laid over defaults.
//
// An object is an ordered map: each key at most once (a key given again in
// the text replaces the earlier value), visited in byte order of the keys.
// Integers are kept as read: zero and above as unsigned 64-bit, below zero
// as signed 64-bit; number.h says which literals are floating point.
// A Value owns its data and compares with ==.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>  // std::less
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>  // std::is_signed_v
#include <utility>
#include <variant>
#include <vector>

#include "result.h"
#include "util/json/json_error.h"

namespace kavro::json {

class Reader;

class Value {
 public:
  enum class Type : std::uint8_t { Null, Bool, Integer, Float, String, Array, Object };
  using Array = std::vector<Value>;
  using Object = std::map<std::string, Value, std::less<>>;

  Value() = default;                // null
  Value(std::nullptr_t) {}          // NOLINT: implicit by design
  Value(bool value) : v_(value) {}  // NOLINT
  template <std::integral I>
  requires(!std::same_as<I, bool> && !std::same_as<I, char>) Value(I value) {  // NOLINT
    if constexpr (std::is_signed_v<I>) {
      if (value < 0) {
        v_ = static_cast<std::int64_t>(value);
        return;
      }
    }
    v_ = static_cast<std::uint64_t>(value);
  }
  Value(double value) : v_(value) {}                         // NOLINT
  Value(std::string value) : v_(std::move(value)) {}         // NOLINT
  Value(std::string_view value) : v_(std::string(value)) {}  // NOLINT
  Value(const char* value) : v_(std::string(value)) {}       // NOLINT
  Value(Array value) : v_(std::move(value)) {}               // NOLINT
  Value(Object value) : v_(std::move(value)) {}              // NOLINT

  Type type() const;
  bool is_null() const { return std::holds_alternative<std::monostate>(v_); }

  // The held value of that type, or nullptr.
  const bool* if_bool() const { return std::get_if<bool>(&v_); }
  const double* if_float() const { return std::get_if<double>(&v_); }
  const std::string* if_string() const { return std::get_if<std::string>(&v_); }
  const Array* if_array() const { return std::get_if<Array>(&v_); }
  Array* if_array() { return std::get_if<Array>(&v_); }
  const Object* if_object() const { return std::get_if<Object>(&v_); }
  Object* if_object() { return std::get_if<Object>(&v_); }
  // The integer, when the value is one that fits the type.
  std::optional<std::uint64_t> as_u64() const;
  std::optional<std::int64_t> as_i64() const;

  // In an object, the value of `key`; nullptr when absent or not an object.
  const Value* find(std::string_view key) const;

  friend bool operator==(const Value&, const Value&) = default;

 private:
  std::variant<std::monostate, bool, std::uint64_t, std::int64_t, double, std::string, Array,
               Object>
      v_;
};

// Values nest at most this deep; a deeper array or object fails with
// "recursion limit exceeded" at its opening bracket.
inline constexpr std::size_t kMaxDepth = 128;

// Reads a text holding exactly one JSON value (white space around it).
Result<Value, JsonError> parse_value(std::string_view text);

// Reads the value at the reader's position (one value, not the whole text).
bool read_value(Reader& reader, Value& out);

// Compact JSON text: no white space, object keys in byte order, strings with
// '"', '\\' and control characters escaped (the others written as they are),
// numbers as number.h writes them; a non-finite number is written as null.
std::string to_json_text(const Value& value);

// The words naming the value in invalid-type and invalid-value messages:
// "null", "boolean `true`", "integer `5`", "floating point `1.0`",
// "string \"x\"", "sequence" or "map".
std::string describe(const Value& value);

// "invalid type: {describe(value)}, expected {expected}", without position.
JsonError invalid_type(const Value& value, std::string_view expected);

}  // namespace kavro::json
