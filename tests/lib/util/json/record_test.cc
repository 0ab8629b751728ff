/*
 * Tests read_record through a small Item type. read_all reads one value and requires the text to
 * end there. read_record maps each JSON key or array position to a field index and passes it to
 * the callback, which reads that field. Fields may arrive as an object with names or aliases, or
 * as an array by position.
 */
#include "util/json/record.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kavro::json {
namespace {

// A small record exercising every rule: a required field with an alias, an
// optional one and a list.
struct Item {
  std::string name;
  std::optional<std::string> note;
  std::vector<std::uint8_t> counts;
  friend bool operator==(const Item&, const Item&) = default;
};

constexpr std::string_view kNameKeys[] = {"name", "n"};
constexpr std::string_view kNoteKeys[] = {"note"};
constexpr std::string_view kCountsKeys[] = {"counts"};
// The first key of each field is the name used in messages, so a duplicate given as "n" is still
// reported as `name`. true marks the required field.
constexpr Field kItemFields[] = {{kNameKeys, true}, {kNoteKeys}, {kCountsKeys}};
// With this spec a one-element array reads, while an empty array fails with a length message that
// counts all three fields.
constexpr RecordSpec kItem{"struct Item", kItemFields, 1};

Result<Item, JsonError> read_item(std::string_view text) {
  return read_all<Item>(text, [](Reader& r, Item& item) {
    // The callback gets the index into kItemFields, whichever key or position supplied it, so
    // index 2 reaches the default branch.
    return read_record(r, kItem, [&](Reader& r, std::size_t field) {
      switch (field) {
        case 0:
          return read_text(r, item.name);
        case 1:
          return read_optional_text(r, item.note);
        default:
          return read_u8_list(r, item.counts);
      }
    });
  });
}

std::string outcome(std::string_view text) {
  const auto item = read_item(text);
  return item.ok() ? "ok" : item.error().text();
}

// Keys in any order, aliases and unknown keys are accepted, and unknown ones are skipped however
// deep. In array form, trailing fields left out keep their defaults.
TEST(Record, ObjectAndArrayForms) {
  EXPECT_EQ(*read_item(R"({"n": "a", "note": null, "counts": [1, 2]})"),
            (Item{"a", std::nullopt, {1, 2}}));
  EXPECT_EQ(*read_item(R"({"note": "x", "name": "a", "other": [{"deep": [[]]}]})"),
            (Item{"a", "x", {}}));
  EXPECT_EQ(*read_item(R"(["a"])"), (Item{"a", std::nullopt, {}}));
  EXPECT_EQ(*read_item(R"(["a", "x", [3]])"), (Item{"a", "x", {3}}));
}

// A fourth array element is reported as trailing characters at its own byte, column 17. A missing
// required field is reported at the closing brace.
TEST(Record, Messages) {
  const struct {
    const char* text;
    const char* want;
  } kRows[] = {
      {R"({"name": "a", "n": "b"})", "duplicate field `name` at line 1 column 17"},
      {R"({"n": "a", "name" : "b"})", "duplicate field `name` at line 1 column 18"},
      {R"({"note": null, "note": null, "name": "a"})",
       "duplicate field `note` at line 1 column 21"},
      {R"({"note": "x"})", "missing field `name` at line 1 column 13"},
      {"{\"note\": \"x\"\n }", "missing field `name` at line 2 column 2"},
      {R"([])", "invalid length 0, expected struct Item with 3 elements at line 1 column 2"},
      {R"([ ] )", "invalid length 0, expected struct Item with 3 elements at line 1 column 3"},
      {R"(["a", null, [], 4])", "trailing characters at line 1 column 17"},
      {R"(7)", "invalid type: integer `7`, expected struct Item at line 1 column 1"},
      {R"({"name": 7})", "invalid type: integer `7`, expected a string at line 1 column 10"},
      {R"({"name": "a", "counts": [1, 256]})",
       "invalid value: integer `256`, expected u8 at line 1 column 31"},
      {R"({"name": "a"} [])", "trailing characters at line 1 column 15"},
  };
  for (const auto& r : kRows) EXPECT_EQ(outcome(r.text), r.want) << r.text;
}

}  // namespace
}  // namespace kavro::json
