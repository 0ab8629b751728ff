// Heading patterns, book regions and bare references (context.h).
#include "matcher/context.h"

#include <algorithm>
#include <string>

#include "data/bible_data.h"
#include "defect.h"
#include "matcher/bare_reference.h"

namespace kavro {

namespace {

// Limits for the heading patterns that PCRE2 runs (those with \b or \B,
// over a text with a word character beyond ASCII). The match limit bounds
// one match attempt; patterns built to backtrack stop there instead of
// running for hours.
constexpr std::uint32_t kHeadingMatchLimit = 5'000'000;
constexpr std::uint32_t kHeadingDepthLimit = 10'000;

// The step budget of one heading scan: a fixed part, which lets a pattern
// backtrack now and then on a short text, and a part per byte of text,
// which keeps the scan of a long text open to the end: an attempt that
// needs no more than the first limit (Regex::kFirstAttemptLimit, a quarter
// of the part per byte) is paid by its own byte. A pattern that costs just
// under the match limit at every line spends it within a second, and the
// scan ends there.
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
  return substitute(heading_template, "(?<book>(?i:" + std::string(alternation) + "))");
}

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
  options.match_limit = kHeadingMatchLimit;
  options.depth_limit = kHeadingDepthLimit;
  options.budgeted = true;
  if (auto checked = Regex::compile(substitute(heading_template, kSameLengthGroup), options);
      !checked) {
    return Failure{std::move(checked).error()};
  }
  auto compiled = Regex::compile(heading_pattern(alternation, heading_template), options);
  if (!compiled) return Failure{std::move(compiled).error()};
  return BookContext{Headings{*std::move(compiled)}};
}

std::vector<Region> BookContext::regions(const BibleData& data, std::string_view text) const {
  if (const auto* fixed = std::get_if<Book>(&value)) return {Region{0, fixed->id}};
  std::vector<Region> regions;
  const std::uint64_t budget = kHeadingBudgetBase + kHeadingBudgetPerByte * text.size();
  std::get<Headings>(value).pattern->for_each_captures(
      text, Utf8::Trusted, budget, [&](const Captures& captures) {
        const std::optional<Span> name = captures.name("book");
        if (!name) return true;
        if (const std::optional<BookId> id = data.books.search(name->of(text))) {
          regions.push_back(Region{captures.group(0)->end, *id});
        }
        return true;
      });
  return regions;
}

std::vector<FoundPassage> BookContext::find_bare(
    const BibleData& data, std::string_view text,
    std::span<const std::pair<std::size_t, std::size_t>> named_spans,
    std::span<const std::size_t> candidate_starts) const {
  const std::vector<Region> regions = this->regions(data, text);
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

}  // namespace kavro
