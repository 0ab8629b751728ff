/*
 * Tests the Value tree that parse_value builds, its typed accessors and find lookups, and the
 * compact text to_json_text writes back. It also checks the nesting limit of 128 and the describe
 * and invalid_type wording used in errors.
 */
#include "util/json/value.h"

#include <gtest/gtest.h>

#include <string>

namespace kavro::json {
namespace {

// find returns a pointer to a member, or nullptr when the key is absent or the value is not an
// object.
TEST(Value, ParsesEveryType) {
  const auto v = parse_value(
      R"({"n": null, "t": true, "f": false, "u": 7, "i": -7, "x": 0.5, "s": "a\u00e9",
          "a": [1, [2]], "o": {"k": "v"}, "o": {"k": "w"}})");
  ASSERT_TRUE(v.ok()) << v.error().text();
  ASSERT_EQ(v->type(), Value::Type::Object);
  EXPECT_TRUE(v->find("n")->is_null());
  EXPECT_EQ(*v->find("t")->if_bool(), true);
  EXPECT_EQ(v->find("u")->as_u64(), 7u);
  EXPECT_EQ(v->find("u")->as_i64(), 7);
  EXPECT_EQ(v->find("i")->as_i64(), -7);
  // as_u64 is empty for a negative integer, while as_i64 also reads a non-negative one.
  EXPECT_FALSE(v->find("i")->as_u64().has_value());
  EXPECT_EQ(*v->find("x")->if_float(), 0.5);
  EXPECT_EQ(*v->find("s")->if_string(), "a\xC3\xA9");
  EXPECT_EQ(*v->find("a"), Value(Value::Array{1, Value::Array{2}}));
  // A key given again keeps the later value.
  EXPECT_EQ(*v->find("o"), Value(Value::Object{{"k", "w"}}));
  EXPECT_EQ(v->find("missing"), nullptr);
  EXPECT_EQ(v->find("s")->find("x"), nullptr);
}

TEST(Value, IntegersAndFloats) {
  // Integer holds anything from INT64_MIN to UINT64_MAX. One past that, "-0" and any literal with
  // a point become Float.
  EXPECT_EQ(parse_value("18446744073709551615")->as_u64(), 18446744073709551615ull);
  EXPECT_EQ(parse_value("-9223372036854775808")->as_i64(), INT64_MIN);
  EXPECT_EQ(parse_value("18446744073709551616")->type(), Value::Type::Float);
  EXPECT_EQ(parse_value("-0")->type(), Value::Type::Float);
  EXPECT_EQ(parse_value("1.0")->type(), Value::Type::Float);
  EXPECT_EQ(parse_value("0")->type(), Value::Type::Integer);
  // An int and a u64 holding the same value compare equal.
  EXPECT_EQ(Value(5), Value(std::uint64_t{5}));
  EXPECT_EQ(Value(-5).as_i64(), -5);
}

TEST(Value, WritesCompactTextInKeyOrder) {
  const auto v = parse_value(
      "{\"b\": [1, -2, 1.5, 1e300, -0.0, \"x\\n\\u0001\\u001f\\\"\\\\/\xC3\xA9\\u2028\"],"
      " \"a\": null, \"c\": {\"\": true, \"A\": false}}");
  ASSERT_TRUE(v.ok()) << v.error().text();
  EXPECT_EQ(
      to_json_text(*v),
      "{\"a\":null,\"b\":[1,-2,1.5,1e300,-0.0,\"x\\n\\u0001\\u001f\\\"\\\\/\xC3\xA9\xE2\x80\xA8\"],"
      "\"c\":{\"\":true,\"A\":false}}");
  EXPECT_EQ(*parse_value(to_json_text(*v)), *v);
  // NaN has no JSON form and is written as null.
  EXPECT_EQ(to_json_text(Value(std::numeric_limits<double>::quiet_NaN())), "null");
  EXPECT_EQ(to_json_text(Value(Value::Object{{"book", "name"}, {"join_adjacent", false}})),
            "{\"book\":\"name\",\"join_adjacent\":false}");
}

// Depth 128 parses; the 129th '[' fails at its own column.
TEST(Value, NestsAtMost128Levels) {
  auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  EXPECT_TRUE(parse_value(nested(128)).ok());
  const auto too_deep = parse_value(nested(129));
  ASSERT_FALSE(too_deep.ok());
  EXPECT_EQ(too_deep.error().text(), "recursion limit exceeded at line 1 column 129");
  std::string objects;
  for (int i = 0; i < 129; ++i) objects += "{\"a\":";
  // Each "{"a":" prefix is five bytes, so 128 of them end at column 640 and the 129th '{' is at
  // 641.
  EXPECT_EQ(parse_value(objects).error().text(), "recursion limit exceeded at line 1 column 641");
  // Hostile depth fails at the limit, long before the stack would matter.
  const auto hostile = parse_value(std::string(100'000, '['));
  ASSERT_FALSE(hostile.ok());
  EXPECT_EQ(hostile.error().text(), "recursion limit exceeded at line 1 column 129");
}

TEST(Value, HostileInputFailsCleanly) {
  for (const std::string& text :
       {std::string(10'000, '1'), "[" + std::string(10'000, '1') + "e1]",
        std::string("\"\\ud800\""), std::string("\"\\udc00\\ud800\""), std::string("[1, 2"),
        std::string("\"abc"), std::string("\xEF\xBB\xBF") + "1", std::string("{\"a\":\"\\u00\"}"),
        std::string("[-]"), std::string("\"\xF0\x9F\x98\""), std::string("tru"),
        std::string("{\"a\" 1}")}) {
    EXPECT_FALSE(parse_value(text).ok()) << text.substr(0, 40);
  }
  // A fraction of ten thousand digits stays in range and parses.
  EXPECT_TRUE(parse_value("0." + std::string(10'000, '5')).ok());
}

TEST(Value, Describe) {
  EXPECT_EQ(describe(Value()), "null");
  EXPECT_EQ(describe(Value(true)), "boolean `true`");
  EXPECT_EQ(describe(Value(2)), "integer `2`");
  EXPECT_EQ(describe(Value(-2)), "integer `-2`");
  EXPECT_EQ(describe(Value(1.0)), "floating point `1.0`");
  EXPECT_EQ(describe(Value("N\"a\tme")), "string \"N\\\"a\\tme\"");
  EXPECT_EQ(describe(Value(Value::Array{})), "sequence");
  EXPECT_EQ(describe(Value(Value::Object{})), "map");
  // invalid_type builds an error with no position, so line is 0 and the text has no suffix.
  const JsonError e = invalid_type(Value(5), "a string");
  EXPECT_EQ(e.text(), "invalid type: integer `5`, expected a string");
  EXPECT_EQ(e.line(), 0u);
}

}  // namespace
}  // namespace kavro::json
