// UTF-8 decoding, validation and unit counts (util/unicode.h): the decoder,
// forwards and backwards, and the validator diffed against ICU's U8_NEXT,
// which they must agree with byte for byte, the counts against a
// byte-at-a-time count, and both run at offsets past 2^31 and 2^32, which no
// 32-bit position can hold.
#include <gtest/gtest.h>
#include <unicode/utf8.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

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

// The character that ends just before `pos` as ICU reads the text from its
// start; where none ends there (pos is inside one), the byte before pos is a
// U+FFFD of its own.
Decoded icu_decode_before(std::string_view text, std::size_t pos) {
  for (std::size_t at = 0; at < pos;) {
    const Decoded d = icu_decode(text, at);
    at += d.len;
    if (at == pos) return d;
  }
  return {0xFFFD, 1, false};
}

std::string dump(const Decoded& d) {
  char cp[16];
  std::snprintf(cp, sizeof cp, "U+%04X x", static_cast<unsigned>(d.cp));
  return cp + std::to_string(d.len) + (d.valid ? "" : " ill-formed");
}

void expect_same_as_icu(std::string_view text) {
  ASSERT_EQ(dump(decode(text, 0)), dump(icu_decode(text, 0))) << hex(text);
  ASSERT_EQ(dump(decode_before(text, text.size())), dump(icu_decode_before(text, text.size())))
      << hex(text) << "backwards";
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

// The validator skips ASCII eight bytes at a time between characters and
// reads sixteen bytes a stride otherwise, so a sequence is judged differently
// depending on where the strides fall. Each sequence, whole or broken after
// each of its bytes by an ASCII run (shorter than, as long as and longer
// than a word or a stride), stands after ASCII of every length up to three
// words, behind nothing or a character that starts the strides early. Each
// text is an exact-size copy, so that the sanitizers see a read past its end.
TEST(UnicodeDecode, ValidatesSequencesBrokenByAsciiRunsAsIcuReadsThem) {
  const std::string_view kFirst[] = {"", "\xC3\xA9", "\xF0\x9F\x98\x80"};
  const std::string_view kSequences[] = {
      "\xC3\xA9",          // é
      "\xE2\x82\xAC",      // €
      "\xF0\x9F\x98\x80",  // 😀
      "\xE0\xA0\x80",      // U+0800, the lowest second byte after E0
      "\xED\x9F\xBF",      // U+D7FF, the highest after ED
      "\xF0\x90\x80\x80",  // U+10000, the lowest after F0
      "\xF4\x8F\xBF\xBF",  // U+10FFFF, the highest after F4
      "\xC3",              // cut short
      "\xE2\x82",          // cut short
      "\xF0\x9F\x98",      // cut short
      "\xC0\xAF",          // overlong
      "\xE0\x9F\xBF",      // overlong
      "\xF0\x8F\xBF\xBF",  // overlong
      "\xED\xA0\x80",      // a surrogate
      "\xF4\x90\x80\x80",  // past U+10FFFF
      "\xF5\x80\x80\x80",  // past U+10FFFF
      "\x80",              // a stray continuation byte
      "\xBF",              // a stray continuation byte
      "\xFF",              // never in UTF-8
  };
  const std::size_t kRuns[] = {0, 1, 7, 8, 9, 15, 16, 17, 24};
  for (const std::string_view first : kFirst) {
    for (const std::string_view sequence : kSequences) {
      for (std::size_t before = 0; before < 24; ++before) {
        for (std::size_t cut = 1; cut <= sequence.size(); ++cut) {
          for (const std::size_t run : kRuns) {
            if (run == 0 && cut < sequence.size()) continue;  // the same text as unbroken
            const std::string text = std::string(first) + std::string(before, 'a') +
                                     std::string(sequence.substr(0, cut)) + std::string(run, 'b') +
                                     std::string(sequence.substr(cut));
            const std::vector<char> exact(text.begin(), text.end());
            const std::string_view view(exact.data(), exact.size());
            ASSERT_EQ(is_valid_utf8(view), icu_valid(view)) << hex(view);
          }
        }
      }
    }
  }
}

// A view that ends inside a character, as the prefix of a text whose next
// byte would complete it and as an exact-size copy: the character is cut
// short, U+FFFD over the bytes the view holds. In the whole text no
// character ends at the cut.
TEST(UnicodeDecode, ViewsCutInsideACharacterReadItAsCutShort) {
  const std::string_view kChars[] = {"\xC3\xA9",         "\xDF\xBF",        "\xE0\xA0\x80",
                                     "\xE2\x82\xAC",     "\xED\x9F\xBF",    "\xF0\x90\x80\x80",
                                     "\xF0\x9F\x98\x80", "\xF4\x8F\xBF\xBF"};
  for (const std::string_view before : {"", "a", "\xC3\xA9"}) {
    for (const std::string_view c : kChars) {
      const std::string whole = std::string(before) + std::string(c) + "z";
      const std::size_t pos = before.size();
      for (std::size_t cut = 1; cut < c.size(); ++cut) {
        const std::size_t end = pos + cut;
        const std::vector<char> exact(whole.begin(),
                                      whole.begin() + static_cast<std::ptrdiff_t>(end));
        const std::string want = dump({0xFFFD, cut, false});
        for (const std::string_view view :
             {std::string_view(whole).substr(0, end), std::string_view(exact.data(), end)}) {
          ASSERT_EQ(dump(icu_decode(view, pos)), want) << hex(view);
          EXPECT_EQ(dump(decode(view, pos)), want) << hex(view);
          EXPECT_EQ(dump(decode_multibyte(view, pos)), want) << hex(view);
          EXPECT_EQ(dump(decode_before(view, end)), want) << hex(view);
        }
        EXPECT_EQ(dump(decode_before(whole, end)), dump(icu_decode_before(whole, end)))
            << hex(whole) << " before " << end;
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
