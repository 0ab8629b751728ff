// BibleMatcher: finds Bible references in free text ("see John 3:16-18; 4:1
// and Gen. 1") and, with a BookContext, bare chapter-and-verse references
// that take their book from the last heading or a fixed book.
//
// A matcher is immutable once built (BibleFilter::create_matcher, then
// optionally with_context): search changes nothing, so any number of threads
// may search with one matcher at once. Copies share the compiled patterns.
// Completion (autocomplete/) reads only the matcher's data.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "data/bible_data.h"
#include "matcher/complex_filter.h"
#include "matcher/context.h"
#include "matcher/matches.h"
#include "result.h"
#include "segments/autocomplete/completion.h"
#include "util/regex.h"  // Utf8

namespace kavro {

class BibleMatcher {
 public:
  BibleMatcher(BibleData data, ComplexFilter filter)
      : data_(std::move(data)), filter_(std::move(filter)) {}

  // The embedded default data, every book allowed, no passage restrictions,
  // no context.
  static BibleMatcher defaults();

  // The matcher with its context replaced.
  BibleMatcher with_context(BookContext context) &&;
  BibleMatcher with_context(BookContext context) const&;

  // Every reference of `text` that the filter keeps, ascending by start,
  // never overlapping, each with its offsets in `text` and its line. Words
  // broken by hyphenation at a line end are read whole. Never fails: text
  // without references, and text that is not valid UTF-8, give nothing.
  // Utf8::Trusted skips the UTF-8 check for text the caller has checked.
  // Where a heading scan reaches a limit (context.h), nothing.
  std::vector<BibleMatch> search(std::string_view text, Utf8 utf8 = Utf8::Check) const;
  // search, or the limit that stopped the heading scan, with its byte in
  // `text`: never part of the references.
  Result<std::vector<BibleMatch>, ScanLimit> search_checked(std::string_view text,
                                                            Utf8 utf8 = Utf8::Check) const;

  // Completions for the reference being typed before byte `cursor` of
  // `text`: book names, then segments; reads only the matcher's data.
  std::vector<Completion> complete(std::string_view text, std::size_t cursor,
                                   const CompleteOptions& options) const {
    return kavro::complete(data_, text, cursor, options);
  }

  const BibleData& data() const { return data_; }
  const ComplexFilter& filter() const { return filter_; }
  const std::optional<BookContext>& context() const { return context_; }

 private:
  BibleData data_;
  ComplexFilter filter_;
  std::optional<BookContext> context_;
};

}  // namespace kavro
