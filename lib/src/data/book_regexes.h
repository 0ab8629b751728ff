// BookRegexes: every search name joined into one alternation (longest first)
// and the three case-insensitive patterns compiled from it: the candidate
// pattern (free-text search), the whole-name pattern (completion) and the
// reference pattern (Books::split_reference). Compiled once per table and
// shared, immutable, between copies.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "result.h"

namespace kavro {

class Regex;  // util/regex.h

struct BookRegexes {
  // Builds the patterns from the search names in byte order, or fails with
  // KavroError::InvalidData("book names do not form a regex: ...").
  static Result<BookRegexes> create(const std::vector<std::string>& names);

  std::string alternation;
  std::shared_ptr<const Regex> candidate_regex;
  std::shared_ptr<const Regex> whole_name_regex;
  std::shared_ptr<const Regex> reference_regex;
};

}  // namespace kavro
