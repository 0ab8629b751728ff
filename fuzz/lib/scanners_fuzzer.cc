// The hand-written scanners against the patterns they stand in for, over
// any valid UTF-8 text: the bare-reference scanner against the compiled
// bare-reference pattern, and the book-name scanner against the candidate,
// whole-name and reference patterns of the same names, in any script. The
// first byte picks the scanner; for names the first line holds up to 16
// names separated by '|' (normalised as book names are) and the rest is the
// text.
// Both sides must find the same matches.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "../check.h"
#include "data/book_regexes.h"
#include "data/books.h"
#include "data/name_scanner.h"
#include "matcher/bare_reference.h"
#include "matcher/context.h"
#include "util/regex.h"
#include "util/unicode.h"

namespace {

using kavro::Span;

// Every match of `next(text, from)`, each search starting where the last
// match ended, as find_all steps through a text.
template <class Next>
std::vector<Span> all_matches(std::string_view text, Next&& next) {
  std::vector<Span> out;
  std::size_t pos = 0;
  while (const std::optional<Span> m = next(text, pos)) {
    FUZZ_CHECK(pos <= m->start && m->start < m->end && m->end <= text.size());
    out.push_back(*m);
    pos = m->end;
  }
  return out;
}

// The search names of the line, normalised as the book table normalises
// every name it compiles (lower case, no trailing full stop); names that
// normalise to nothing are no search names.
std::vector<std::string> split_names(std::string_view line) {
  std::vector<std::string> names;
  for (int i = 0; i < 16; ++i) {
    const std::size_t bar = line.find('|');
    std::string name = kavro::Books::normalize_book_name(line.substr(0, bar));
    if (!name.empty()) names.push_back(std::move(name));
    if (bar == std::string_view::npos) break;
    line.remove_prefix(bar + 1);
  }
  return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > 4096) return 0;
  std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (!kavro::unicode::is_valid_utf8(text)) return 0;  // both sides require valid text

  if (data[0] % 2 == 0) {
    FUZZ_CHECK(all_matches(text, kavro::detail::next_bare_reference) ==
               kavro::bare_reference_regex().find_all(text));
    return 0;
  }
  const std::size_t line_end = std::min(text.find('\n'), text.size());
  const std::vector<std::string> names = split_names(text.substr(0, line_end));
  text.remove_prefix(std::min(line_end + 1, text.size()));
  // Without names the book table searches with the scanner alone (which
  // finds nothing), while the empty alternation matches everywhere.
  if (names.empty()) return 0;
  const kavro::NameScanner scanner(names);
  const auto texts = kavro::detail::book_pattern_texts(kavro::BookRegexes::create(names).alternation,
                                                       kavro::detail::ascii_boundary(names));
  const auto candidate = kavro::Regex::compile(texts[0]);
  const auto whole_name = kavro::Regex::compile(texts[1]);
  const auto reference = kavro::Regex::compile(texts[2]);
  FUZZ_CHECK(candidate && whole_name && reference);
  FUZZ_CHECK(all_matches(text, [&](std::string_view t, std::size_t from) {
               return scanner.find_candidate(t, from);
             }) == (*candidate)->find_all(text));
  std::vector<Span> whole;
  for (const kavro::Captures& c : (*whole_name)->captures_all(text)) whole.push_back(*c.group(1));
  FUZZ_CHECK(all_matches(text, [&](std::string_view t, std::size_t from) {
               return scanner.find_whole_name(t, from);
             }) == whole);
  const auto caps = (*reference)->captures(text);
  FUZZ_CHECK(scanner.find_reference_name(text, 0) == (caps ? caps->group(1) : std::nullopt));
  return 0;
}
