// The Unicode facts of unicode.h: UTF-8 decoding and unit counts written
// here, character properties and case mapping from ICU.
#include "util/unicode.h"

#include <unicode/ucasemap.h>
#include <unicode/uchar.h>
#include <unicode/uset.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>

#include "defect.h"

namespace kavro::unicode {

// The well-formed sequences (the Unicode Standard's table of them): after
// the lead byte, the second byte's range depends on the lead (which excludes
// overlong forms, surrogates and values past U+10FFFF); later bytes are
// 80..BF. Positions are size_t throughout, so any offset of any text decodes.
Decoded decode_multibyte(std::string_view text, std::size_t pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  if (lead < 0x80) return {lead, 1, true};
  std::size_t trail;  // continuation bytes the lead byte asks for
  char32_t cp;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    trail = 1;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    trail = 2;
    cp = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;   // overlong below U+0800
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    trail = 3;
    cp = lead & 0x07;
    if (lead == 0xF0) low = 0x90;   // overlong below U+10000
    if (lead == 0xF4) high = 0x8F;  // past U+10FFFF
  } else {
    return {0xFFFD, 1, false};  // a continuation byte, C0, C1 or F5..FF
  }
  // The maximal invalid prefix ends at the first byte that cannot continue
  // the sequence; that byte starts the next character.
  for (std::size_t len = 1; len <= trail; ++len) {
    if (len >= text.size() - pos) return {0xFFFD, len, false};
    const unsigned char c = byte(pos + len);
    if (c < low || c > high) return {0xFFFD, len, false};
    cp = cp << 6 | (c & 0x3F);
    low = 0x80;
    high = 0xBF;
  }
  return {cp, trail + 1, true};
}

Decoded decode_before(std::string_view text, std::size_t pos) {
  std::size_t start = pos - 1;
  // Walk back over at most three continuation bytes to the lead byte.
  while (start > 0 && pos - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
    --start;
  }
  Decoded d = decode(text, start);
  if (start + d.len != pos) {
    // The byte before pos is not the end of a well-formed character.
    return {0xFFFD, 1, false};
  }
  return d;
}

void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

namespace {

// Validation as a shift-based automaton: the state is the bit offset (6 bits
// a state) of its row, and the row of each byte holds, at every state's
// offset, the offset of the state that byte leads to. One table read and one
// shift a byte, no branches on the byte.
enum : int {
  kAccept,
  kOneMore,
  kTwoMore,
  kThreeMore,
  kAfterE0,
  kAfterED,
  kAfterF0,
  kAfterF4,
  kReject
};

// The same rules as decode_multibyte: after E0, ED, F0 and F4 the second
// byte's range is narrowed (no overlong forms, no surrogates, nothing past
// U+10FFFF); every other continuation is 80..BF.
constexpr int next_state(int state, unsigned byte) {
  if (state == kReject) return kReject;
  if (state == kAccept) {
    if (byte < 0x80) return kAccept;
    if (byte >= 0xC2 && byte <= 0xDF) return kOneMore;
    if (byte == 0xE0) return kAfterE0;
    if (byte == 0xED) return kAfterED;
    if (byte >= 0xE1 && byte <= 0xEF) return kTwoMore;
    if (byte == 0xF0) return kAfterF0;
    if (byte >= 0xF1 && byte <= 0xF3) return kThreeMore;
    if (byte == 0xF4) return kAfterF4;
    return kReject;
  }
  if (byte < 0x80 || byte > 0xBF) return kReject;
  switch (state) {
    case kOneMore:
      return kAccept;
    case kTwoMore:
      return kOneMore;
    case kThreeMore:
      return kTwoMore;
    case kAfterE0:
      return byte >= 0xA0 ? kOneMore : kReject;
    case kAfterED:
      return byte <= 0x9F ? kOneMore : kReject;
    case kAfterF0:
      return byte >= 0x90 ? kTwoMore : kReject;
    case kAfterF4:
      return byte <= 0x8F ? kTwoMore : kReject;
    default:
      return kReject;
  }
}

constexpr std::array<std::uint64_t, 256> kUtf8Rows = [] {
  std::array<std::uint64_t, 256> rows{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    for (int state = kAccept; state <= kReject; ++state) {
      rows[byte] |= static_cast<std::uint64_t>(next_state(state, byte) * 6) << (state * 6);
    }
  }
  return rows;
}();

}  // namespace

