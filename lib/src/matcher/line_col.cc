// The line index of a text (line_col.h).
#include "matcher/line_col.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kavro {

namespace {

// The line feeds in bytes [from, to) of `text`, sixteen bytes at a time.
std::size_t count_line_feeds(std::string_view text, std::size_t from, std::size_t to) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t count = 0;
  std::size_t pos = from;
#if defined(__SSE2__)
  const __m128i feed = _mm_set1_epi8('\n');
  for (; pos + 16 <= to; pos += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + pos));
    count += static_cast<std::size_t>(
        __builtin_popcount(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, feed)))));
  }
#endif
  for (; pos < to; ++pos) count += bytes[pos] == '\n';
  return count;
}

}  // namespace

std::size_t LineIndex::position(std::size_t offset) {
  offset = std::min(offset, text_.size());
  if (offset >= offset_) {
    line_ += count_line_feeds(text_, offset_, offset);
  } else {
    line_ -= count_line_feeds(text_, offset, offset_);
  }
  offset_ = offset;
  return line_;
}

}  // namespace kavro
