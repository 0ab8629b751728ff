// BibleMatch, one hit of a search, and FilteredBibleMatches, the result list
// of one search: it keeps each hit that the matcher's filter accepts.
#pragma once

#include <cstddef>
#include <vector>

#include "segments/passage.h"

namespace kavro {

struct BibleData;      // data/bible_data.h
struct ComplexFilter;  // matcher/complex_filter.h

struct BibleMatch {
  Passage passage;
  // Byte offsets in the caller's text, on character boundaries: the first
  // byte of the book name (or of a bare reference's first digit), and just
  // past the last byte the reference used.
  std::size_t start = 0;
  std::size_t end = 0;
  // The line of `start`, counted from 1; only line feeds end lines.
  std::size_t line = 0;

  friend bool operator==(const BibleMatch&, const BibleMatch&) = default;
};

class FilteredBibleMatches {
 public:
  FilteredBibleMatches(const ComplexFilter& filter, const BibleData& data)
      : filter_(filter), data_(data) {}

  // Appends the hit when the filter keeps its passage; drops it otherwise.
  void try_add(BibleMatch hit);

  std::vector<BibleMatch> take() && { return std::move(matches_); }

 private:
  std::vector<BibleMatch> matches_;
  const ComplexFilter& filter_;
  const BibleData& data_;
};

}  // namespace kavro
