// Roman numerals: a greedy read over the symbol table, then a canonical
// check that renders the sum with the same table and compares.
#include "segments/grammar/roman.h"

#include <string>

namespace kavro::roman {
namespace {

struct Symbol {
  std::string_view text;
  int value;
};

// Greatest first; the same table reads and renders. No D or M: no numeral of
// the notation exceeds 255.
constexpr Symbol kTable[] = {{"C", 100}, {"XC", 90}, {"L", 50}, {"XL", 40}, {"X", 10},
                             {"IX", 9},  {"V", 5},   {"IV", 4}, {"I", 1}};

constexpr int kMax = 255;

char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Whether `text` at `pos` begins with the upper-case `symbol`, reading the
// text's ASCII lower-case letters as upper case.
bool starts_with_at(std::string_view text, std::size_t pos, std::string_view symbol) {
  if (text.size() - pos < symbol.size()) return false;
  for (std::size_t i = 0; i < symbol.size(); ++i) {
    if (ascii_upper(text[pos + i]) != symbol[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<std::uint8_t> parse(std::string_view text) {
  if (text.empty()) return std::nullopt;
  int sum = 0;
  std::size_t pos = 0;
  for (const Symbol& s : kTable) {
    // The sum grows with every symbol taken and stops the loop once past
    // 255, so even a long run of one letter is read in bounded steps.
    while (starts_with_at(text, pos, s.text)) {
      sum += s.value;
      if (sum > kMax) return std::nullopt;
      pos += s.text.size();
    }
  }
  if (pos != text.size() || sum == 0) return std::nullopt;

  std::string canonical;
  int rest = sum;
  for (const Symbol& s : kTable) {
    while (rest >= s.value) {
      canonical += s.text;
      rest -= s.value;
    }
  }
  if (canonical.size() != text.size() || !starts_with_at(text, 0, canonical)) return std::nullopt;
  return static_cast<std::uint8_t>(sum);
}

}  // namespace kavro::roman
