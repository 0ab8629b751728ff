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

namespace {

// Whether the candidate's name is directly followed by a letter, with no
// white space and no full stop between ("1 Sa" in "1 said", "Psalms" in
// "Psalmsxxiii"). Only an ASCII letter can be: a candidate is followed by a
// digit or a Roman-numeral letter.
bool glued_to_letter(std::string_view text, const Books::Candidate& c) {
  if (c.end == text.size() || text[c.end - 1] == '.') return false;
  const char after = text[c.end];
  return (after >= 'a' && after <= 'z') || (after >= 'A' && after <= 'Z');
}

}  // namespace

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
  auto found = search_checked(text, utf8);
  return found.ok() ? *std::move(found) : std::vector<BibleMatch>();
}

Result<std::vector<BibleMatch>, ScanLimit> BibleMatcher::search_checked(std::string_view text,
                                                                        Utf8 utf8) const {
  // Checked once here (or by the caller), so that no scan below checks it
  // again.
  if (utf8 == Utf8::Check && !unicode::is_valid_utf8(text)) return std::vector<BibleMatch>();
  const SearchText searched(text);
  const std::string_view s = searched.text();

  const std::vector<Books::Candidate> candidates = data_.books.candidates(s, Utf8::Trusted);
  // A candidate ends the reference before it, named or bare, even when it is
  // rejected itself; only a rejected one whose name runs straight into a
  // letter does not ("1 Sa" of "John 3:1 said" would cut the verse off).
  // Whether a candidate is rejected depends on where its own reference
  // ends, so the candidates are read from the last to the first.
  std::vector<FoundPassage> found;
  std::vector<std::size_t> ends;  // starts of the candidates that end a reference
  if (context_) ends.reserve(candidates.size());
  std::optional<std::size_t> next;
  for (std::size_t i = candidates.size(); i-- > 0;) {
    const Books::Candidate& c = candidates[i];
    std::optional<FoundPassage> f = FoundPassage::find(data_, s, c, next);
    if (!f && glued_to_letter(s, c)) continue;
    next = c.start;
    if (context_) ends.push_back(c.start);
    if (f) found.push_back(*std::move(f));
  }
  std::reverse(found.begin(), found.end());

  if (context_) {
    std::vector<std::pair<std::size_t, std::size_t>> named;
    named.reserve(found.size());
    for (const FoundPassage& f : found) named.emplace_back(f.start, f.end);
    std::reverse(ends.begin(), ends.end());
    auto found_bare = context_->find_bare(data_, s, named, ends);
    if (!found_bare.ok()) {
      ScanLimit limit = std::move(found_bare).error();
      limit.byte = searched.map_back(limit.byte);
      return limit;
    }
    std::vector<FoundPassage>& bare = *found_bare;
    found.insert(found.end(), std::make_move_iterator(bare.begin()),
                 std::make_move_iterator(bare.end()));
    std::stable_sort(found.begin(), found.end(), [](const FoundPassage& a, const FoundPassage& b) {
      return a.start < b.start;
    });
  }
  // Without a context the list is already ascending: candidates do not
  // overlap and each reference ends at or before the next candidate that
  // ends it.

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
