// BibleFilter: the restrictions of a search while they are being collected
// (books, genres and testaments included or excluded; passages a hit must lie
// in, overlap or avoid). It keeps the allowed books up to date after every
// push, keeps passage texts as the caller wrote them for its contradiction
// messages, and ends as a BibleMatcher whose ComplexFilter applies the
// restrictions. A builder for one thread; any failing operation leaves the
// filter as it was.
#pragma once

#include <concepts>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/bible_data.h"
#include "data/ids.h"
#include "error.h"
#include "matcher/complex_filter.h"
#include "filter/filters.h"
#include "result.h"
#include "segments/passage.h"

namespace kavro {

class BibleMatcher;  // matcher/bible_matcher.h

class BibleFilter {
 public:
  // No restrictions: every book of the data is allowed.
  static BibleFilter create(BibleData data);
  // create() over the embedded default books, genres and verse counts.
  static BibleFilter defaults();

  // Adds the filter's books to the testament, included or excluded set and
  // recomputes the allowed books. An unknown name changes nothing.
  [[nodiscard]] std::optional<KavroError> push(const FilterMode& mode);

  // Excludes a BookFilter or GenreFilter of each name, in order. Stops at the
  // first unknown name; the exclusions before it stay.
  template <class F>
  requires std::same_as<F, BookFilter> || std::same_as<F, GenreFilter>
  [[nodiscard]] std::optional<KavroError> exclude_many(std::span<const std::string> names) {
    for (const std::string& name : names) {
      if (auto error = push(FilterMode::exclude(F(name)))) return error;
    }
    return std::nullopt;
  }

  // Parses the passage text and records it as included; InvalidPassage with
  // the text when it is no reference.
  Result<Passage> include_passage(std::string_view text);

  // include_passage, then the passage joins one acceptance list.
  [[nodiscard]] std::optional<KavroError> filter_inside(std::string_view text);
  [[nodiscard]] std::optional<KavroError> filter_any_overlap(std::string_view text);
  [[nodiscard]] std::optional<KavroError> filter_explicit_overlap(std::string_view text);
  [[nodiscard]] std::optional<KavroError> filter_exact_overlap(std::string_view text);
  // Records the passage as excluded (not included) and adds it to the
  // exclusion list.
  [[nodiscard]] std::optional<KavroError> filter_exclude_overlap(std::string_view text);

  // A sentence when the restrictions can match nothing in one of three known
  // ways; none otherwise (other impossible queries are not detected).
  std::optional<std::string> contradiction() const;

  // The matcher with this filter's data and its complex filter, whose book
  // set becomes the allowed books; no context.
  BibleMatcher create_matcher() &&;

  const BibleData& data() const { return data_; }
  const std::set<BookId>& excluded_books() const { return excluded_books_; }
  const std::set<BookId>& allowed_books() const { return allowed_books_; }
  const ComplexFilter& complex_filter() const { return complex_filter_; }
  const std::vector<std::pair<std::string, Passage>>& included_passages() const {
    return included_passages_;
  }
  const std::vector<std::pair<std::string, Passage>>& excluded_passages() const {
    return excluded_passages_;
  }

 private:
  explicit BibleFilter(BibleData data);

  void recompute_allowed();
  // include_passage, then the passage joins `list` of the complex filter.
  std::optional<KavroError> include_into(std::string_view text, std::vector<Passage>& list);

  BibleData data_;
  std::optional<std::set<BookId>> testament_books_;
  std::optional<std::set<BookId>> included_books_;
  std::set<BookId> excluded_books_;
  std::set<BookId> allowed_books_;
  ComplexFilter complex_filter_;
  std::vector<std::pair<std::string, Passage>> included_passages_;
  std::vector<std::pair<std::string, Passage>> excluded_passages_;
};

}  // namespace kavro