bool is_valid_utf8(std::string_view text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t pos = 0;
  std::uint64_t state = kAccept;
  while (pos < n) {
    // Between characters, ASCII needs no table.
    if (state == kAccept) pos = skip_ascii(text, pos);
    for (const std::size_t stop = std::min(n, pos + 16); pos < stop; ++pos) {
      state = (kUtf8Rows[bytes[pos]] >> state) & 63;
    }
  }
  return state == kAccept;
}

bool is_white_space_slow(char32_t cp) { return u_hasBinaryProperty(cp, UCHAR_WHITE_SPACE); }
bool is_alphabetic_slow(char32_t cp) { return u_hasBinaryProperty(cp, UCHAR_ALPHABETIC); }
bool is_lowercase(char32_t cp) { return u_hasBinaryProperty(cp, UCHAR_LOWERCASE); }
bool is_uppercase(char32_t cp) { return u_hasBinaryProperty(cp, UCHAR_UPPERCASE); }

bool is_numeric(char32_t cp) {
  const int8_t t = u_charType(cp);
  return t == U_DECIMAL_DIGIT_NUMBER || t == U_LETTER_NUMBER || t == U_OTHER_NUMBER;
}

bool is_space_separator(char32_t cp) {
  if (cp < 0x80) return cp == ' ';
  return u_charType(cp) == U_SPACE_SEPARATOR;
}

bool needs_debug_escape(char32_t cp) {
  if (cp == ' ') return false;
  if (u_hasBinaryProperty(cp, UCHAR_GRAPHEME_EXTEND)) return true;
  const int32_t mask = U_GET_GC_MASK(cp);
  return (mask & (U_GC_CC_MASK | U_GC_CF_MASK | U_GC_CO_MASK | U_GC_CN_MASK | U_GC_ZS_MASK |
                  U_GC_ZL_MASK | U_GC_ZP_MASK)) != 0;
}

namespace {

// ICU's lower-casing of a text shorter than 2^31 bytes.
std::string icu_to_lower(std::string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UCaseMap, decltype(&ucasemap_close)> map(ucasemap_open("", 0, &status),
                                                           &ucasemap_close);
  if (U_FAILURE(status)) return std::string(text);
  std::string out(text.size() + 16, '\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    status = U_ZERO_ERROR;
    const int32_t n = ucasemap_utf8ToLower(map.get(), out.data(), static_cast<int32_t>(out.size()),
                                           text.data(), static_cast<int32_t>(text.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      out.resize(static_cast<std::size_t>(n));
      continue;
    }
    if (U_FAILURE(status)) return std::string(text);
    out.resize(static_cast<std::size_t>(n));
    return out;
  }
  return std::string(text);
}

// Where the piece of `text` that starts it ends: after the last white space
// within `piece` bytes, since the one context that lower-casing reads (is a
// capital sigma the end of a word?) never reaches across white space. In a
// word longer than a piece the cut falls at the last character boundary,
// where a capital sigma could read as a word's end.
std::size_t piece_end(std::string_view text, std::size_t piece) {
  if (text.size() <= piece) return text.size();
  for (std::size_t end = piece; end > 0; --end) {
    const auto c = static_cast<unsigned char>(text[end - 1]);
    if (c < 0x80 && is_white_space(c)) return end;
  }
  std::size_t end = piece;
  while (end > 1 && !is_char_boundary(text, end)) --end;
  return end;
}

}  // namespace

namespace detail {

std::string to_lower(std::string_view text, std::size_t piece) {
  // ASCII fast path: most names and keys are plain ASCII.
  if (std::all_of(text.begin(), text.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    std::string out(text);
    for (char& c : out) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    }
    return out;
  }
  if (text.size() <= piece) return icu_to_lower(text);
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const std::size_t end = piece_end(text, piece);
    out += icu_to_lower(text.substr(0, end));
    text.remove_prefix(end);
  }
  return out;
}

}  // namespace detail

