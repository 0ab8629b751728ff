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
  // Per-byte counters (a match is -1, so subtracting adds one), summed
  // before any of them can pass 255: no population count, which without
  // the instruction set for it is a library call per block.
  const __m128i feed = _mm_set1_epi8('\n');
  while (pos + 16 <= to) {
    __m128i counters = _mm_setzero_si128();
    for (int blocks = 0; blocks < 255 && pos + 16 <= to; ++blocks, pos += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + pos));
      counters = _mm_sub_epi8(counters, _mm_cmpeq_epi8(v, feed));
    }
    const __m128i sums = _mm_sad_epu8(counters, _mm_setzero_si128());
    // Two sums of at most 8 * 255, in the low bits of each half.
    count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
             static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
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
