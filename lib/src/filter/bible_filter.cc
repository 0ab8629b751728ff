// Filter building, the contradiction check and the hand-over to a matcher
// (bible_filter.h).
#include "filter/bible_filter.h"

#include <algorithm>

#include "matcher/bible_matcher.h"

namespace kavro {

namespace {

// Joins the texts as the caller wrote them, e.g. "John 3, Rom 8".
std::string join_texts(const std::vector<const std::pair<std::string, Passage>*>& entries) {
  std::string out;
  for (const auto* e : entries) {
    if (!out.empty()) out += ", ";
    out += e->first;
  }
  return out;
}

// The pointers point into `entries`, so they stay valid only while that vector is unchanged;
// contradiction() is const, which keeps them valid there.
std::vector<const std::pair<std::string, Passage>*> all_of(
    const std::vector<std::pair<std::string, Passage>>& entries) {
  std::vector<const std::pair<std::string, Passage>*> out;
  for (const auto& e : entries) out.push_back(&e);
  return out;
}

const char* is_or_are(std::size_t count) { return count == 1 ? "is" : "are"; }

}  // namespace

// Computing the allowed books here makes a new filter allow every book in name_by_id.
BibleFilter::BibleFilter(BibleData data) : data_(std::move(data)) { recompute_allowed(); }

BibleFilter BibleFilter::create(BibleData data) { return BibleFilter(std::move(data)); }

BibleFilter BibleFilter::defaults() {
  return BibleFilter(
      BibleData{Books::defaults(), Genres::defaults(), BookChapterVerses::defaults()});
}

std::optional<KavroError> BibleFilter::push(const FilterMode& mode) {
  // The ids are resolved before any set is touched, so an unknown name returns with the filter
  // unchanged.
  Result<std::set<BookId>> ids = get_ids(mode.filter, data_);
  if (!ids) return std::move(ids).error();
  std::set<BookId>* target = &excluded_books_;
  // An included testament goes to testament_books_, and any other include goes to included_books_.
  // Every exclude goes to excluded_books_, whatever its kind. An include set exists from its first
  // push, so an include that yields no ids leaves an empty set that allows nothing.
  if (mode.direction == FilterMode::Direction::Include) {
    auto& set =
        std::holds_alternative<TestamentFilter>(mode.filter) ? testament_books_ : included_books_;
    if (!set) set.emplace();
    target = &*set;
  }
  target->insert(ids->begin(), ids->end());
  recompute_allowed();
  return std::nullopt;
}

// Rebuilt from scratch: a book is allowed when it is in each include set that exists and not
// excluded. Testaments {1,2,3}, includes {2,3,4} and excludes {3} give {2}.
void BibleFilter::recompute_allowed() {
  allowed_books_.clear();
  for (const auto& [id, name] : data_.books.name_by_id) {
    if (testament_books_ && !testament_books_->contains(id)) continue;
    if (included_books_ && !included_books_->contains(id)) continue;
    if (excluded_books_.contains(id)) continue;
    allowed_books_.insert(id);
  }
}

Result<Passage> BibleFilter::include_passage(std::string_view text) {
  std::optional<Passage> passage = data_.parse(text);
  // The pair keeps the text as written, for the messages. A direct call records the passage as
  // included for contradiction() but adds it to no complex-filter list.
  if (!passage) return KavroError::InvalidPassage(std::string(text));
  included_passages_.emplace_back(std::string(text), *passage);
  return *std::move(passage);
}

std::optional<KavroError> BibleFilter::include_into(std::string_view text,
                                                    std::vector<Passage>& list) {
  Result<Passage> passage = include_passage(text);
  if (!passage) return std::move(passage).error();
  list.push_back(std::move(passage).value());
  return std::nullopt;
}

std::optional<KavroError> BibleFilter::filter_inside(std::string_view text) {
  return include_into(text, complex_filter_.inside);
}
std::optional<KavroError> BibleFilter::filter_any_overlap(std::string_view text) {
  return include_into(text, complex_filter_.any_overlap);
}
std::optional<KavroError> BibleFilter::filter_explicit_overlap(std::string_view text) {
  return include_into(text, complex_filter_.explicit_overlap);
}
std::optional<KavroError> BibleFilter::filter_exact_overlap(std::string_view text) {
  return include_into(text, complex_filter_.exact_overlap);
}

std::optional<KavroError> BibleFilter::filter_exclude_overlap(std::string_view text) {
  // This bypasses include_passage, so an excluded passage never counts as included.
  std::optional<Passage> passage = data_.parse(text);
  if (!passage) return KavroError::InvalidPassage(std::string(text));
  excluded_passages_.emplace_back(std::string(text), *passage);
  complex_filter_.exclude_overlap.push_back(*std::move(passage));
  return std::nullopt;
}

std::optional<std::string> BibleFilter::contradiction() const {
  // Excluded books play no part here: only the included groups are compared.
  if (testament_books_ && included_books_ &&
      std::none_of(included_books_->begin(), included_books_->end(),
                   [&](BookId id) { return testament_books_->contains(id); })) {
    return "no included genre or book is in the included testaments";
  }
  if (included_passages_.empty()) return std::nullopt;

  std::vector<const std::pair<std::string, Passage>*> allowed;
  for (const auto& e : included_passages_) {
    if (allowed_books_.contains(e.second.book)) allowed.push_back(&e);
  }
  // When no included passage is in an allowed book, the message lists every included passage, e.g.
  // "John 3 is in books that aren't searched".
  if (allowed.empty()) {
    return join_texts(all_of(included_passages_)) + " " + is_or_are(included_passages_.size()) +
           " in books that aren't searched";
  }
  if (excluded_passages_.empty()) return std::nullopt;

  // One allowed passage that no excluded passage contains is enough to avoid the third
  // contradiction. Each passage is checked with the verse counts of its own book.
  const bool one_escapes = std::any_of(allowed.begin(), allowed.end(), [&](const auto* e) {
    const Passage& p = e->second;
    const ChapterVerses* verses = data_.chapter_verses.get_chapter_verses(p.book);
    return std::none_of(excluded_passages_.begin(), excluded_passages_.end(),
                        [&](const auto& x) { return x.second.contains_passage(p, verses); });
  });
  if (one_escapes) return std::nullopt;
  // The message names only the included passages in allowed books, but every excluded passage.
  return join_texts(allowed) + " " + is_or_are(allowed.size()) + " within the outside passages (" +
         join_texts(all_of(excluded_passages_)) + ")";
}

// Rvalue-qualified: the data and the complex filter are moved out, so the filter is not to be used
// afterwards. The allowed books are copied into the complex filter before the move.
BibleMatcher BibleFilter::create_matcher() && {
  complex_filter_.books = allowed_books_;
  return BibleMatcher(std::move(data_), std::move(complex_filter_));
}

}  // namespace kavro
