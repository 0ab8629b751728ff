// The bare-reference scanner (bare_reference.h).
#include "matcher/bare_reference.h"

#include <cstring>
#include <memory>
#include <string>

#include "defect.h"
#include "util/unicode.h"

namespace kavro::detail {

namespace {

bool is_ascii_word(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Whether the character `ch` is a decimal digit by the engine's own Unicode
// tables (its \d can lag behind the library's Unicode version).
bool is_engine_digit(std::string_view ch) {
  static const std::shared_ptr<const Regex> digit =
      value_or_abort(Regex::compile("\\A\\d"), "compiling the engine's digit pattern");
  return digit->find(ch, Utf8::Trusted).has_value();
}

// The length of the digit that starts at `pos`, 0 when there is none.
std::size_t digit_at(std::string_view text, std::size_t pos) {
  if (pos >= text.size()) return 0;
  const auto c = static_cast<unsigned char>(text[pos]);
  if (c < 0x80) return c >= '0' && c <= '9' ? 1 : 0;
  const unicode::Decoded d = unicode::decode(text, pos);
  return d.valid && is_engine_digit(text.substr(pos, d.len)) ? d.len : 0;
}

// The length of the digit that ends just before `pos` and starts at or after
// `floor`, 0 when there is none.
std::size_t digit_before(std::string_view text, std::size_t pos, std::size_t floor) {
  if (pos <= floor) return 0;
  const auto c = static_cast<unsigned char>(text[pos - 1]);
  if (c < 0x80) return c >= '0' && c <= '9' ? 1 : 0;
  const unicode::Decoded d = unicode::decode_before(text, pos);
  if (!d.valid || pos - d.len < floor) return 0;
  return is_engine_digit(text.substr(pos - d.len, d.len)) ? d.len : 0;
}

// The ASCII word boundary at `pos`: a word character on exactly one side.
bool is_boundary(std::string_view text, std::size_t pos) {
  const bool before = pos > 0 && is_ascii_word(static_cast<unsigned char>(text[pos - 1]));
  const bool after = pos < text.size() && is_ascii_word(static_cast<unsigned char>(text[pos]));
  return before != after;
}

}  // namespace

std::string bare_reference_pattern() {
  return std::string(regex_syntax::kAsciiWordBoundary) + "\\d{1,3}[ \\t]*:[ \\t]*\\d";
}

namespace {

// The match whose colon is at `colon`, reading no digit before `floor`.
std::optional<Span> match_at_colon(std::string_view text, std::size_t colon, std::size_t floor) {
  const std::size_t n = text.size();
  // After the colon: blanks, then a digit.
  std::size_t after = colon + 1;
  while (after < n && is_blank(text[after])) ++after;
  const std::size_t last = digit_at(text, after);
  if (last == 0) return std::nullopt;

  // Before it: one to three digits, then blanks. The blanks are the whole
  // run before the colon; the digits end where the run starts. Of the
  // starts that leave one, two or three digits, the leftmost with a
  // boundary wins; a fourth digit in front is no match from there, as
  // the engine's greedy count would then stop on a digit.
  std::size_t digits_end = colon;
  while (digits_end > floor && is_blank(text[digits_end - 1])) --digits_end;
  std::size_t starts[3];
  std::size_t count = 0;
  for (std::size_t p = digits_end; count < 3;) {
    const std::size_t len = digit_before(text, p, floor);
    if (len == 0) break;
    p -= len;
    starts[count++] = p;
  }
  for (std::size_t k = count; k > 0; --k) {
    if (is_boundary(text, starts[k - 1])) return Span{starts[k - 1], after + last};
  }
  return std::nullopt;
}

}  // namespace

std::optional<Span> next_bare_reference(std::string_view text, std::size_t from) {
  const std::size_t n = text.size();
  std::size_t pos = from;
  while (pos < n) {
    const void* hit = std::memchr(text.data() + pos, ':', n - pos);
    if (!hit) return std::nullopt;
    const auto colon = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
    pos = colon + 1;
    if (const std::optional<Span> m = match_at_colon(text, colon, from)) return m;
  }
  return std::nullopt;
}

std::optional<Span> bare_reference_at(std::string_view text, std::size_t colon) {
  if (colon >= text.size() || text[colon] != ':') return std::nullopt;
  return match_at_colon(text, colon, 0);
}

}  // namespace kavro::detail
