// The record rules (object form, array form) and the common value readers.
#include "util/json/record.h"

#include <cassert>

namespace kavro::json {
namespace {

// A field may answer to several keys, and the first match in field order wins. The index is also
// the field's bit in the mask of given fields.
std::optional<std::size_t> field_of(const RecordSpec& spec, std::string_view key) {
  for (std::size_t i = 0; i < spec.fields.size(); ++i) {
    for (std::string_view k : spec.fields[i].keys) {
      if (k == key) return i;
    }
  }
  return std::nullopt;
}

// "struct Book with 6 elements"
std::string length_expected(const RecordSpec& spec) {
  const std::size_t n = spec.fields.size();
  return std::string(spec.expected) + " with " + std::to_string(n) +
         (n == 1 ? " element" : " elements");
}

// Keys naming no field have their values skipped. given holds one bit per field, so the same field
// met again under any of its keys is a duplicate, reported with its first key just after the key.
bool read_object_form(Reader& r, const RecordSpec& spec, void* context,
                      detail::FieldReader read_field) {
  if (!r.begin_object()) return false;
  std::uint64_t given = 0;
  std::string key;
  for (;;) {
    const Next next = r.next_key(key);
    if (next == Next::Failed) return false;
    if (next == Next::End) break;
    const std::optional<std::size_t> field = field_of(spec, key);
    if (!field) {
      if (!r.skip_value()) return false;
      continue;
    }
    const std::uint64_t bit = std::uint64_t{1} << *field;
    if (given & bit) return r.fail_closing(message::duplicate_field(spec.fields[*field].keys[0]));
    given |= bit;
    if (!read_field(context, r, *field)) return false;
  }
  // Checked after End but before end_object, so fail_closing places the error after the '}'.
  for (std::size_t i = 0; i < spec.fields.size(); ++i) {
    if (spec.fields[i].required && !(given & (std::uint64_t{1} << i))) {
      return r.fail_closing(message::missing_field(spec.fields[i].keys[0]));
    }
  }
  return r.end_object();
}

// Elements map to fields by position. Ending before array_minimum fails: with a minimum of 4 and
// six fields, three elements give "invalid length 3" against the six-field length. Ending at or
// past the minimum leaves the remaining fields unread.
bool read_array_form(Reader& r, const RecordSpec& spec, void* context,
                     detail::FieldReader read_field) {
  if (!r.begin_array()) return false;
  for (std::size_t i = 0; i < spec.fields.size(); ++i) {
    const Next next = r.next_element();
    if (next == Next::Failed) return false;
    if (next == Next::End) {
      if (i < spec.array_minimum) {
        return r.fail_closing(message::invalid_length(i, length_expected(spec)));
      }
      break;
    }
    if (!read_field(context, r, i)) return false;
  }
  // A further element is reported by end_array as trailing characters.
  return r.end_array();
}

}  // namespace

namespace detail {

bool read_record(Reader& r, const RecordSpec& spec, void* context, FieldReader read_field) {
  // The 64-bit mask of given fields holds one bit per field.
  assert(spec.fields.size() <= 64);
  const std::optional<Kind> kind = r.peek();
  if (!kind) return false;
  if (*kind == Kind::Object) return read_object_form(r, spec, context, read_field);
  if (*kind == Kind::Array) return read_array_form(r, spec, context, read_field);
  return r.fail_invalid_type(spec.expected);
}

}  // namespace detail

bool read_text(Reader& reader, std::string& out) {
  const std::optional<Kind> kind = reader.peek();
  if (!kind) return false;
  if (*kind != Kind::String) return reader.fail_invalid_type(kExpectString);
  return reader.read_string(out);
}

bool read_u8(Reader& reader, std::uint8_t& out) {
  const std::optional<Kind> kind = reader.peek();
  if (!kind) return false;
  if (*kind != Kind::Number) return reader.fail_invalid_type(kExpectU8);
  Number n;
  if (!reader.read_number(n)) return false;
  // A floating point literal is the wrong type even when integral, so 1.0 fails with invalid type.
  if (n.kind == Number::Kind::Float)
    return reader.fail(message::invalid_type(describe(n), kExpectU8));
  // A negative integer or one above 255 is the right type but the wrong value.
  if (n.kind == Number::Kind::Signed || n.u > 255) {
    return reader.fail(message::invalid_value(describe(n), kExpectU8));
  }
  out = static_cast<std::uint8_t>(n.u);
  return true;
}

bool read_text_list(Reader& reader, std::vector<std::string>& out) {
  out.clear();
  // The element is added before it is read, so after a failure out ends with a partly read entry.
  return read_sequence(reader, [&](Reader& r) { return read_text(r, out.emplace_back()); });
}

bool read_u8_list(Reader& reader, std::vector<std::uint8_t>& out) {
  out.clear();
  return read_sequence(reader, [&](Reader& r) { return read_u8(r, out.emplace_back()); });
}

bool read_optional_text(Reader& reader, std::optional<std::string>& out) {
  return read_optional(reader, out, read_text);
}

}  // namespace kavro::json
