// Lower-casing (util/unicode.h) of text longer than ICU's 32-bit lengths,
// tried with small pieces: the pieces must give what the whole text gives.
#include "util/unicode.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kavro::unicode {
namespace {

// Full lower-casing: ASCII (answered without ICU) to the ends of the
// alphabet, final sigma, and text that grows as it lowers (U+0130 and U+023A
// lower to one byte more), far past the room first given to ICU.
TEST(Unicode, LowersFully) {
  std::string dotted;
  std::string dotted_lower;
  for (int i = 0; i < 64; ++i) {
    dotted += "İȺ";
    dotted_lower += "i̇ⱥ";
  }
  const struct {
    std::string in;
    std::string want;
  } kRows[] = {
      {"@AZ[`az{", "@az[`az{"},
      {"ΟΔΟΣ ΣΑ ΑΣ.Β", "οδος σα ασ.β"},
      {dotted, dotted_lower},
  };
  for (const auto& r : kRows) EXPECT_EQ(to_lower(r.in), r.want) << r.in;
}

TEST(Unicode, LowersLongTextInPiecesAsAWhole) {
  // Words of up to 12 bytes with final sigmas, a dotted capital I (which
  // lowers to two characters) and a word of letters of three bytes.
  std::string text;
  for (int i = 0; i < 50; ++i) {
    text +=
        "\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3 \xCE\x9B\xCE\x9F\xCE\x93\xCE\x9F\xCE\xA3\t"
        "\xC4\xB0STANBUL\n\xE1\xBA\x9E\xE1\xBA\x9E \xCE\xA3\xCE\x91\xCE\xA3 ";
  }
  EXPECT_EQ(detail::to_lower(text, 16), to_lower(text));
  EXPECT_NE(to_lower(text), text);
  // A word longer than a piece is cut between characters.
  const std::string word(40, 'A');
  const std::string dotted = "\xC4\xB0\xC4\xB0\xC4\xB0\xC4\xB0\xC4\xB0\xC4\xB0\xC4\xB0";
  EXPECT_EQ(detail::to_lower(dotted + word, 5), to_lower(dotted + word));
}

// Whether a capital sigma ends a word is the one context lower-casing reads,
// and it looks through case-ignorable characters ('.', ''', ':', combining
// marks) but never across white space. So with pieces cut after white space,
// every piece size larger than the longest run without ASCII white space
// lowers as the whole text does. The words put a sigma before and after
// case-ignorables, letters and white space; the separators are white space
// of every kind, including some (U+0085, U+00A0, U+2003) that no piece is cut
// after, so that runs are longer than words.
TEST(Unicode, LowersInPiecesCutAfterWhiteSpaceAsAWhole) {
  const std::string_view kWords[] = {
      "ΑΣ.Β", "Α.Σ", "ΟΔΟΣ.", "Σ.Α",      "ΑΣ'Β",      "Α'Σ",      "ΑΣ:Β",     "ΑΠΣ", "Σ",
      "ΣΑ",   "ΑΣ1", "ΑΣΑ",   "ΑΣ\u0301", "ΑΣ\u0301Β", "Α\u0301Σ", "İSTANBUL", "ẞȺ",  "𐐀𐐁Σ",
  };
  const std::string_view kSpaces[] = {" ",  "\t", "\n",     "\r\n",   "\v",
                                      "\f", "  ", "\u0085", "\u00A0", "\u2003"};
  std::string text;
  for (std::size_t i = 0; i < 3 * std::size(kWords); ++i) {
    text += kWords[i % std::size(kWords)];
    text += kSpaces[i % std::size(kSpaces)];
  }
  std::size_t longest = 0;
  for (std::size_t run = 0; const char c : text) {
    run = c == ' ' || (c >= '\t' && c <= '\r') ? 0 : run + 1;
    longest = std::max(longest, run);
  }
  const std::string whole = to_lower(text);
  for (std::size_t piece = longest + 1; piece <= text.size(); ++piece) {
    ASSERT_EQ(detail::to_lower(text, piece), whole) << "pieces of " << piece;
  }
  // With no capital sigma, a word longer than a piece may be cut between any
  // two characters: pieces as small as the longest character.
  const std::string word = "İ€𐐀ẞȺÉ1İİ𐐁ȺȺ€ẞ";
  for (std::size_t piece = 4; piece <= word.size(); ++piece) {
    ASSERT_EQ(detail::to_lower(word, piece), to_lower(word)) << "pieces of " << piece;
  }
}

// ICU takes 32-bit lengths: a piece, and what it lowers to, must both fit.
// How much a character can grow under lower-casing is read from ICU.
TEST(Unicode, PiecesAndWhatTheyLowerToFitIcuLengths) {
  std::size_t from = 1;  // the most growth seen: `from` bytes to `to`
  std::size_t to = 1;
  for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    if (!u_hasBinaryProperty(static_cast<UChar32>(cp), UCHAR_CHANGES_WHEN_LOWERCASED)) continue;
    std::string c;
    append_utf8(c, cp);
    const std::size_t lower = to_lower(c).size();
    if (lower * from > to * c.size()) {
      from = c.size();
      to = lower;
    }
  }
  EXPECT_LE(detail::kPiece * to / from, std::size_t{INT32_MAX})
      << "characters of " << from << " bytes lower to " << to;
}

}  // namespace
}  // namespace kavro::unicode
