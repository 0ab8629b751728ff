// The JSON form of FormatOptions (formatter.h): an object of nine keys, one
// per field, and BookStyle as "name", "abbreviation" or "osis". Works on
// json::Value, not on text; errors carry no position.
#pragma once

#include "result.h"
#include "segments/formatter.h"
#include "util/json/json_error.h"
#include "util/json/value.h"

namespace kavro {

// The lower-case name of the style as a JSON string.
json::Value serialize(BookStyle style);

// A string naming a style, or an object of one key naming it with a null
// value.
Result<BookStyle, json::JsonError> deserialize_book_style(const json::Value& value);

// An object holding all nine keys.
json::Value serialize(const FormatOptions& options);

// Reads an object's entries in key (byte) order; keys it lacks keep their
// defaults. Unknown keys and values of the wrong type fail; the first
// failure is the result.
Result<FormatOptions, json::JsonError> deserialize_format_options(const json::Value& value);

}  // namespace kavro
