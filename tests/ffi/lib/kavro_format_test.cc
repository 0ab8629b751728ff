/*
 * Tests KavroFormat as a value type. Each setter returns a changed copy and leaves its receiver
 * equal to a fresh create(). with_json lays the keys of a JSON object over the receiver's options.
 * Any JSON that can't be used comes back as a Config error with a non-empty message, and for input
 * that isn't an object the test pins the exact text, including the reader's line and column.
 */
#include "lib/kavro_format.h"

#include <gtest/gtest.h>

#include <string>

namespace kavro::ffi {
namespace {

TEST(KavroFormat, SettersChangeACopy) {
  const KavroFormat base = KavroFormat::create();
  // Setters chain on the returned copies. chapter_verse is never set, so its default ':' must
  // survive the other three changes.
  const KavroFormat changed = base.book_separator("~").range(" to ").join_adjacent(true);
  EXPECT_EQ(base, KavroFormat::create());
  EXPECT_EQ(changed.options().book_separator, "~");
  EXPECT_EQ(changed.options().range, " to ");
  EXPECT_TRUE(changed.options().join_adjacent);
  EXPECT_EQ(changed.options().chapter_verse, ":");
}

TEST(KavroFormat, WithJsonLaysKeysOverTheReceiver) {
  const KavroFormat base = KavroFormat::create().chapter_verse(".").book(BookStyle::Osis);
  // Each row's expected options are built with setters on the same base. A key missing from the
  // JSON keeps the base value, a key given twice takes its last value, and "{}" changes nothing.
  const struct {
    std::string json;
    FormatOptions want;
  } rows[] = {
      {"{}", base.options()},
      {R"( {"range": "--"} )", base.range("--").options()},
      {R"({"range": "a", "range": "b"})", base.range("b").options()},
      {R"({"book": "name", "join_adjacent": true})",
       base.book(BookStyle::Name).join_adjacent(true).options()},
  };
  for (const auto& r : rows) {
    // with_json is called on the unchanged base each time, so no row sees another row's keys.
    const auto got = base.with_json(r.json);
    ASSERT_TRUE(got.ok()) << r.json << ": " << got.error().message;
    EXPECT_EQ(got->options(), r.want) << r.json;
  }
}

TEST(KavroFormat, WithJsonFailuresAreConfigErrors) {
  // The inputs cover empty text, values that aren't objects, a wrong value type, an unknown key,
  // an unknown book style, text after the object and an unclosed object.
  for (const std::string json : {"", "[]", "\"range\"", "{\"range\": 1}", "{\"ranges\": \"-\"}",
                                 "{\"book\": \"title\"}", "{} {}", "{\"range\": \"-\""}) {
    const auto got = KavroFormat::create().with_json(json);
    ASSERT_FALSE(got.ok()) << json;
    EXPECT_EQ(got.error().kind, KavroError::Kind::Config) << json;
    EXPECT_FALSE(got.error().message.empty()) << json;
  }
  // A value other than an object fails while the text is read, so the
  // message carries the reader's position like any other JSON failure.
  const struct {
    std::string json;
    std::string message;
  } kWrongType[] = {
      {"[]", "invalid type: sequence, expected a map at line 1 column 0"},
      {"1", "invalid type: integer `1`, expected a map at line 1 column 1"},
      {"\n \"range\"", "invalid type: string \"range\", expected a map at line 2 column 8"},
      {"null", "invalid type: null, expected a map at line 1 column 4"},
      // The wrong type is met before the text after it.
      {"[] x", "invalid type: sequence, expected a map at line 1 column 0"},
  };
  for (const auto& r : kWrongType) {
    EXPECT_EQ(KavroFormat::create().with_json(r.json).error().message, r.message) << r.json;
  }
}

}  // namespace
}  // namespace kavro::ffi
