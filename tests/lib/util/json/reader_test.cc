/*
 * Tests the pull-style JSON Reader and parse_value against a conformance suite on disk, against
 * exact error texts with line and column, and along the order of calls a caller makes to walk a
 * document by hand. skip_value is checked alongside parsing: it walks a value without building it
 * and with no recursion, yet still rejects malformed content. Errors stick, so the first failure's
 * text is the one reported.
 */
#include "util/json/reader.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/files.h"
#include "util/json/value.h"

namespace kavro::json {
namespace {

// Skips one value and checks the end: the reader's walk without building.
std::string skip_error(std::string_view text) {
  // Skipping then finishing must consume the whole text. The empty string stands for success;
  // otherwise the reader's first error text is returned.
  Reader r(text);
  if (r.skip_value() && r.finish()) return "";
  return r.error().text();
}

TEST(Reader, ConformanceSuite) {
  const std::string dir = std::string(KAVRO_SHARED_DIR) + "/data/json-test-suite";
  DIR* d = opendir(dir.c_str());
  // A missing suite directory skips the test instead of failing it.
  if (!d) GTEST_SKIP() << "no conformance suite at " << dir;
  std::vector<std::string> names;
  while (const dirent* e = readdir(d)) names.emplace_back(e->d_name);
  closedir(d);
  int seen = 0;
  for (const std::string& name : names) {
    // Only names of at least seven characters ending in .json are read, which also drops the . and
    // .. entries.
    if (name.size() < 7 || name.substr(name.size() - 5) != ".json") continue;
    const std::string text = test_support::read_file(dir + "/" + name).value_or("");
    // An exact-size copy, so that an overread is visible to the sanitizers.
    const std::vector<char> exact(text.begin(), text.end());
    const std::string_view view(exact.data(), exact.size());
    const auto value = parse_value(view);
    const std::string skipped = skip_error(view);
    ++seen;
    // Names starting with y must parse and skip cleanly, and names starting with n must fail both
    // ways. Any other name is read through both paths with no expectation on the outcome.
    if (name[0] == 'y') {
      EXPECT_TRUE(value.ok()) << name << ": " << value.error().text();
      EXPECT_EQ(skipped, "") << name;
      // What was read writes back to text that reads as the same value.
      if (value.ok()) {
        const auto again = parse_value(to_json_text(*value));
        ASSERT_TRUE(again.ok()) << name;
        EXPECT_EQ(*again, *value) << name;
      }
    } else if (name[0] == 'n') {
      EXPECT_FALSE(value.ok()) << name;
      EXPECT_NE(skipped, "") << name;
    }
  }
  // Requiring more than 300 files keeps a near-empty directory from passing unnoticed.
  EXPECT_GT(seen, 300);
}

TEST(Reader, SyntaxErrorPositions) {
  // The column is that of the offending byte, or the end of the text.
  const struct {
    const char* text;
    const char* error;
  } kRows[] = {
      {"", "EOF while parsing a value at line 1 column 0"},
      {"[1,]", "trailing comma at line 1 column 4"},
      {"{\"a\":1,}", "trailing comma at line 1 column 8"},
      {"[1 2]", "expected `,` or `]` at line 1 column 4"},
      {"{\"a\":1 \"b\":2}", "expected `,` or `}` at line 1 column 8"},
      {"{1:2}", "key must be a string at line 1 column 2"},
      {"{\"a\" 1}", "expected `:` at line 1 column 6"},
      {"[01]", "invalid number at line 1 column 3"},
      {"-", "EOF while parsing a value at line 1 column 1"},
      {"-a", "invalid number at line 1 column 2"},
      {"1.", "EOF while parsing a value at line 1 column 2"},
      {"1.e5", "invalid number at line 1 column 3"},
      {"1e+", "EOF while parsing a value at line 1 column 3"},
      {"[tru]", "expected ident at line 1 column 5"},
      {"nul", "EOF while parsing a value at line 1 column 3"},
      {"\"ab", "EOF while parsing a string at line 1 column 3"},
      {"\"a\tb\"",
       "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"},
      {"\"\\x\"", "invalid escape at line 1 column 3"},
      {"\"\\u12G4\"", "invalid escape at line 1 column 6"},
      {"\"\\u12", "EOF while parsing a string at line 1 column 5"},
      {"\"\\udc00\"", "lone trailing surrogate in hex escape at line 1 column 7"},
      {"\"\\ud800\"", "lone leading surrogate in hex escape at line 1 column 8"},
      {"\"\\ud800\\u0041\"", "lone leading surrogate in hex escape at line 1 column 13"},
      {"\"\\ud800", "EOF while parsing a string at line 1 column 7"},
      {"\"\xFF\"", "invalid unicode code point at line 1 column 2"},
      {"\"\xED\xA0\x80\"", "invalid unicode code point at line 1 column 2"},
      {"\xEF\xBB\xBF[]", "expected value at line 1 column 1"},
      {"[]\n\n  ]", "trailing characters at line 3 column 3"},
      {"[\n1,\n\n2,,]", "expected value at line 4 column 3"},
      {"[\r\n1 x]", "expected `,` or `]` at line 2 column 3"},
      {"1e999", "number out of range at line 1 column 5"},
      {"[\f]", "expected value at line 1 column 2"},
  };
  for (const auto& r : kRows) {
    const auto value = parse_value(r.text);
    EXPECT_EQ(value.ok() ? "" : value.error().text(), r.error) << r.text;
    // Each row must give the same error from skip_error as from parse_value, apart from "1e999".
    EXPECT_EQ(skip_error(r.text), r.error == std::string("number out of range at line 1 column 5")
                                      ? ""  // a skipped number is only checked for its syntax
                                      : r.error)
        << r.text;
  }
}

// The calls follow the document: begin_object, then next_key before each member; begin_array, then
// next_element before each element; end_array or end_object once the matching next call returns
// End. peek tells which read to call next.
TEST(Reader, PullApi) {
  Reader r(R"( {"a": [1, -2, 2.5, "x"], "b": {"c": null}, "d": true} )");
  ASSERT_EQ(r.peek(), Kind::Object);
  ASSERT_TRUE(r.begin_object());
  std::string key;
  ASSERT_EQ(r.next_key(key), Next::Item);
  EXPECT_EQ(key, "a");
  ASSERT_EQ(r.peek(), Kind::Array);
  ASSERT_TRUE(r.begin_array());
  std::vector<Number> numbers;
  while (r.next_element() == Next::Item) {
    // The loop stops at "x" after next_element has already advanced to it, which is why
    // read_string follows without another next_element.
    if (r.peek() != Kind::Number) break;
    ASSERT_TRUE(r.read_number(numbers.emplace_back()));
  }
  ASSERT_EQ(numbers.size(), 3u);
  EXPECT_EQ(numbers[0], (Number{Number::Kind::Unsigned, 1, 0, 0}));
  EXPECT_EQ(numbers[1], (Number{Number::Kind::Signed, 0, -2, 0}));
  EXPECT_EQ(numbers[2], (Number{Number::Kind::Float, 0, 0, 2.5}));
  std::string s;
  ASSERT_TRUE(r.read_string(s));
  EXPECT_EQ(s, "x");
  ASSERT_EQ(r.next_element(), Next::End);
  ASSERT_TRUE(r.end_array());
  ASSERT_EQ(r.next_key(key), Next::Item);
  EXPECT_EQ(key, "b");
  // skip_value consumes the whole "b" object, leaving the reader at the next key.
  ASSERT_TRUE(r.skip_value());
  ASSERT_EQ(r.next_key(key), Next::Item);
  bool b = false;
  ASSERT_TRUE(r.read_bool(b));
  EXPECT_TRUE(b);
  ASSERT_EQ(r.next_key(key), Next::End);
  ASSERT_TRUE(r.end_object());
  // finish succeeds here because only trailing whitespace follows the value.
  EXPECT_TRUE(r.finish());
  EXPECT_TRUE(r.ok());
}

// After the first error every later call fails, and a later fail neither succeeds nor replaces the
// recorded message.
TEST(Reader, FailuresAreSticky) {
  Reader r("[x]");
  ASSERT_TRUE(r.begin_array());
  ASSERT_EQ(r.next_element(), Next::Item);
  // peek at 'x' records the error and returns no kind.
  EXPECT_FALSE(r.peek().has_value());
  EXPECT_EQ(r.error().text(), "expected value at line 1 column 2");
  EXPECT_EQ(r.next_element(), Next::Failed);
  EXPECT_FALSE(r.finish());
  EXPECT_FALSE(r.fail("later"));
  EXPECT_EQ(r.error().text(), "expected value at line 1 column 2");
}

// fail_invalid_type reads the value at the current position to name it in the message. For scalars
// the column ends at the value's last byte, as " 300" giving column 4 shows.
TEST(Reader, InvalidTypeNamesTheValueMet) {
  const struct {
    const char* text;
    const char* error;
  } kRows[] = {
      {"null", "invalid type: null, expected x at line 1 column 4"},
      {"false", "invalid type: boolean `false`, expected x at line 1 column 5"},
      {" 300", "invalid type: integer `300`, expected x at line 1 column 4"},
      {"-7", "invalid type: integer `-7`, expected x at line 1 column 2"},
      {"-9223372036854775808",
       "invalid type: integer `-9223372036854775808`, expected x at line 1 column 20"},
      {"18446744073709551615",
       "invalid type: integer `18446744073709551615`, expected x at line 1 column 20"},
      {"1e2", "invalid type: floating point `100.0`, expected x at line 1 column 3"},
      {"\"a\\\"\\u00e9\\u0301\\t\"",
       "invalid type: string \"a\\\"é\\u{301}\\t\", expected x at line 1 column 19"},
      {"\n  [1]", "invalid type: sequence, expected x at line 2 column 2"},
      {"{}", "invalid type: map, expected x at line 1 column 0"},
  };
  for (const auto& row : kRows) {
    Reader r(row.text);
    EXPECT_FALSE(r.fail_invalid_type("x"));
    EXPECT_EQ(r.error().text(), row.error) << row.text;
  }
}

// A hundred thousand nested arrays or objects are skipped whole, and unterminated ones report EOF
// at the last byte.
TEST(Reader, SkipsAnyDepthWithoutRecursion) {
  const std::string open(100'000, '[');
  const std::string close(100'000, ']');
  EXPECT_EQ(skip_error(open + close), "");
  EXPECT_EQ(skip_error(open), "EOF while parsing a list at line 1 column 100000");
  std::string objects;
  for (int i = 0; i < 100'000; ++i) objects += "{\"k\":";
  EXPECT_EQ(skip_error(objects + "1" + std::string(100'000, '}')), "");
  // Each "{"k":" prefix is five bytes, so the text ends at column 500000.
  EXPECT_EQ(skip_error(objects), "EOF while parsing a value at line 1 column 500000");
  // 100000 brackets, then '1' and ',', put the offending ']' at column 100003.
  EXPECT_EQ(skip_error(open + "1," + close), "trailing comma at line 1 column 100003");
}

// Every text here is malformed inside something skipped. The faults are a trailing comma, a key
// without a value, a bad escape, a raw control byte, a leading zero, a lone surrogate, a cut UTF-8
// sequence and a misspelled literal.
TEST(Reader, SkipChecksWhatItSkips) {
  for (const char* text :
       {"[1,]", "{\"a\"}", "{\"a\":}", "[\"\\q\"]", "[\"\x01\"]", "[01]", "[1.]", "{\"a\":1,}",
        "[\"\\ud800\"]", "[\"\xC3\"]", "[nulx]", "{\"\\ud800\":1}"}) {
    EXPECT_NE(skip_error(text), "") << text;
  }
  EXPECT_EQ(skip_error("[1, [2, {\"a\": [3, {}]}], \"x\", {\"b\": null}]"), "");
}

}  // namespace
}  // namespace kavro::json
