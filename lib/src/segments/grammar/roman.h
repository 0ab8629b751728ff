// Roman numerals as references write chapters (iii, XLIX): only canonical
// numerals from 1 to 255, in the letters C, L, X, V and I. The lexer (see
// lexer.h) decides which words are offered here.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kavro::roman {

// The value of a canonical numeral written all in ASCII upper or lower case
// letters (mixed case is accepted here; the lexer rejects it), or none for
// empty text, letters out of order, non-canonical forms (IIII, VX, XCX) and
// sums above 255.
std::optional<std::uint8_t> parse(std::string_view text);

}  // namespace kavro::roman
