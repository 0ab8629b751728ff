// ComplexFilter: the restrictions a matcher applies to every hit: the books
// a hit may be in, four acceptance lists of which a hit must satisfy one
// (when any is non-empty), and an exclusion list it must not touch. Filled by
// BibleFilter (filter/bible_filter.h); read-only while a search runs.
#pragma once

#include <optional>
#include <set>
#include <vector>

#include "data/ids.h"
#include "segments/passage.h"

namespace kavro {

struct BibleData;  // data/bible_data.h

struct ComplexFilter {
  // Absent: every book; present: a hit must be in one of these (an empty
  // set rejects every hit).
  std::optional<std::set<BookId>> books;
  // Acceptance lists: a hit passes when some entry contains it ...
  std::vector<Passage> inside;
  // ... overlaps it ...
  std::vector<Passage> any_overlap;
  // ... overlaps its verse-level part (a hit without one fails this list) ...
  std::vector<Passage> explicit_overlap;
  // ... or equals it as a set of verses (contains it and is contained).
  std::vector<Passage> exact_overlap;
  // A hit that some entry overlaps is rejected.
  std::vector<Passage> exclude_overlap;

  // Whether a hit with this passage is kept. Every passage test uses the
  // verse counts of the hit's book, or none when the data have none.
  bool keep(const Passage& passage, const BibleData& data) const;

  friend bool operator==(const ComplexFilter&, const ComplexFilter&) = default;
};

}  // namespace kavro