std::string to_lower(std::string_view text) { return detail::to_lower(text, detail::kPiece); }

std::string_view trim_white_space(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size()) {
    const Decoded d = decode(text, start);
    if (!is_white_space(d.cp)) break;
    start += d.len;
  }
  std::size_t end = text.size();
  while (end > start) {
    const Decoded d = decode_before(text, end);
    if (!is_white_space(d.cp)) break;
    end -= d.len;
  }
  return text.substr(start, end - start);
}

namespace {

// Counts the bytes of `text` for which `mark` sets the top bit, eight bytes
// at a time: `mark` gets eight bytes as one word and must keep each byte's
// top bit to that byte, so shifting left by up to seven bits is fine.
template <class Mark>
std::size_t count_marked(std::string_view text, Mark mark) {
  constexpr std::uint64_t kTops = 0x8080808080808080ull;
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  std::size_t n = 0;
  std::size_t pos = 0;
  for (; pos + 8 <= text.size(); pos += 8) {
    std::uint64_t w;
    __builtin_memcpy(&w, text.data() + pos, 8);
    // Each byte becomes 0 or 1; the multiplication sums them in the top byte.
    n += static_cast<std::size_t>((((mark(w) & kTops) >> 7) * kOnes) >> 56);
  }
  for (; pos < text.size(); ++pos) {
    n += (mark(static_cast<unsigned char>(text[pos])) & 0x80) != 0;
  }
  return n;
}

// Top bit set for 10xxxxxx, a continuation byte.
std::uint64_t continuation(std::uint64_t w) { return w & ~(w << 1); }
// Top bit set for 1111xxxx, the lead byte of a four-byte sequence (F8..FF
// do not occur in valid UTF-8).
std::uint64_t four_byte_lead(std::uint64_t w) { return w & (w << 1) & (w << 2) & (w << 3); }

}  // namespace

std::size_t char_count(std::string_view text) {
  return text.size() - count_marked(text, continuation);
}

std::size_t utf16_count(std::string_view text) {
  return char_count(text) + count_marked(text, four_byte_lead);
}

namespace {

struct IcuError {
  std::string message;
};

using SetPtr = std::unique_ptr<USet, decltype(&uset_close)>;

SetPtr empty_set() {
  SetPtr set(uset_openEmpty(), &uset_close);
  if (!set) throw std::bad_alloc();
  return set;
}

// The closed ranges of a set; a property set holds no strings.
CharRanges ranges_of(const USet* set) {
  CharRanges ranges;
  const int32_t count = uset_getItemCount(set);
  ranges.reserve(static_cast<std::size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    UChar32 start = 0;
    UChar32 end = 0;
    UErrorCode status = U_ZERO_ERROR;
    // Items past the ranges are strings.
    if (uset_getItem(set, i, &start, &end, nullptr, 0, &status) != 0) break;
    ranges.emplace_back(static_cast<char32_t>(start), static_cast<char32_t>(end));
  }
  return ranges;
}

Result<SetPtr, IcuError> read_set(const std::string& pattern) {
  const std::u16string pattern16(pattern.begin(), pattern.end());
  UErrorCode status = U_ZERO_ERROR;
  SetPtr set(uset_openPattern(pattern16.data(), static_cast<int32_t>(pattern16.size()), &status),
             &uset_close);
  if (U_FAILURE(status)) return Failure{IcuError{u_errorName(status)}};
  return set;
}

std::string version_text(Version version) {
  return std::to_string(version.major) + "." + std::to_string(version.minor);
}

// Every character assigned by `version`. ICU's Age set is cumulative:
// [:Age=14.0:] holds every character assigned in 14.0 or earlier.
SetPtr assigned_by(Version version) {
  return value_or_abort(read_set("[:Age=" + version_text(version) + ":]"),
                        "reading the characters assigned by Unicode " + version_text(version));
}

}  // namespace

