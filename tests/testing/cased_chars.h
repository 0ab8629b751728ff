// The characters that have a case as the pattern engines see them: every
// character with a simple case folding at PCRE2's Unicode version, and its
// folding. Tests of caseless matching run over these.
#pragma once

#include <string>
#include <vector>

#include "util/char_set.h"
#include "util/regex.h"
#include "util/unicode.h"

namespace kavro::test_support {

inline CharSet cased_chars() {
  std::vector<CharSet::Range> ranges;
  for (const auto& [cp, folded] : unicode::simple_foldings(regex_unicode_version())) {
    ranges.emplace_back(cp, cp);
    ranges.emplace_back(folded, folded);
  }
  return CharSet(std::move(ranges));
}

// The characters of a set in ascending order, as UTF-8.
inline std::string text_of(const CharSet& set) {
  std::string text;
  for (const auto& [first, last] : set.ranges()) {
    for (char32_t cp = first; cp <= last; ++cp) unicode::append_utf8(text, cp);
  }
  return text;
}

}  // namespace kavro::test_support
