// Converting FormatOptions and BookStyle to and from JSON values.
#include "segments/format_options_json.h"

#include <array>
#include <string_view>

namespace kavro {
namespace {

using json::JsonError;
using json::Value;

// Position i names the BookStyle whose value is i (Name 0, Abbreviation 1, Osis 2); style_named
// and serialize both index this array by that value.
constexpr std::array<std::string_view, 3> kStyleNames = {"name", "abbreviation", "osis"};

// The keys in declared field order, the order the unknown-field message
// lists them in.
constexpr std::array<std::string_view, 9> kFieldNames = {
    "book",
    "book_separator",
    "chapter_verse",
    "range",
    "verse_separator",
    "chapter_separator",
    "omit_first_verse_of_chapter_range",
    "join_adjacent",
    "chapter_in_single_chapter_books",
};

// A linear search over the three names; the matching index is cast straight to BookStyle. An
// unknown name fails with a message listing all three.
Result<BookStyle, JsonError> style_named(std::string_view name) {
  for (std::size_t i = 0; i < kStyleNames.size(); ++i) {
    if (name == kStyleNames[i]) return static_cast<BookStyle>(i);
  }
  return JsonError(json::message::unknown_variant(name, kStyleNames));
}

// The string field or flag behind a key other than "book"; exactly one of
// the two pointers is set for a known key.
struct Field {
  std::string* text = nullptr;
  bool* flag = nullptr;
};
// Returns an empty Field for "book" and for any unknown key; the caller handles "book" first, so
// an empty result means the key is unknown.
Field field_named(FormatOptions& o, std::string_view key) {
  if (key == "book_separator") return {&o.book_separator};
  if (key == "chapter_verse") return {&o.chapter_verse};
  if (key == "range") return {&o.range};
  if (key == "verse_separator") return {&o.verse_separator};
  if (key == "chapter_separator") return {&o.chapter_separator};
  if (key == "omit_first_verse_of_chapter_range")
    return {nullptr, &o.omit_first_verse_of_chapter_range};
  if (key == "join_adjacent") return {nullptr, &o.join_adjacent};
  if (key == "chapter_in_single_chapter_books")
    return {nullptr, &o.chapter_in_single_chapter_books};
  return {};
}

}  // namespace

Value serialize(BookStyle style) {
  // at() throws std::out_of_range for a BookStyle value past 2 instead of reading past the array.
  return Value(std::string(kStyleNames.at(static_cast<std::size_t>(style))));
}

Result<BookStyle, JsonError> deserialize_book_style(const Value& value) {
  if (const std::string* name = value.if_string()) return style_named(*name);
  if (const Value::Object* object = value.if_object()) {
    // An empty object and an object of two or more keys both fail here, before any name is read.
    if (object->size() != 1) {
      return JsonError(
          json::message::invalid_value(json::unexpected::kMap, "map with a single key"));
    }
    const auto& [name, inner] = *object->begin();
    Result<BookStyle, JsonError> style = style_named(name);
    // The name is checked before the value, so {"bogus": 1} reports the unknown name, while
    // {"osis": 1} reports a value that is not null.
    if (style.ok() && !inner.is_null()) return json::invalid_type(inner, "unit");
    return style;
  }
  return json::invalid_type(value, "string or map");
}

Value serialize(const FormatOptions& o) {
  return Value(Value::Object{
      {"book", serialize(o.book)},
      {"book_separator", o.book_separator},
      {"chapter_verse", o.chapter_verse},
      {"range", o.range},
      {"verse_separator", o.verse_separator},
      {"chapter_separator", o.chapter_separator},
      {"omit_first_verse_of_chapter_range", o.omit_first_verse_of_chapter_range},
      {"join_adjacent", o.join_adjacent},
      {"chapter_in_single_chapter_books", o.chapter_in_single_chapter_books},
  });
}

Result<FormatOptions, JsonError> deserialize_format_options(const Value& value) {
  const Value::Object* object = value.if_object();
  if (object == nullptr) return json::invalid_type(value, "struct FormatOptions");
  // Starting from the defaults is what lets absent keys keep their default values.
  FormatOptions out = FormatOptions::defaults();
  // std::map visits the keys in byte order, which decides which of two bad
  // entries is reported.
  for (const auto& [key, entry] : *object) {
    // "book" takes a string or a one-key object rather than a string or flag, so it is handled
    // before field_named.
    if (key == "book") {
      Result<BookStyle, JsonError> style = deserialize_book_style(entry);
      if (!style.ok()) return std::move(style).error();
      out.book = *style;
      continue;
    }
    const Field field = field_named(out, key);
    // Entries are written into `out` as they are read; on a failure the partly filled `out` is
    // dropped and only the error is returned.
    if (field.text != nullptr) {
      const std::string* text = entry.if_string();
      if (text == nullptr) return json::invalid_type(entry, "a string");
      *field.text = *text;
    } else if (field.flag != nullptr) {
      const bool* flag = entry.if_bool();
      if (flag == nullptr) return json::invalid_type(entry, "a boolean");
      *field.flag = *flag;
    } else {
      return JsonError(json::message::unknown_field(key, kFieldNames));
    }
  }
  return out;
}

}  // namespace kavro
