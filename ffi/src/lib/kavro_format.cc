// KavroFormat's setters (copy, change one option) and with_json.
#include "lib/kavro_format.h"

#include <utility>

#include "segments/format_options_json.h"
#include "util/json/reader.h"
#include "util/json/value.h"

namespace kavro::ffi {

namespace {

template <class T>
KavroFormat changed(const KavroFormat& format, T FormatOptions::*field, T value) {
  FormatOptions options = format.options();
  options.*field = std::move(value);
  return KavroFormat(std::move(options));
}

// The caller's object. A value of another type fails as soon as it is met,
// before anything after it is looked at, and its message carries the
// position like every other JSON failure here.
Result<json::Value, json::JsonError> read_object(std::string_view text) {
  json::Reader reader(text);
  const std::optional<json::Kind> kind = reader.peek();
  if (kind && *kind != json::Kind::Object) {
    reader.fail_invalid_type("a map");
    return reader.error();
  }
  return json::parse_value(text);
}

}  // namespace

KavroFormat KavroFormat::book(BookStyle style) const {
  return changed(*this, &FormatOptions::book, style);
}
KavroFormat KavroFormat::book_separator(std::string separator) const {
  return changed(*this, &FormatOptions::book_separator, std::move(separator));
}
KavroFormat KavroFormat::chapter_verse(std::string separator) const {
  return changed(*this, &FormatOptions::chapter_verse, std::move(separator));
}
KavroFormat KavroFormat::range(std::string separator) const {
  return changed(*this, &FormatOptions::range, std::move(separator));
}
KavroFormat KavroFormat::verse_separator(std::string separator) const {
  return changed(*this, &FormatOptions::verse_separator, std::move(separator));
}
KavroFormat KavroFormat::chapter_separator(std::string separator) const {
  return changed(*this, &FormatOptions::chapter_separator, std::move(separator));
}
KavroFormat KavroFormat::omit_first_verse_of_chapter_range(bool enabled) const {
  return changed(*this, &FormatOptions::omit_first_verse_of_chapter_range, enabled);
}
KavroFormat KavroFormat::join_adjacent(bool enabled) const {
  return changed(*this, &FormatOptions::join_adjacent, enabled);
}
KavroFormat KavroFormat::chapter_in_single_chapter_books(bool enabled) const {
  return changed(*this, &FormatOptions::chapter_in_single_chapter_books, enabled);
}

Result<KavroFormat, KavroError> KavroFormat::with_json(std::string_view json) const {
  auto overlay = read_object(json);
  if (!overlay.ok()) return KavroError::Config(overlay.error().text());
  // read_object gives nothing but an object.
  const json::Value::Object& keys = *overlay->if_object();
  json::Value merged = serialize(options_);
  // Only top-level keys are replaced; a value is never merged into another.
  for (const auto& [key, value] : keys) (*merged.if_object())[key] = value;
  auto options = deserialize_format_options(merged);
  if (!options.ok()) return KavroError::Config(options.error().text());
  return KavroFormat(std::move(*options));
}

}  // namespace kavro::ffi
