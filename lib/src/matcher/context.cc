// Heading patterns, book regions and bare references (context.h).
#include "matcher/context.h"

#include <algorithm>
#include <functional>
#include <string>

#include "data/bible_data.h"
#include "defect.h"
#include "matcher/bare_reference.h"
#include "util/unicode.h"

namespace kavro {

namespace {

// The step budget of one heading scan where PCRE2 runs it (a pattern with
// \b or \B, over a text with a word character beyond ASCII): a fixed part,
// which lets a pattern backtrack now and then on a short text, and a part
// per byte of text, which keeps the scan of a long text open to the end:
// an attempt that needs no more than the first limit
// (Regex::kFirstAttemptLimit, a quarter of the part per byte) is paid by
// its own byte. It is the one limit on steps: an attempt may spend what is
// left (^.*\b{book}\b over a line of 16 MB of Greek needs about 12 million
// steps at the line's start, and 22 million with the runs the budget
// charges before it). A pattern that backtracks without end spends it
// within seconds, and the search fails there.
constexpr std::uint64_t kHeadingBudgetBase = 100'000'000;
constexpr std::uint64_t kHeadingBudgetPerByte = 64;
static_assert(kHeadingBudgetPerByte >= 4 * Regex::kFirstAttemptLimit);

constexpr std::string_view kBookPlaceholder = "{book}";

// Stand-ins for the name group while a template is checked: for PCRE2, a
// group named `book` over one name; for the rewriting, a capture group as
// long as the placeholder, so that the byte offsets it reports are the
// template's.
constexpr std::string_view kOneNameGroup = "(?<book>(?i:x))";
constexpr std::string_view kSameLengthGroup = "(book)";
static_assert(kSameLengthGroup.size() == kBookPlaceholder.size());

// The group that stands for every book name.
std::string name_group(std::string_view alternation) {
  return "(?<book>(?i:" + std::string(alternation) + "))";
}

std::string substitute(std::string_view heading_template, std::string_view group) {
  std::string pattern;
  std::size_t pos = 0;
  while (true) {
    const std::size_t hit = heading_template.find(kBookPlaceholder, pos);
    if (hit == std::string_view::npos) break;
    pattern.append(heading_template.substr(pos, hit - pos));
    pattern += group;
    pos = hit + kBookPlaceholder.size();
  }
  pattern.append(heading_template.substr(pos));
  return pattern;
}

}  // namespace

const Regex& bare_reference_regex() {
  static const std::shared_ptr<const Regex> regex = value_or_abort(
      Regex::compile(detail::bare_reference_pattern()), "compiling the bare-reference pattern");
  return *regex;
}

std::string BookContext::heading_pattern(std::string_view alternation,
                                         std::string_view heading_template) {
  return substitute(heading_template, name_group(alternation));
}

namespace {

// The position after the item of pattern text that starts at `i`: an
// escape (with its braces), a class, a count in braces, a parenthesis
// (which moves `depth`), or one character.
std::size_t skip_item(std::string_view pattern, std::size_t i, int& depth) {
  const auto past = [&](std::size_t from, std::string_view end) {
    const std::size_t at = pattern.find(end, from);
    return at == std::string_view::npos ? pattern.size() : at + end.size();
  };
  const auto escape_end = [&](std::size_t at) {  // `at` is the backslash
    if (at + 1 >= pattern.size()) return pattern.size();
    if (pattern[at + 1] == 'Q') return past(at + 2, "\\E");
    if (at + 2 < pattern.size() && pattern[at + 2] == '{') return past(at + 2, "}");
    return at + 1 + unicode::decode(pattern, at + 1).len;
  };
  switch (pattern[i]) {
    case '\\':
      return escape_end(i);
    case '(':
      ++depth;
      return i + 1;
    case ')':
      --depth;
      return i + 1;
    case '{':
      return past(i, "}");
    case '[': {
      std::size_t j = i + 1;
      if (j < pattern.size() && pattern[j] == '^') ++j;
      if (j < pattern.size() && pattern[j] == ']') ++j;  // a ']' first is a member
      while (j < pattern.size() && pattern[j] != ']') {
        if (pattern[j] == '\\') {
          j = escape_end(j);
        } else if (pattern.substr(j, 2) == "[:") {
          j = past(j, ":]");
        } else {
          ++j;
        }
      }
      return std::min(j + 1, pattern.size());
    }
    default:
      return i + unicode::decode(pattern, i).len;
  }
}

// The code units of the name group over `alternation` as PCRE2 would
// compile it, were it given the room. The group is measured in pieces small
// enough to compile: cut at a '|' between two names or, inside a name
// longer than a piece, between two of its parts, never inside a group, a
// class or an escape (a name may hold a group of its own, with a '|' in
// it). The code of the parts of a name adds up, and so does that of
// alternatives, with an alternative's own code for each '|' cut.
std::size_t name_group_size(std::string_view alternation,
                            const std::function<std::size_t(std::string_view)>& size) {
  constexpr std::size_t kPieceBytes = 4096;
  const auto group = [&](std::string_view names) { return size(name_group(names)); };
  const std::size_t empty = group("");
  const std::size_t alternative = group("x|y") + empty - group("x") - group("y");
  std::size_t total = empty;
  std::size_t piece = 0;  // where the piece being read starts
  const auto cut = [&](std::size_t end) {
    total += group(alternation.substr(piece, end - piece)) - empty;
  };
  int depth = 0;
  for (std::size_t i = 0; i < alternation.size();) {
    const char c = alternation[i];
    if (depth == 0 && i - piece >= kPieceBytes) {
      if (c == '|') {
        cut(i);
        total += alternative;
        piece = i + 1;
      } else if (c != '*' && c != '+' && c != '?' && c != '{') {
        cut(i);
        piece = i;
      }
    }
    i = skip_item(alternation, i, depth);
  }
  cut(alternation.size());
  return total;
}

// The error of a heading pattern beyond the code size PCRE2 compiles, with
// the code units it would take: the template with an empty name group, and
// for each copy of the group that the compiled template holds (one for each
// "{book}", times what repeats it, counted by the growth one name brings)
// the code of the group over every name.
RegexError too_large_to_backtrack(std::string_view alternation, std::string_view heading_template,
                                  const RegexOptions& options) {
  const auto size = [&](std::string_view pattern) {
    return Regex::backtracking_size(pattern, options).value_or(0);
  };
  const std::size_t empty = size(name_group(""));
  const std::size_t with_empty = size(substitute(heading_template, name_group("")));
  const std::size_t with_one = size(substitute(heading_template, kOneNameGroup));
  const std::size_t copies = (with_one - with_empty) / (size(kOneNameGroup) - empty);
  const std::size_t needed = with_empty + copies * (name_group_size(alternation, size) - empty);
  return RegexError{"regular expression is too large: about " + std::to_string(needed) +
                        " code units for PCRE2, which runs \\b and \\B, at most " +
                        std::to_string(Regex::kBacktrackingCodeLimit),
                    0, RegexError::Kind::TooLargeToBacktrack};
}

}  // namespace

Result<BookContext, RegexError> BookContext::headings(std::string_view alternation,
                                                      std::string_view heading_template) {
  RegexOptions backtracking;
  backtracking.multi_line = true;
  backtracking.jit = false;  // compiled to be checked, never run
  if (auto checked = Regex::compile(substitute(heading_template, kOneNameGroup), backtracking);
      !checked) {
    return Failure{std::move(checked).error()};
  }
  RegexOptions options;
  options.multi_line = true;
  options.linear = true;
  options.budgeted = true;
  if (auto checked = Regex::compile(substitute(heading_template, kSameLengthGroup), options);
      !checked) {
    return Failure{std::move(checked).error()};
  }
  auto compiled = Regex::compile(heading_pattern(alternation, heading_template), options);
  if (!compiled && compiled.error().kind == RegexError::Kind::TooLargeToBacktrack) {
    return Failure{too_large_to_backtrack(alternation, heading_template, options)};
  }
  if (!compiled) return Failure{std::move(compiled).error()};
  return BookContext{Headings{*std::move(compiled)}};
}

Result<std::vector<Region>, ScanLimit> BookContext::regions(const BibleData& data,
                                                            std::string_view text) const {
  if (const auto* fixed = std::get_if<Book>(&value)) return std::vector{Region{0, fixed->id}};
  std::vector<Region> regions;
  const std::uint64_t budget = kHeadingBudgetBase + kHeadingBudgetPerByte * text.size();
  const auto scanned = std::get<Headings>(value).pattern->for_each_captures(
      text, Utf8::Trusted, budget, [&](const Captures& captures) {
        const std::optional<Span> name = captures.name("book");
        if (!name) return true;
        if (const std::optional<BookId> id = data.books.search_written(name->of(text))) {
          regions.push_back(Region{captures.group(0)->end, *id});
        }
        return true;
      });
  if (!scanned.ok()) return scanned.error();
  return regions;
}

std::optional<BookId> BookContext::region_book(std::span<const Region> regions,
                                               std::size_t position) {
  const auto after = std::upper_bound(
      regions.begin(), regions.end(), position,
      [](std::size_t p, const Region& r) { return p < r.position; });
  if (after == regions.begin()) return std::nullopt;
  return std::prev(after)->book;
}

std::vector<FoundPassage> BookContext::find_bare(
    const BibleData& data, std::string_view text, std::span<const Region> regions,
    std::span<const std::pair<std::size_t, std::size_t>> named_spans,
    std::span<const std::size_t> candidate_starts) {
  std::vector<FoundPassage> taken;
  if (regions.empty()) return taken;

  // Match starts only grow, so the named span, the region and the taken
  // reference that matter are found by cursors that only move forward.
  std::size_t span = 0;
  std::size_t region = 0;
  // The guard's verdict on the list the last bare references were read from.
  std::optional<ListEnd> list_end;
  // The scanner finds what bare_reference_regex() would, faster.
  std::size_t pos = 0;
  while (const std::optional<Span> match = detail::next_bare_reference(text, pos)) {
    pos = match->end;
    const std::size_t p = match->start;
    while (span < named_spans.size() && named_spans[span].second <= p) ++span;
    if (span < named_spans.size() && named_spans[span].first <= p) continue;
    if (!taken.empty() && taken.back().start <= p && p < taken.back().end) continue;
    while (region + 1 < regions.size() && regions[region + 1].position <= p) ++region;
    if (regions[region].position > p) continue;  // above the first heading

    const auto next = std::upper_bound(candidate_starts.begin(), candidate_starts.end(), p);
    const std::size_t end = next == candidate_starts.end() ? text.size() : *next;
    if (auto found = FoundPassage::find_bare(data, regions[region].book, text, p, end, &list_end)) {
      taken.push_back(*std::move(found));
    }
  }
  return taken;
}

std::string heading_limit_message(const ScanLimit& limit) {
  const std::string at = " at byte " + std::to_string(limit.byte);
  switch (limit.kind) {
    case ScanLimit::Kind::Budget:
      return "heading pattern: step budget of " + std::to_string(limit.limit) + " steps spent" + at;
    case ScanLimit::Kind::Attempt:
      return "heading pattern: match limit of " + std::to_string(limit.limit) +
             " steps for one attempt reached" + at;
    case ScanLimit::Kind::Memory:
      return "heading pattern: backtracking memory limit of " + std::to_string(limit.limit >> 20) +
             " MiB reached" + at;
    case ScanLimit::Kind::Engine:
      break;
  }
  return "heading pattern: engine error " + std::to_string(limit.limit) + at;
}

}  // namespace kavro
