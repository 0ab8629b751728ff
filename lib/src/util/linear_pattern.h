// LinearPattern: a pattern written in the library's pattern syntax (PCRE2's,
// read in UTF and UCP mode) rewritten for the linear-time engine (RE2) so
// that it means the same. Only regex.cc uses it; it decides nothing about
// engines or limits.
//
// What the rewriting does:
// - Every character class, and every \d \w \s \h \v \N \p{..} and their
//   negations outside one, becomes an explicit class of the characters
//   PCRE2 gives it (char_classes.h): RE2's own \d \w \s are ASCII, and its
//   Unicode tables may be newer than PCRE2's. Literal characters of a class
//   gain their caseless partners where case-insensitive matching is on; the
//   named classes do not, as in PCRE2, so under (?i) the class is written
//   inside (?-i:...), where RE2 adds nothing.
// - (?<name>...) and (?'name'...) become (?P<name>...); \Q...\E, octal,
//   \x, \o, \c, \e and \N{U+..} become plain characters; comments (?#...)
//   go.
// - Look-around (including PCRE2's [[:<:]] and [[:>:]]) and
//   back-references are refused, naming the construct and its byte offset.
// - \b and \B are kept as written, for RE2 to check the syntax; RE2 reads
//   them as ASCII boundaries, so `word_boundary` tells the caller that the
//   rewritten text cannot be run as it stands.
// - Beside the text for RE2 comes a copy for PCRE2's JIT (`backtracking`):
//   the pattern as written, but for the classes that hold [:graph:] or
//   [:print:] (or their negations), which are spelled out as above.
//   Measured at every code point over every class of one or two members
//   and every escape, those are the only ones that PCRE2 10.42's JIT
//   reads otherwise than its interpreter (when another member is beside
//   them). Everything else stays as PCRE2 reads it, and compact: \w
//   spelled out is hundreds of ranges, and a repeated one outgrows the
//   code size PCRE2 compiles.
// Everything else is copied: RE2 reads the rest of the syntax as PCRE2
// does, and refuses what it lacks (atomic groups, possessive quantifiers,
// recursion, conditions, verbs, \K \G \R \X \Z, (?x) and the like).
//
// The input is assumed to be a pattern PCRE2 accepts; for any other input
// the result is an error, or a text RE2 refuses, never a crash.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "result.h"
#include "util/regex.h"

namespace kavro {

struct LinearPattern {
  std::string text;  // in RE2's syntax
  // The same pattern for PCRE2's JIT, in PCRE2's syntax.
  std::string backtracking;
  // Whether the pattern uses \b or \B outside a class.
  bool word_boundary = false;
  // Characters, classes, groups and operators: a bound on the size of the
  // tree RE2 parses the text into.
  std::size_t items = 0;
};

Result<LinearPattern, RegexError> to_linear_pattern(std::string_view pattern);

}  // namespace kavro
