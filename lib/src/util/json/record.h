// The record mapping: the rules by which every JSON record of the library
// is read, written once. A record is read from an object or from an array
// of its fields in declaration order:
//  - object form: keys are compared byte for byte after unescaping; an
//    alias counts as its field; an unknown key is skipped with its value; a
//    field met again fails with "duplicate field `{own key}`" before its
//    value is read (null counts as given); after the closing brace the first
//    required field not given, in declaration order, fails with
//    "missing field `{own key}`".
//  - array form: elements are the fields in order; an array shorter than
//    the record's minimum fails with "invalid length {n}, expected {record}
//    with {fields} elements"; the fields after a shorter array keep their
//    absent values; an element past the last field is trailing characters.
//  - any other value: "invalid type: {value}, expected {record}".
// Values are read as their keys are met, so the first failure in the text
// is the one reported. The value readers below give the messages of the
// common value types ("a string", "a sequence", "a map", "u8").
// A record's reader supplies a RecordSpec and one callback that reads field
// i into the record it builds; fields it does not read keep the record's
// absent values, so the record starts out holding them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "result.h"
#include "util/json/json_error.h"
#include "util/json/reader.h"

namespace kavro::json {

// The expected texts of the common value types.
inline constexpr std::string_view kExpectString = "a string";
inline constexpr std::string_view kExpectSequence = "a sequence";
inline constexpr std::string_view kExpectMap = "a map";
inline constexpr std::string_view kExpectU8 = "u8";

// One field: its keys (the first is the field's own key, named in
// messages; the others are aliases) and whether the object form must give
// it.
struct Field {
  std::span<const std::string_view> keys;
  bool required = false;
};

struct RecordSpec {
  std::string_view expected;      // e.g. "struct Book"
  std::span<const Field> fields;  // declaration order; at most 64
  std::size_t array_minimum;      // elements the array form must hold
};

namespace detail {
using FieldReader = bool (*)(void* context, Reader& reader, std::size_t field);
bool read_record(Reader& reader, const RecordSpec& spec, void* context, FieldReader read_field);
}  // namespace detail

// Reads one record; `read_field(reader, i)` reads the value of field i.
template <class ReadField>
bool read_record(Reader& reader, const RecordSpec& spec, ReadField&& read_field) {
  using F = std::remove_reference_t<ReadField>;
  return detail::read_record(reader, spec, &read_field, [](void* f, Reader& r, std::size_t i) {
    return static_cast<bool>((*static_cast<F*>(f))(r, i));
  });
}

// Text: a JSON string, else the invalid-type message with "a string".
bool read_text(Reader& reader, std::string& out);

// An unsigned 8-bit number: an integer 0..255; another integer is an
// invalid value, any other value (a floating point number included) an
// invalid type, both with "u8".
bool read_u8(Reader& reader, std::uint8_t& out);

// A list: a JSON array, each element read by `read_element(reader)`; any
// other value fails with "a sequence".
template <class ReadElement>
bool read_sequence(Reader& reader, ReadElement&& read_element) {
  const std::optional<Kind> kind = reader.peek();
  if (!kind) return false;
  if (*kind != Kind::Array) return reader.fail_invalid_type(kExpectSequence);
  if (!reader.begin_array()) return false;
  for (;;) {
    const Next next = reader.next_element();
    if (next == Next::Failed) return false;
    if (next == Next::End) return reader.end_array();
    if (!read_element(reader)) return false;
  }
}

// A map: a JSON object, each entry read by `read_entry(reader, key)` in the
// order written; any other value fails with "a map".
template <class ReadEntry>
bool read_map(Reader& reader, ReadEntry&& read_entry) {
  const std::optional<Kind> kind = reader.peek();
  if (!kind) return false;
  if (*kind != Kind::Object) return reader.fail_invalid_type(kExpectMap);
  if (!reader.begin_object()) return false;
  std::string key;
  for (;;) {
    const Next next = reader.next_key(key);
    if (next == Next::Failed) return false;
    if (next == Next::End) return reader.end_object();
    if (!read_entry(reader, std::move(key))) return false;
  }
}

// An optional value: null gives none, anything else is read into a new
// value by `read_inner(reader, value)` (whose messages name the inner type).
template <class T, class ReadInner>
bool read_optional(Reader& reader, std::optional<T>& out, ReadInner&& read_inner) {
  const std::optional<Kind> kind = reader.peek();
  if (!kind) return false;
  if (*kind == Kind::Null) {
    out.reset();
    return reader.read_null();
  }
  return read_inner(reader, out.emplace());
}

// Lists of text and of unsigned 8-bit numbers, in the order written.
bool read_text_list(Reader& reader, std::vector<std::string>& out);
bool read_u8_list(Reader& reader, std::vector<std::uint8_t>& out);
bool read_optional_text(Reader& reader, std::optional<std::string>& out);

// Reads a whole text as one value of T with `read(reader, value)`, then
// checks that only white space follows.
template <class T, class Read>
Result<T, JsonError> read_all(std::string_view text, Read&& read) {
  Reader reader(text);
  T value{};
  if (read(reader, value) && reader.finish()) return value;
  return reader.error();
}

}  // namespace kavro::json
