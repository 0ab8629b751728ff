// The search driver (bible_matcher.h): hyphenation repair, book-name
// candidates, their acceptance (instance.h), bare references (context.h),
// offsets mapped back, lines, and the filter.
#include "matcher/bible_matcher.h"

#include <algorithm>
#include <utility>

#include "matcher/line_col.h"
#include "matcher/text.h"
#include "util/unicode.h"

namespace kavro {

// What BibleFilter::defaults().create_matcher() gives, spelled out here since
// the filter module builds on the matcher and not the other way round.
BibleMatcher BibleMatcher::defaults() {
  BibleData data{Books::defaults(), Genres::defaults(), BookChapterVerses::defaults()};
  ComplexFilter filter;
  filter.books.emplace();
  for (const auto& [id, name] : data.books.name_by_id) filter.books->insert(id);
  return BibleMatcher(std::move(data), std::move(filter));
}

BibleMatcher BibleMatcher::with_context(BookContext context) && {
  context_ = std::move(context);
  return std::move(*this);
}

BibleMatcher BibleMatcher::with_context(BookContext context) const& {
  BibleMatcher copy = *this;
  return std::move(copy).with_context(std::move(context));
}

std::vector<BibleMatch> BibleMatcher::search(std::string_view text, Utf8 utf8) const {
  // Checked once here (or by the caller), so that no scan below checks it
  // again.
  if (utf8 == Utf8::Check && !unicode::is_valid_utf8(text)) return {};
  const SearchText searched(text);
  const std::string_view s = searched.text();

  const std::vector<Books::Candidate> candidates = data_.books.candidates(s, Utf8::Trusted);
  std::vector<FoundPassage> found;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    // Every candidate, even one rejected below, ends its predecessor's
    // reference.
    const std::optional<std::size_t> next =
        i + 1 < candidates.size() ? std::optional(candidates[i + 1].start) : std::nullopt;
    if (auto f = FoundPassage::find(data_, s, candidates[i], next)) found.push_back(*std::move(f));
  }

  if (context_) {
    std::vector<std::pair<std::size_t, std::size_t>> named;
    named.reserve(found.size());
    for (const FoundPassage& f : found) named.emplace_back(f.start, f.end);
    std::vector<std::size_t> starts;
    starts.reserve(candidates.size());
    for (const Books::Candidate& c : candidates) starts.push_back(c.start);
    std::vector<FoundPassage> bare = context_->find_bare(data_, s, named, starts);
    found.insert(found.end(), std::make_move_iterator(bare.begin()),
                 std::make_move_iterator(bare.end()));
    std::stable_sort(found.begin(), found.end(), [](const FoundPassage& a, const FoundPassage& b) {
      return a.start < b.start;
    });
  }
  // Without a context the list is already ascending: candidates do not
  // overlap and each reference ends at or before the next candidate.

  FilteredBibleMatches matches(filter_, data_);
  if (found.empty()) return std::move(matches).take();
  LineIndex lines(text);
  std::size_t removals = 0;  // map_back's place: hits come in ascending order
  for (FoundPassage& f : found) {
    const std::size_t start = searched.map_back(f.start, removals);
    const std::size_t end = searched.map_back(f.end, removals);
    matches.try_add(BibleMatch{std::move(f.passage), start, end, lines.position(start)});
  }
  return std::move(matches).take();
}

}  // namespace kavro
