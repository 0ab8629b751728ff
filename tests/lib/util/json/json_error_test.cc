/*
 * Tests the text of JSON errors: a position, when given, is appended as line and column. The
 * message helpers build the phrases for wrong types, values, lengths, fields and variants.
 */
#include "util/json/json_error.h"

#include <gtest/gtest.h>

namespace kavro::json {
namespace {

TEST(JsonError, TextCarriesThePosition) {
  // A message built with a line and column gets the suffix even for column 0; one built from the
  // message alone stays bare.
  EXPECT_EQ(JsonError("trailing characters", 3, 0).text(),
            "trailing characters at line 3 column 0");
  EXPECT_EQ(JsonError("invalid type: null, expected a string").text(),
            "invalid type: null, expected a string");
}

TEST(JsonError, Messages) {
  // unknown_field words its list by count: three or more names take "expected one of", two are
  // joined with "or", one stands alone, and none gives "there are no fields".
  constexpr std::string_view kFields[] = {"book", "book_separator", "chapter_verse"};
  constexpr std::string_view kVariants[] = {"name", "abbreviation", "osis"};
  const struct {
    std::string got;
    const char* want;
  } kRows[] = {
      {message::invalid_type("map", "a sequence"), "invalid type: map, expected a sequence"},
      {message::invalid_value("integer `256`", "u8"), "invalid value: integer `256`, expected u8"},
      {message::invalid_length(2, "struct Book with 6 elements"),
       "invalid length 2, expected struct Book with 6 elements"},
      {message::duplicate_field("book"), "duplicate field `book`"},
      {message::missing_field("id"), "missing field `id`"},
      {message::unknown_field("Book", kFields),
       "unknown field `Book`, expected one of `book`, `book_separator`, `chapter_verse`"},
      {message::unknown_field("x", std::span(kFields).first(2)),
       "unknown field `x`, expected `book` or `book_separator`"},
      {message::unknown_field("x", std::span(kFields).first(1)),
       "unknown field `x`, expected `book`"},
      {message::unknown_field("x", {}), "unknown field `x`, there are no fields"},
      {message::unknown_variant("Name", kVariants),
       "unknown variant `Name`, expected one of `name`, `abbreviation`, `osis`"},
      {unexpected::string("a\nb"), "string \"a\\nb\""},
      {unexpected::floating(2.0), "floating point `2.0`"},
      {unexpected::boolean(false), "boolean `false`"},
  };
  for (const auto& r : kRows) EXPECT_EQ(r.got, r.want);
}

}  // namespace
}  // namespace kavro::json
