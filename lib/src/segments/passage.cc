// Passage helpers.
#include "segments/passage.h"

namespace kavro {

std::optional<Passage> Passage::explicit_verses() const {
  // Aggregate order puts the segment list first and the book second, so the empty braces start the
  // list that the loop fills.
  Passage out{{}, book};
  for (const Segment& s : segments) {
    if (!s.is_chapter_level()) out.segments.push_back(s);
  }
  if (out.segments.empty()) return std::nullopt;
  return out;
}

}  // namespace kavro
