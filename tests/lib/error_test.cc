#include "error.h"

#include <gtest/gtest.h>

namespace kavro {
namespace {

TEST(KavroError, Messages) {
  const struct {
    KavroError error;
    const char* message;
  } kRows[] = {
      {KavroError::UnknownBook("Jo\"hn"), "unknown book \"Jo\\\"hn\""},
      {KavroError::UnknownGenre(""), "unknown genre \"\""},
      {KavroError::InvalidPassage("a\nb"), "could not parse the passage \"a\\nb\""},
      {KavroError::InvalidPassage("Genèse 1"), "could not parse the passage \"Genèse 1\""},
      {KavroError::InvalidOsis("gen.1.1"), "invalid OSIS reference \"gen.1.1\""},
      {KavroError::InvalidData("book id 3 is used more than once (by Leviticus)"),
       "invalid book data: book id 3 is used more than once (by Leviticus)"},
      {KavroError::UnknownBook("a\x07"
                               "b\xC2\xA0"
                               "c\\d\t'e f\r\0g"),
       "unknown book \"a\\u{7}b\\u{a0}c\\\\d\\t'e f\\r\""},
      {KavroError::UnknownBook(std::string("x\0y", 3)), "unknown book \"x\\0y\""},
      // Ill-formed bytes from a C++ caller become U+FFFD: the message stays UTF-8.
      {KavroError::UnknownBook("a\xFF"
                               "b\xC3"),
       "unknown book \"a\xEF\xBF\xBD"
       "b\xEF\xBF\xBD\""},
      // Combining acute accent (Grapheme_Extend) and a private-use character.
      {KavroError::UnknownBook("e\xCC\x81\xEE\x80\x80"), "unknown book \"e\\u{301}\\u{e000}\""},
      // C1 control, DEL, soft hyphen (Cf), line and paragraph separators,
      // an unassigned code point; an emoji and a letter stay as they are.
      {KavroError::UnknownGenre("\xC2\x85\x7F\xC2\xAD\xE2\x80\xA8\xE2\x80\xA9\xCD\xB8"
                                "\xF0\x9F\x98\x80\xC3\xA9"),
       "unknown genre \"\\u{85}\\u{7f}\\u{ad}\\u{2028}\\u{2029}\\u{378}\xF0\x9F\x98\x80\xC3\xA9\""},
  };
  for (const auto& r : kRows) EXPECT_EQ(r.error.message(), r.message) << r.message;
}

TEST(KavroError, DebugForm) {
  EXPECT_EQ(KavroError::InvalidData("x").debug(), "InvalidData(\"x\")");
  EXPECT_EQ(KavroError::UnknownBook("Jo").debug(), "UnknownBook(\"Jo\")");
}

}  // namespace
}  // namespace kavro