// The library's own set patterns always parse: a failure is a defect.
CharRanges ranges_as_of(std::string_view set_pattern, Version version) {
  const std::string pattern =
      "[[" + std::string(set_pattern) + "]&[:Age=" + version_text(version) + ":]]";
  const SetPtr set = value_or_abort(read_set(pattern), "reading the Unicode set " + pattern);
  return ranges_of(set.get());
}

std::optional<CharRanges> property_ranges_as_of(std::string_view property, std::string_view value,
                                                Version version) {
  const auto is_name = [](std::string_view name) {
    return std::all_of(name.begin(), name.end(), [](char c) {
      return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || c == '_' ||
             c == '-' || c == ' ' || c == '.';
    });
  };
  if (property.empty() || !is_name(property) || !is_name(value)) return std::nullopt;
  const std::u16string property16(property.begin(), property.end());
  const std::u16string value16(value.begin(), value.end());
  SetPtr set = empty_set();
  UErrorCode status = U_ZERO_ERROR;
  uset_applyPropertyAlias(set.get(), property16.data(), static_cast<int32_t>(property16.size()),
                          value16.data(), static_cast<int32_t>(value16.size()), &status);
  if (U_FAILURE(status)) return std::nullopt;
  // Characters that ICU's data leave unassigned keep the values ICU gives
  // them (a bidi class by their block, say). Those assigned after `version`
  // take what the property gives a character in a plane that no version
  // assigns, such as U+50000 (gc=Cn, the Unknown script, most binary
  // properties false).
  const SetPtr assigned = assigned_by(version);
  const SetPtr unassigned = value_or_abort(read_set("[:Cn:]"), "reading the unassigned characters");
  SetPtr kept = empty_set();
  uset_addAll(kept.get(), unassigned.get());
  uset_retainAll(kept.get(), set.get());
  if (uset_contains(set.get(), 0x50000) != 0) {
    // Assigned by ICU's data, not by `version`.
    SetPtr later = empty_set();
    uset_addAll(later.get(), assigned.get());
    uset_addAll(later.get(), unassigned.get());
    uset_complement(later.get());
    uset_addAll(kept.get(), later.get());
  }
  uset_retainAll(set.get(), assigned.get());
  uset_addAll(set.get(), kept.get());
  return ranges_of(set.get());
}

std::vector<std::pair<char32_t, char32_t>> simple_foldings(Version version) {
  // Only characters that change under case folding or case mapping are
  // looked at. Folding alone would miss characters whose decomposition is
  // already folded (U+1FBE is U+03B9 decomposed); none has a simple folding
  // without a case mapping.
  std::vector<std::pair<char32_t, char32_t>> out;
  for (const auto& [first, last] :
       ranges_as_of("[:Changes_When_Casefolded:][:Changes_When_Casemapped:]", version)) {
    for (char32_t cp = first; cp <= last; ++cp) {
      const auto folded =
          static_cast<char32_t>(u_foldCase(static_cast<UChar32>(cp), U_FOLD_CASE_DEFAULT));
      if (folded != cp) out.emplace_back(cp, folded);
    }
  }
  return out;
}

CharRanges mirrored_pair_ranges(Version version) {
  CharRanges out;
  for (const auto& [first, last] : ranges_as_of("[:Bidi_Mirrored:]", version)) {
    for (char32_t cp = first; cp <= last; ++cp) {
      if (u_charMirror(static_cast<UChar32>(cp)) == static_cast<UChar32>(cp)) continue;
      if (!out.empty() && out.back().second + 1 == cp) {
        out.back().second = cp;
      } else {
        out.emplace_back(cp, cp);
      }
    }
  }
  return out;
}

std::vector<std::pair<char32_t, char32_t>> word_char_ranges(Version version) {
  return ranges_as_of("[:Alphabetic:][:M:][:Nd:][:Pc:]\\u200C\\u200D", version);
}

}  // namespace kavro::unicode
