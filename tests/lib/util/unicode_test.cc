// Lower-casing (util/unicode.h) of text longer than ICU's 32-bit lengths,
// tried with small pieces: the pieces must give what the whole text gives.
#include <gtest/gtest.h>

#include <string>

#include "util/unicode.h"

namespace kavro::unicode {
namespace {

TEST(Unicode, LowersLongTextInPiecesAsAWhole) {
  // Words of up to 12 bytes with final sigmas, a dotted capital I (which
  // lowers to two characters) and a word of letters of three bytes.
  std::string text;
  for (int i = 0; i < 50; ++i) {
    text += "\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3 \xCE\x9B\xCE\x9F\xCE\x93\xCE\x9F\xCE\xA3\t"
            "\xC4\xB0STANBUL\n\xE1\xBA\x9E\xE1\xBA\x9E \xCE\xA3\xCE\x91\xCE\xA3 ";
  }
  EXPECT_EQ(detail::to_lower(text, 16), to_lower(text));
  EXPECT_NE(to_lower(text), text);
  // A word longer than a piece is cut between characters.
  const std::string word(40, 'A');
  const std::string dotted = "\xC4\xB0\xC4\xB0\xC4\xB0\xC4\xB0\xC4\xB0\xC4\xB0\xC4\xB0";
  EXPECT_EQ(detail::to_lower(dotted + word, 5), to_lower(dotted + word));
}

}  // namespace
}  // namespace kavro::unicode
