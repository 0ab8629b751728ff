// Operations on segment lists.
#include "segments/segment.h"

namespace kavro {

Segments with_suggestion(const Segments& segments, Segment suggestion) {
  Segments out;
  out.reserve(segments.size() + 1);
  out = segments;
  out.push_back(suggestion);
  return out;
}

}  // namespace kavro
