// The character classes that the library's pattern syntax names (\d \w \s
// \h \v, the POSIX classes, Unicode properties) and what caseless matching
// adds to literal characters, as sets of characters with exactly the
// meaning PCRE2 gives them in UTF and UCP mode, at its Unicode version
// (regex_unicode_version()). linear_pattern.cc writes them out for the
// linear engine, whose own \d \w \s are ASCII only and whose Unicode tables
// may be newer; char_classes_test.cc checks every code point against PCRE2.
//
// Built from ICU (unicode.h); the sets of the escapes are built once per
// process, on first use, and are immutable afterwards.
#pragma once

#include <optional>
#include <string_view>

#include "util/char_set.h"

namespace kavro::char_classes {

// \d: decimal digits (Nd).
const CharSet& digit();
// \w: letters, numbers (L, N) and the underscore.
const CharSet& word();
// \s: separators (Z), \t \n \v \f \r, U+0085 and U+180E.
const CharSet& space();
// \h: the horizontal white space characters.
const CharSet& horizontal_space();
// \v: the vertical white space characters.
const CharSet& vertical_space();

// The POSIX class [:name:] ("alpha", "punct"); none for a name PCRE2 does
// not know.
std::optional<CharSet> posix(std::string_view name);

// The Unicode property of \p{name} or \pX, matched loosely as PCRE2 does
// (case, spaces, hyphens and underscores ignored): a general category
// ("Lu", "L", "L&"), a script by its Script_Extensions ("Greek", "Yi") or
// with a property type ("sc:Greek", "scx=Greek"), a binary property
// ("Alphabetic", "CI", "ASCII"), a bidi class ("bc:AL", "bidiAL"), or one
// of PCRE2's own ("Any", "Xan", "Xps", "Xsp", "Xwd", "Xuc"). None for a
// name it does not know.
std::optional<CharSet> property(std::string_view name);

// `literals` with every character that caseless matching pairs with one of
// them: the other members of its simple case folding orbit.
CharSet caseless(const CharSet& literals);

}  // namespace kavro::char_classes
