// Lexer: cuts the text after a book name (3:16-18; 4:1, iii, 15, 5 ff.)
// into number and separator tokens for the segment-list grammar (tree.h).
//
// The stream ends quietly wherever the notation stops: at a blank line, a
// number of four or more digits, a number that is a measurement (5 %), a
// word that is not a Roman numeral (a lone capital I before white space and
// a lower-case letter, or before an apostrophe and a letter, is the
// pronoun), or any other character. Ending is not an
// error; the grammar uses the tokens produced before it. Tokens hold byte
// offsets into the lexed text, always on character boundaries. Any bytes are
// accepted (ill-formed UTF-8 reads as U+FFFD and ends the stream), and the
// text is read once, left to right.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

namespace kavro {

// The suffix for the following verses: "f" (one more verse) or "ff" (to the
// end of the chapter). The resolver gives them their meaning.
enum class Following : std::uint8_t {
  Next = 0,
  Rest = 1,
};

enum class PunctClass : std::uint8_t {
  ListSeparator = 0,  // , ;
  ChapterVerse = 1,   // : .
  Range = 2,          // - and the figure, en, em, two-em dashes and minus sign
};

struct NumberToken {
  std::size_t start = 0;  // first digit or first Roman letter
  // Past the digits, the verse letter, the "f"/"ff" suffix or the Roman word.
  std::size_t end = 0;
  bool is_roman = false;
  std::optional<Following> following;  // never set for Roman numerals
  std::uint8_t value = 0;              // 255 for any written value of 255 or more
  friend bool operator==(const NumberToken&, const NumberToken&) = default;
};

struct PunctToken {
  std::size_t start = 0;
  std::size_t end = 0;  // one to three bytes past start
  char32_t symbol = 0;  // the character as written
  PunctClass punct_class = PunctClass::ListSeparator;
  friend bool operator==(const PunctToken&, const PunctToken&) = default;
};

using Token = std::variant<NumberToken, PunctToken>;

// The class of a separator character, or none for any other character.
std::optional<PunctClass> punct_class_of(char32_t cp);

// True when `text` is empty or starts with a character that is neither
// Alphabetic nor numeric (Nd, Nl, No): a token may end there. é, ß, ٣ and ²
// are no boundaries; white space, punctuation and symbols are.
bool at_boundary(std::string_view text);

// % ¢ £ ¥ ° ‰ ‱ ′ ″ € ℃ ℉: units that make a number a measurement.
bool is_measurement_unit(char32_t cp);

// The measurement guard, for text that starts right after a number: true
// when, past any U+0020, U+00A0 and U+202F, a measurement unit follows
// (5 %, 30 °C, 20 ℃). Shared by the lexer and the free-text matcher so that
// both see the same units.
bool measurement_follows(std::string_view after_number);

class Lexer {
 public:
  explicit Lexer(std::string_view text) : text_(text) {}
  // `beyond` is the text that follows `text` where a caller cut it off (at
  // the next book name): no token is read there, but whether an I is the
  // pronoun may be decided there ("John I read", cut before "re").
  Lexer(std::string_view text, std::string_view beyond) : text_(text), beyond_(beyond) {}

  // The next token, or none at the end of the stream; none again on every
  // later call.
  std::optional<Token> next();

  std::string_view text() const { return text_; }
  // Where the next token is looked for; moves only when a token is produced.
  std::size_t pos() const { return pos_; }

 private:
  std::optional<Token> read_number(std::size_t start) const;
  std::optional<Token> read_roman(std::size_t start) const;

  std::string_view text_;
  std::string_view beyond_;
  std::size_t pos_ = 0;
  // Set at the first end of the stream, so later calls do not scan the
  // white space before it again.
  bool ended_ = false;
};

}  // namespace kavro
