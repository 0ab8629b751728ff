// The lexer's token rules; roman.cc reads the numerals it finds.
#include "segments/grammar/lexer.h"

#include "segments/grammar/roman.h"
#include "util/unicode.h"

namespace kavro {
namespace {

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// A number of four or more digits is no chapter or verse: the stream ends.
constexpr std::size_t kMaxDigits = 3;
// Nine letters are enough for every canonical numeral up to 255 (CCXXXVIII).
constexpr std::size_t kMaxRomanLetters = 9;

bool starts_with(std::string_view text, std::size_t pos, std::string_view prefix) {
  return text.substr(pos).starts_with(prefix);
}

// A lone capital I is the English pronoun, not the numeral one, before white
// space and a lower-case letter ("Luke 2, I came", "In John I read") and
// before an apostrophe and a letter ("I'm", "I’d"). A blank line between
// ends the sentence ("Acts I", blank line, "the ..."). `after` is the text
// after the I, `beyond` the text after that.
bool is_pronoun_i(std::string_view word, std::string_view after, std::string_view beyond) {
  if (word != "I") return false;
  bool space = false;
  bool apostrophe = false;
  int line_feeds = 0;
  for (std::string_view part : {after, beyond}) {
    for (std::size_t pos = 0; pos < part.size();) {
      const unicode::Decoded d = unicode::decode(part, pos);
      if (apostrophe) return unicode::is_alphabetic(d.cp);
      if (!space && (d.cp == U'\'' || d.cp == U'\u2019')) {
        apostrophe = true;
        pos += d.len;
        continue;
      }
      if (!unicode::is_white_space(d.cp)) return space && unicode::is_lowercase(d.cp);
      if (d.cp == U'\n' && ++line_feeds >= 2) return false;
      space = true;
      pos += d.len;
    }
  }
  return false;
}

}  // namespace

std::optional<PunctClass> punct_class_of(char32_t cp) {
  switch (cp) {
    case U',':
    case U';':
      return PunctClass::ListSeparator;
    case U':':
    case U'.':
      return PunctClass::ChapterVerse;
    case U'-':
    case U'\u2012':
    case U'\u2013':
    case U'\u2014':
    case U'\u2212':
    case U'\u2E3A':
      return PunctClass::Range;
    default:
      return std::nullopt;
  }
}

bool at_boundary(std::string_view text) {
  if (text.empty()) return true;
  const char32_t cp = unicode::decode(text, 0).cp;
  if (cp < 0x80) return !unicode::is_alphabetic(cp) && !unicode::is_ascii_digit(cp);
  return !unicode::is_alphabetic(cp) && !unicode::is_numeric(cp);
}

bool is_measurement_unit(char32_t cp) {
  switch (cp) {
    case U'%':
    case U'\u00A2':
    case U'\u00A3':
    case U'\u00A5':
    case U'\u00B0':
    case U'\u2030':
    case U'\u2031':
    case U'\u2032':
    case U'\u2033':
    case U'\u20AC':
    case U'\u2103':
    case U'\u2109':
      return true;
    default:
      return false;
  }
}

bool measurement_follows(std::string_view after_number) {
  std::size_t pos = 0;
  while (pos < after_number.size()) {
    const unicode::Decoded d = unicode::decode(after_number, pos);
    if (d.cp == U' ' || d.cp == U'\u00A0' || d.cp == U'\u202F') {
      pos += d.len;
      continue;
    }
    return is_measurement_unit(d.cp);
  }
  return false;
}

std::optional<Token> Lexer::next() {
  if (ended_) return std::nullopt;
  std::size_t start = pos_;
  int line_feeds = 0;
  while (start < text_.size()) {
    const unicode::Decoded d = unicode::decode(text_, start);
    if (!unicode::is_white_space(d.cp)) break;
    // A blank line ends the reference: what follows is another paragraph.
    if (d.cp == U'\n' && ++line_feeds >= 2) break;
    start += d.len;
  }
  std::optional<Token> token;
  if (line_feeds < 2 && start < text_.size()) {
    const unicode::Decoded d = unicode::decode(text_, start);
    if (const auto cls = punct_class_of(d.cp)) {
      token = PunctToken{start, start + d.len, d.cp, *cls};
    } else if (is_ascii_digit(text_[start])) {
      token = read_number(start);
    } else {
      token = read_roman(start);
    }
  }
  if (!token) {
    ended_ = true;
    return std::nullopt;
  }
  pos_ = std::visit([](const auto& t) { return t.end; }, *token);
  return token;
}

std::optional<Token> Lexer::read_number(std::size_t start) const {
  std::size_t digits_end = start;
  while (digits_end < text_.size() && is_ascii_digit(text_[digits_end]) &&
         digits_end - start <= kMaxDigits) {
    ++digits_end;
  }
  if (digits_end - start > kMaxDigits) return std::nullopt;
  int value = 0;
  for (std::size_t i = start; i < digits_end; ++i) value = value * 10 + (text_[i] - '0');

  NumberToken number;
  number.start = start;
  number.end = digits_end;
  number.value = static_cast<std::uint8_t>(value > 255 ? 255 : value);

  // A verse letter (16b) belongs to the token and is dropped; it excludes a
  // suffix.
  const char after = digits_end < text_.size() ? text_[digits_end] : '\0';
  if (after >= 'a' && after <= 'd' && at_boundary(text_.substr(digits_end + 1))) {
    number.end = digits_end + 1;
  } else {
    std::size_t suffix = digits_end;
    while (suffix < text_.size() && text_[suffix] == ' ') ++suffix;
    if (starts_with(text_, suffix, "ff") && at_boundary(text_.substr(suffix + 2))) {
      number.following = Following::Rest;
      number.end = suffix + 2;
    } else if (starts_with(text_, suffix, "f") && at_boundary(text_.substr(suffix + 1))) {
      number.following = Following::Next;
      number.end = suffix + 1;
    }
  }
  const std::string_view rest = text_.substr(number.end);
  if (!at_boundary(rest) || measurement_follows(rest)) return std::nullopt;
  return number;
}

std::optional<Token> Lexer::read_roman(std::size_t start) const {
  std::size_t end = start;
  while (end < text_.size() && unicode::is_roman_letter(text_[end]) &&
         end - start <= kMaxRomanLetters) {
    ++end;
  }
  const std::size_t letters = end - start;
  if (letters == 0 || letters > kMaxRomanLetters) return std::nullopt;
  if (!at_boundary(text_.substr(end))) return std::nullopt;
  const std::string_view word = text_.substr(start, letters);
  bool upper = false;
  bool lower = false;
  for (char c : word) (c >= 'a' ? lower : upper) = true;
  if (upper && lower) return std::nullopt;
  if (is_pronoun_i(word, text_.substr(end), beyond_)) return std::nullopt;
  const auto value = roman::parse(word);
  if (!value) return std::nullopt;
  NumberToken number;
  number.start = start;
  number.end = end;
  number.is_roman = true;
  number.value = *value;
  return number;
}

}  // namespace kavro
