// The bare-reference scan: a hand-written scanner for the fixed pattern
//   <ASCII word boundary>\d{1,3}[ \t]*:[ \t]*\d
// (\d: any Unicode decimal digit). A match holds exactly one colon, so the
// scanner jumps from colon to colon and reads the digits and blanks around
// each; the engine instead tries the pattern at every byte.
// bare_reference_test.cc checks it against the compiled pattern.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "util/regex.h"

namespace kavro {

namespace detail {

// The bare-reference pattern in the engine's syntax, for that comparison
// (and for the engine's own digit table, which the scanner asks about any
// non-ASCII character).
std::string bare_reference_pattern();

// The leftmost match of the pattern that starts at or after `from`, a
// character boundary of valid UTF-8 `text`; bytes before `from` are read
// only for the boundary.
std::optional<Span> next_bare_reference(std::string_view text, std::size_t from);

// The match whose colon is the byte at `colon` of valid UTF-8 `text`, if
// any (each match holds one colon); bytes before it are read as the
// pattern reads them from the start of the text.
std::optional<Span> bare_reference_at(std::string_view text, std::size_t colon);

}  // namespace detail

}  // namespace kavro
