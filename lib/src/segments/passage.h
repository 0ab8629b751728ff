// Passage: one book's reference, a BookId and its segments in reading order.
// A passage owns its list; segments stay exactly as they were read (see
// segment.h). A passage from a host may have no segments, and every consumer
// accepts that.
#pragma once

#include <optional>

#include "data/ids.h"
#include "segments/segment.h"

namespace kavro {

struct Passage {
  Segments segments;
  BookId book = 0;

  friend bool operator==(const Passage&, const Passage&) = default;

  // The verse-level segments, in order and with duplicates, as a passage of
  // the same book; none when there is no verse-level segment.
  std::optional<Passage> explicit_verses() const;
};

}  // namespace kavro
