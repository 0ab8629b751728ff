/*
 * Tests the JSON form of FormatOptions and BookStyle. serialize builds a json::Value, to_json_text
 * turns it into text, and deserialize_format_options reads a value back, starting from the
 * defaults and returning a Result whose error carries one fixed-format message. The rows pin the
 * exact text of the defaults, round trips through both the value and the text, how given keys
 * override defaults, every error message, and the name and number of each BookStyle.
 */
#include "segments/format_options_json.h"

#include <gtest/gtest.h>

#include "util/json/value.h"

namespace kavro {
namespace {

// EXPECT rather than ASSERT is used because gtest's ASSERT returns early and cannot be used in a
// helper that returns a value. Callers pass only literal text that should parse.
json::Value parse(const char* text) {
  auto value = json::parse_value(text);
  EXPECT_TRUE(value.ok()) << text;
  return std::move(value).value();
}

// The text of a failure, or "ok".
template <class T>
std::string outcome(const Result<T, json::JsonError>& r) {
  // Folding success into the string "ok" lets a single EXPECT_EQ compare any result against an
  // expected message.
  return r.ok() ? "ok" : r.error().text();
}

// Nine keys are expected. Their order in the text is byte order of the names, not the field order
// listed in the unknown-field message further down.
TEST(FormatOptionsJson, DefaultsSerializeToTheNineKeys) {
  EXPECT_EQ(json::to_json_text(serialize(FormatOptions::defaults())),
            R"({"book":"name","book_separator":" ","chapter_in_single_chapter_books":true,)"
            R"("chapter_separator":"; ","chapter_verse":":","join_adjacent":false,)"
            R"("omit_first_verse_of_chapter_range":false,"range":"-","verse_separator":","})");
}

TEST(FormatOptionsJson, RoundTrips) {
  FormatOptions empty;
  empty.book = BookStyle::Osis;
  // Every text field is set to an empty string, so a round trip must keep empty strings rather
  // than fall back to the defaults.
  empty.book_separator = empty.chapter_verse = empty.range = "";
  empty.verse_separator = empty.chapter_separator = "";
  FormatOptions unusual;
  unusual.book = BookStyle::Abbreviation;
  // Non-ASCII bytes, plus a quote, a backslash and a newline, must survive JSON escaping and
  // unescaping unchanged.
  unusual.book_separator = "\xC2\xA0";
  unusual.range = "\xE2\x80\x93";
  unusual.chapter_separator = "\"\\\n";
  unusual.omit_first_verse_of_chapter_range = true;
  unusual.join_adjacent = true;
  unusual.chapter_in_single_chapter_books = false;
  // The first comparison goes through the json::Value only. The second also goes through text and
  // parse, and compares whole Results, so an error on the text path also shows up as a mismatch.
  for (const FormatOptions& o : {FormatOptions::defaults(), empty, unusual}) {
    const auto back = deserialize_format_options(serialize(o));
    ASSERT_TRUE(back.ok()) << back.error().text();
    EXPECT_EQ(*back, o);
    // Through the text as well.
    EXPECT_EQ(deserialize_format_options(parse(json::to_json_text(serialize(o)).c_str())), back);
  }
}

// Absent keys keep their defaults, so "{}" yields the defaults. book may be a plain string or a
// one-key map whose value is null. In the last row "range" appears twice and the later "to" is the
// one kept.
TEST(FormatOptionsJson, ReadsKeysOverTheDefaults) {
  FormatOptions want;
  want.book = BookStyle::Osis;
  want.range = "to";
  want.join_adjacent = true;
  const struct {
    const char* json;
    FormatOptions want;
  } kRows[] = {
      {"{}", FormatOptions::defaults()},
      {R"({"book": "osis", "range": "to", "join_adjacent": true})", want},
      {R"({"book": {"osis": null}, "range": "to", "join_adjacent": true})", want},
      {R"({"range": "x", "range": "to", "book": "osis", "join_adjacent": true})", want},
  };
  for (const auto& r : kRows) {
    const auto got = deserialize_format_options(parse(r.json));
    ASSERT_TRUE(got.ok()) << r.json << ": " << got.error().text();
    EXPECT_EQ(*got, r.want) << r.json;
  }
}

TEST(FormatOptionsJson, Messages) {
  const struct {
    const char* json;
    const char* message;
  } kRows[] = {
      {R"({"book": "Name"})",
       "unknown variant `Name`, expected one of `name`, `abbreviation`, `osis`"},
      {R"({"book": {"osis": true}})", "invalid type: boolean `true`, expected unit"},
      {R"({"book": {"Osis": null}})",
       "unknown variant `Osis`, expected one of `name`, `abbreviation`, `osis`"},
      {R"({"book": {}})", "invalid value: map, expected map with a single key"},
      {R"({"book": {"name": null, "osis": null}})",
       "invalid value: map, expected map with a single key"},
      {R"({"book": 2})", "invalid type: integer `2`, expected string or map"},
      {R"({"book": ["name"]})", "invalid type: sequence, expected string or map"},
      {R"({"range": 5})", "invalid type: integer `5`, expected a string"},
      {R"({"range": null})", "invalid type: null, expected a string"},
      {R"({"chapter_verse": {}})", "invalid type: map, expected a string"},
      {R"({"join_adjacent": 1})", "invalid type: integer `1`, expected a boolean"},
      {R"({"join_adjacent": "true"})", "invalid type: string \"true\", expected a boolean"},
      {R"({"Book": "name"})",
       "unknown field `Book`, expected one of `book`, `book_separator`, `chapter_verse`, `range`, "
       "`verse_separator`, `chapter_separator`, `omit_first_verse_of_chapter_range`, "
       "`join_adjacent`, `chapter_in_single_chapter_books`"},
      // The first bad entry in byte order of the keys is reported.
      {R"({"zzz": 1, "range": 5})", "invalid type: integer `5`, expected a string"},
      {R"({"range": 5, "abc": 1})",
       "unknown field `abc`, expected one of `book`, `book_separator`, `chapter_verse`, `range`, "
       "`verse_separator`, `chapter_separator`, `omit_first_verse_of_chapter_range`, "
       "`join_adjacent`, `chapter_in_single_chapter_books`"},
      {"[]", "invalid type: sequence, expected struct FormatOptions"},
  };
  // For example, in the row {"range": 5, "abc": 1}, "abc" sorts before "range". The unknown field
  // is therefore reported even though it is written second.
  for (const auto& r : kRows) {
    EXPECT_EQ(outcome(deserialize_format_options(parse(r.json))), r.message) << r.json;
  }
}

// Each style maps to its lower-case name in both directions.
TEST(FormatOptionsJson, BookStyles) {
  const struct {
    BookStyle style;
    const char* name;
  } kRows[] = {{BookStyle::Name, "name"},
               {BookStyle::Abbreviation, "abbreviation"},
               {BookStyle::Osis, "osis"}};
  for (const auto& r : kRows) {
    EXPECT_EQ(serialize(r.style), json::Value(r.name));
    EXPECT_EQ(deserialize_book_style(json::Value(r.name)), r.style);
    // &r - kRows is the row's index, so Name must be 0, Abbreviation 1 and Osis 2. Reordering the
    // enum breaks this.
    EXPECT_EQ(static_cast<int>(r.style), &r - kRows);  // the host passes these numbers
  }
}

}  // namespace
}  // namespace kavro
