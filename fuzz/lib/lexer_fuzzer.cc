// The lexer and the Roman numerals over any bytes. Tokens come in text
// order, inside the text and on character boundaries, and the stream stays
// ended once it ends. A numeral that reads is the canonical spelling of its
// value, and every value from 1 to 255 reads back from its spelling.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "../check.h"
#include "segments/grammar/lexer.h"
#include "segments/grammar/roman.h"
#include "util/unicode.h"

namespace {

// The canonical upper-case numeral of 1..255.
std::string to_roman(int value) {
  static constexpr struct {
    int value;
    const char* text;
  } kDigits[] = {{100, "C"}, {90, "XC"}, {50, "L"}, {40, "XL"}, {10, "X"},
                 {9, "IX"},  {5, "V"},   {4, "IV"}, {1, "I"}};
  std::string out;
  for (const auto& digit : kDigits) {
    for (; value >= digit.value; value -= digit.value) out += digit.text;
  }
  return out;
}

std::string to_upper_ascii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

void check_lexer(std::string_view text) {
  const bool valid = kavro::unicode::is_valid_utf8(text);
  kavro::Lexer lexer(text);
  std::size_t last_end = 0;
  while (const std::optional<kavro::Token> token = lexer.next()) {
    std::size_t start = 0;
    std::size_t end = 0;
    if (const auto* number = std::get_if<kavro::NumberToken>(&*token)) {
      start = number->start;
      end = number->end;
      FUZZ_CHECK(!(number->is_roman && number->following));
      FUZZ_CHECK(!number->is_roman || number->value > 0);
    } else {
      const auto& punct = std::get<kavro::PunctToken>(*token);
      start = punct.start;
      end = punct.end;
      FUZZ_CHECK(end - start <= 3);
      FUZZ_CHECK(kavro::punct_class_of(punct.symbol) == punct.punct_class);
    }
    FUZZ_CHECK(last_end <= start && start < end && end <= text.size());
    // Ill-formed text has no character boundaries to keep.
    FUZZ_CHECK(!valid || (kavro::fuzz::on_char_boundary(text, start) &&
                          kavro::fuzz::on_char_boundary(text, end)));
    FUZZ_CHECK(lexer.pos() <= text.size());
    last_end = end;
  }
  FUZZ_CHECK(!lexer.next());
}

void check_roman(std::string_view text) {
  const std::optional<std::uint8_t> value = kavro::roman::parse(text);
  if (value) {
    FUZZ_CHECK(*value >= 1);
    FUZZ_CHECK(to_upper_ascii(text) == to_roman(*value));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  check_lexer(text);
  check_roman(text);

  static const bool kAllValuesRead = [] {
    for (int v = 1; v <= 255; ++v) FUZZ_CHECK(kavro::roman::parse(to_roman(v)) == v);
    return true;
  }();
  (void)kAllValuesRead;
  return 0;
}
