// Unicode facts the library needs, in one place: UTF-8 decoding, the
// properties the grammar and the matcher test, full lower-casing, and unit
// counts for offsets. Only unicode.cc sees ICU. Decoding never fails: an
// ill-formed sequence decodes as U+FFFD over its maximal invalid prefix, so
// text that skipped validation is still read safely.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kavro::unicode {

struct Decoded {
  char32_t cp;      // the scalar value, or U+FFFD for an ill-formed sequence
  std::size_t len;  // bytes consumed, at least 1
  bool valid;
};

// decode for a character that is not ASCII.
Decoded decode_multibyte(std::string_view text, std::size_t pos);

// The first byte at or after `pos` that is not ASCII, or the text's size:
// the scans that care only about characters beyond ASCII skip the rest
// eight bytes at a time.
inline std::size_t skip_ascii(std::string_view text, std::size_t pos) {
  const std::size_t n = text.size();
  for (; pos + sizeof(std::uint64_t) <= n; pos += sizeof(std::uint64_t)) {
    std::uint64_t w;
    __builtin_memcpy(&w, text.data() + pos, sizeof w);
    if (w & 0x8080808080808080ull) break;
  }
  while (pos < n && static_cast<unsigned char>(text[pos]) < 0x80) ++pos;
  return pos;
}

// Decodes the character starting at byte `pos` (pos < text.size()). ASCII,
// most of what the grammar and the matcher read, and two-byte characters
// (Latin letters with accents, Greek, Cyrillic, Hebrew, Arabic) are answered
// inline.
inline Decoded decode(std::string_view text, std::size_t pos) {
  const auto c0 = static_cast<unsigned char>(text[pos]);
  if (c0 < 0x80) return {c0, 1, true};
  if (c0 >= 0xC2 && c0 <= 0xDF && pos + 1 < text.size()) {
    const auto c1 = static_cast<unsigned char>(text[pos + 1]);
    if ((c1 & 0xC0) == 0x80)
      return {static_cast<char32_t>((c0 & 0x1F) << 6 | (c1 & 0x3F)), 2, true};
  }
  return decode_multibyte(text, pos);
}

// Decodes the character that ends just before byte `pos` (pos > 0).
Decoded decode_before(std::string_view text, std::size_t pos);

// Appends the UTF-8 form of a scalar value.
void append_utf8(std::string& out, char32_t cp);

bool is_valid_utf8(std::string_view text);

// True at the start of a character: pos == size, or the byte at pos is not a
// continuation byte.
inline bool is_char_boundary(std::string_view text, std::size_t pos) {
  return pos == text.size() ||
         (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) != 0x80);
}

bool is_white_space_slow(char32_t cp);
bool is_alphabetic_slow(char32_t cp);

// White_Space, with the ASCII cases answered inline.
inline bool is_white_space(char32_t cp) {
  if (cp < 0x80) return cp == ' ' || (cp >= 0x09 && cp <= 0x0D);
  return is_white_space_slow(cp);
}
// Alphabetic, with the ASCII cases answered inline.
inline bool is_alphabetic(char32_t cp) {
  if (cp < 0x80) return (cp | 0x20) >= 'a' && (cp | 0x20) <= 'z';
  return is_alphabetic_slow(cp);
}
inline bool is_ascii_digit(char32_t cp) { return cp >= '0' && cp <= '9'; }

// The letters of Roman numerals: c, i, l, v and x in either case.
inline bool is_roman_letter(char c) {
  switch (c | 0x20) {
    case 'c':
    case 'i':
    case 'l':
    case 'v':
    case 'x':
      return true;
    default:
      return false;
  }
}

bool is_lowercase(char32_t cp);
bool is_uppercase(char32_t cp);
// General category Nd, Nl or No.
bool is_numeric(char32_t cp);
// General category Zs (the space separators: U+0020, the no-break spaces
// U+00A0 and U+202F, the thin space, ...).
bool is_space_separator(char32_t cp);
// Characters written as \u{..} in quoted messages: Grapheme_Extend or
// general category Cc, Cf, Co, Cn, Zs, Zl, Zp; the ASCII space excepted.
bool needs_debug_escape(char32_t cp);

// Full default lower-casing in the root locale (final sigma, U+0130 -> i̇).
std::string to_lower(std::string_view text);

namespace detail {
// The most to_lower hands ICU at once. ICU takes 32-bit lengths, for a piece
// and for its lower-cased form, which can be half as long again (U+0130 ->
// i̇ is two bytes to three): 1 GiB keeps both below 2^31.
inline constexpr std::size_t kPiece = std::size_t{1} << 30;

// to_lower, with text longer than `piece` bytes lowered piece by piece.
// Exposed so that tests can use small pieces.
std::string to_lower(std::string_view text, std::size_t piece);
}  // namespace detail

// Removes leading and trailing White_Space characters.
std::string_view trim_white_space(std::string_view text);

// Number of scalar values / UTF-16 code units in (valid) UTF-8 text.
std::size_t char_count(std::string_view text);
std::size_t utf16_count(std::string_view text);

// A Unicode version, such as the one a regular-expression engine's data
// were made from. Facts "as of" a version leave out the characters assigned
// after it, which data of that version do not know.
struct Version {
  unsigned major = 0;
  unsigned minor = 0;
};

// A set of characters as sorted, disjoint, closed ranges.
using CharRanges = std::vector<std::pair<char32_t, char32_t>>;

// The characters of a set written in ICU's set syntax ("[:L:][:N:]_"),
// among those assigned by `version`. For the library's own sets only: a
// pattern that does not parse is a defect.
CharRanges ranges_as_of(std::string_view set_pattern, Version version);

// The characters with a value of a Unicode property, as data of `version`
// see them: `property` and `value` are names ICU knows, matched loosely
// ("gc" and "Lu", "scx" and "Greek", "Bidi_Class" and "AL"; a binary
// property such as "Alphabetic" with an empty value for true). A character
// assigned after `version` has the property values of an unassigned one
// (gc=Cn, the Unknown script). None when ICU knows neither name.
std::optional<CharRanges> property_ranges_as_of(std::string_view property, std::string_view value,
                                                Version version);

// Every character assigned by `version` whose simple case folding is
// another character, with that folding, sorted by character. Characters
// assigned later are unknown to data of that version: no case.
// Simple case folding is the one-to-one part of CaseFolding.txt (status C
// and S): a regular-expression engine matches two characters regardless of
// case when they fold alike.
std::vector<std::pair<char32_t, char32_t>> simple_foldings(Version version);

// The Bidi_Mirrored characters assigned by `version` that have a
// mirroring glyph (Bidi_Mirroring_Glyph): the ones whose mirror is another
// character, such as '(' and ')', not those drawn mirrored alone (U+2211).
CharRanges mirrored_pair_ranges(Version version);

// The word characters of the Unicode word boundary (Alphabetic, marks,
// decimal digits, connector punctuation, ZWNJ and ZWJ) among the characters
// assigned by `version`, as sorted, disjoint closed ranges.
std::vector<std::pair<char32_t, char32_t>> word_char_ranges(Version version);

}  // namespace kavro::unicode
