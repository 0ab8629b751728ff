// The line table of a text (line_col.h).
#include "matcher/line_col.h"

#include <algorithm>
#include <cstring>

namespace kavro {

LineIndex::LineIndex(std::string_view text) {
  line_starts_.push_back(0);
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  for (const char* p = begin; p < end;) {
    const void* hit = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
    if (!hit) break;
    p = static_cast<const char*>(hit) + 1;
    line_starts_.push_back(static_cast<std::size_t>(p - begin));
  }
}

std::size_t LineIndex::position(std::size_t offset) const {
  return static_cast<std::size_t>(
      std::upper_bound(line_starts_.begin(), line_starts_.end(), offset) - line_starts_.begin());
}

}  // namespace kavro
