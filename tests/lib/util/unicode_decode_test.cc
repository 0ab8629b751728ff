// UTF-8 decoding, validation and unit counts (util/unicode.h): the decoder
// and the validator diffed against ICU's U8_NEXT, which they must agree with
// byte for byte, the counts
// against a byte-at-a-time count, and both run at offsets past 2^31 and
// 2^32, which no 32-bit position can hold.
#include <gtest/gtest.h>
#include <unicode/utf8.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "testing/mapped_text.h"
#include "util/unicode.h"

namespace kavro::unicode {
namespace {

// ICU's reading of the character at `pos`: the scalar value or U+FFFD, and
// the bytes it consumed (the maximal invalid prefix for an ill-formed one).
Decoded icu_decode(std::string_view text, std::size_t pos) {
  const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
  auto i = static_cast<int32_t>(pos);
  UChar32 c;
  U8_NEXT(s, i, static_cast<int32_t>(text.size()), c);
  const auto len = static_cast<std::size_t>(i) - pos;
  if (c < 0) return {0xFFFD, len, false};
  return {static_cast<char32_t>(c), len, true};
}

std::string hex(std::string_view bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out += kDigits[c >> 4];
    out += kDigits[c & 0xF];
    out += ' ';
  }
  return out;
}

// Whether ICU reads the whole text without an ill-formed sequence.
bool icu_valid(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const Decoded d = icu_decode(text, pos);
    if (!d.valid) return false;
    pos += d.len;
  }
  return true;
}

void expect_same_as_icu(std::string_view text) {
  const Decoded mine = decode(text, 0);
  const Decoded icu = icu_decode(text, 0);
  ASSERT_EQ(mine.cp, icu.cp) << hex(text);
  ASSERT_EQ(mine.len, icu.len) << hex(text);
  ASSERT_EQ(mine.valid, icu.valid) << hex(text);
  ASSERT_EQ(is_valid_utf8(text), icu_valid(text)) << hex(text);
}

// Every pair of bytes, and every sequence of up to four bytes drawn from the
// values where the rules change (ASCII, each continuation range's ends, each
// kind of lead byte, the never-valid bytes), each at the end of the text
// (cut short) and followed by more text.
TEST(UnicodeDecode, AgreesWithIcuOnEveryKindOfSequence) {
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) {
      const char pair[] = {static_cast<char>(a), static_cast<char>(b), 'x'};
      expect_same_as_icu(std::string_view(pair, 2));
      expect_same_as_icu(std::string_view(pair, 3));
    }
  }
  const unsigned char kEdges[] = {0x00, 0x41, 0x7F, 0x80, 0x81, 0x8F, 0x90, 0x9F, 0xA0, 0xA1,
                                  0xBF, 0xC0, 0xC1, 0xC2, 0xC3, 0xDF, 0xE0, 0xE1, 0xEC, 0xED,
                                  0xEE, 0xEF, 0xF0, 0xF1, 0xF3, 0xF4, 0xF5, 0xF7, 0xF8, 0xFF};
  std::string text(5, 'x');
  for (unsigned char a : kEdges) {
    for (unsigned char b : kEdges) {
      for (unsigned char c : kEdges) {
        for (unsigned char d : kEdges) {
          text[0] = static_cast<char>(a);
          text[1] = static_cast<char>(b);
          text[2] = static_cast<char>(c);
          text[3] = static_cast<char>(d);
          expect_same_as_icu(std::string_view(text).substr(0, 3));
          expect_same_as_icu(std::string_view(text).substr(0, 4));
          expect_same_as_icu(text);
        }
      }
    }
  }
}

// The counts read eight bytes at a time: every length from 0 to 40 and every
// alignment, over text with characters of each length.
TEST(UnicodeDecode, CountsCharactersAndUtf16Units) {
  const std::string_view pieces[] = {"a", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\n"};
  std::string text;
  for (std::size_t i = 0; text.size() < 64; i = (i + 2) % std::size(pieces)) text += pieces[i];
  for (std::size_t from = 0; from < 8; ++from) {
    for (std::size_t len = 0; len <= 40; ++len) {
      const std::string_view slice = std::string_view(text).substr(from, len);
      std::size_t chars = 0;
      std::size_t units = 0;
      for (unsigned char c : slice) {
        chars += (c & 0xC0) != 0x80;
        units += ((c & 0xC0) != 0x80) + (c >= 0xF0);
      }
      EXPECT_EQ(char_count(slice), chars) << from << "+" << len;
      EXPECT_EQ(utf16_count(slice), units) << from << "+" << len;
    }
  }
}

TEST(UnicodeDecode, ReadsPastTwoAndFourGibibytes) {
  constexpr std::size_t k2G = std::size_t{1} << 31;
  constexpr std::size_t k4G = std::size_t{1} << 32;
  test_support::MappedText huge(k4G + 4096);  // takes a few pages
  if (!huge.ok()) GTEST_SKIP() << "no 4 GiB of address space to map";
  huge.write(k2G - 1, "\xC3\xA9");          // é across the 2 GiB mark
  huge.write(k2G + 5, "\xF0\x9F\x98\x80");  // U+1F600
  huge.write(k2G + 20, "\xE2\x82");         // cut short by ASCII
  huge.write(k4G - 2, "\xE2\x80\x94");      // em dash across the 4 GiB mark
  huge.write(k4G + 4093, "\xF0\x9F\x98");   // cut short by the end of the text
  const std::string_view text = huge.text();

  const struct {
    std::size_t pos;
    char32_t cp;
    std::size_t len;
    bool valid;
  } rows[] = {
      {k2G - 1, U'é', 2, true},   {k2G + 5, 0x1F600, 4, true},    {k2G + 20, 0xFFFD, 2, false},
      {k4G - 2, 0x2014, 3, true}, {k4G + 4093, 0xFFFD, 3, false}, {k4G + 4092, 0, 1, true},
  };
  for (const auto& r : rows) {
    const Decoded d = decode(text, r.pos);
    EXPECT_EQ(d.cp, r.cp) << r.pos;
    EXPECT_EQ(d.len, r.len) << r.pos;
    EXPECT_EQ(d.valid, r.valid) << r.pos;
    if (r.valid) {
      const Decoded back = decode_before(text, r.pos + r.len);
      EXPECT_EQ(back.cp, r.cp) << r.pos;
      EXPECT_EQ(back.len, r.len) << r.pos;
    }
  }
  EXPECT_FALSE(is_char_boundary(text, k2G));
  EXPECT_TRUE(is_char_boundary(text, k2G + 1));
  EXPECT_TRUE(is_valid_utf8(text.substr(k2G - 64, 80)));  // é and U+1F600
  EXPECT_FALSE(is_valid_utf8(text.substr(k2G, 64)));
  EXPECT_TRUE(is_valid_utf8(text.substr(k4G - 64, 128)));
  EXPECT_EQ(char_count(text.substr(k2G - 1, 10)), 6u);   // é, 4 NULs, U+1F600
  EXPECT_EQ(utf16_count(text.substr(k2G - 1, 10)), 7u);  // the emoji is a pair
}

}  // namespace
}  // namespace kavro::unicode
