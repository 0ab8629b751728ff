// The filtered result list of one search (matches.h).
#include "matcher/matches.h"

#include "matcher/complex_filter.h"

namespace kavro {

void FilteredBibleMatches::try_add(BibleMatch hit) {
  if (filter_.keep(hit.passage, data_)) matches_.push_back(std::move(hit));
}

}  // namespace kavro
