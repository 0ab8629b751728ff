// Hyphenation repair and its offset map (text.h).
#include "matcher/text.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "util/line_break.h"
#include "util/unicode.h"

namespace kavro {

namespace detail {
namespace {

// The first byte at or after `from` that may begin a hyphen: '-', or the
// lead byte of U+00AD (C2) or of U+2010 (E2); text.size() when none.
std::size_t next_hyphen_lead(std::string_view text, std::size_t from) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t pos = from;
#if defined(__SSE2__)
  for (; pos + 16 <= n; pos += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + pos));
    const __m128i hit =
        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('-')),
                     _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(0xC2))),
                                  _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(0xE2)))));
    if (const int mask = _mm_movemask_epi8(hit)) return pos + __builtin_ctz(mask);
  }
#endif
  for (; pos < n; ++pos) {
    if (bytes[pos] == '-' || bytes[pos] == 0xC2 || bytes[pos] == 0xE2) return pos;
  }
  return n;
}

}  // namespace

std::optional<HyphenationMatch> next_hyphenation(std::string_view text, std::size_t from) {
  const std::size_t n = text.size();
  for (std::size_t pos = next_hyphen_lead(text, from); pos < n;
       pos = next_hyphen_lead(text, pos + 1)) {
    const auto c = static_cast<unsigned char>(text[pos]);
    std::size_t hyphen_len = 0;
    bool soft = false;
    if (c == '-') {
      hyphen_len = 1;
    } else if (c == 0xC2 && pos + 1 < n && static_cast<unsigned char>(text[pos + 1]) == 0xAD) {
      hyphen_len = 2;  // U+00AD SOFT HYPHEN
      soft = true;
    } else if (c == 0xE2 && pos + 2 < n && static_cast<unsigned char>(text[pos + 1]) == 0x80 &&
               static_cast<unsigned char>(text[pos + 2]) == 0x90) {
      hyphen_len = 3;  // U+2010 HYPHEN
    } else {
      continue;
    }
    // Leftmost-first: the line-break alternative wins over the lone soft
    // hyphen when both match at the same position.
    if (const std::size_t len = line_break_at(text, pos + hyphen_len)) {
      return HyphenationMatch{pos, pos + hyphen_len + len};
    }
    if (soft) return HyphenationMatch{pos, pos + hyphen_len};
  }
  return std::nullopt;
}

}  // namespace detail

SearchText::SearchText(std::string_view text) : borrowed_(text) {
  std::string out;
  std::size_t copy_from = 0;
  std::size_t removed = 0;
  std::size_t pos = 0;
  while (auto m = detail::next_hyphenation(text, pos)) {
    pos = m->end;
    // Only a break between two letters is a hyphenated word; "3-\n4", a
    // hyphen at the text's start or end, and a dash before a line of prose
    // stay as written.
    if (m->start == 0 || m->end >= text.size()) continue;
    if (!unicode::is_alphabetic(unicode::decode_before(text, m->start).cp)) continue;
    if (!unicode::is_alphabetic(unicode::decode(text, m->end).cp)) continue;
    if (offsets_.empty()) out.reserve(text.size());
    out.append(text.substr(copy_from, m->start - copy_from));
    removed += m->end - m->start;
    offsets_.emplace_back(out.size(), removed);
    copy_from = m->end;
  }
  if (!offsets_.empty()) {
    out.append(text.substr(copy_from));
    owned_ = std::move(out);
  }
}

std::size_t SearchText::map_back(std::size_t offset) const {
  // The last removal whose position is at most `offset`.
  const auto it =
      std::upper_bound(offsets_.begin(), offsets_.end(), offset,
                       [](std::size_t value, const std::pair<std::size_t, std::size_t>& e) {
                         return value < e.first;
                       });
  if (it == offsets_.begin()) return offset;
  return offset + std::prev(it)->second;
}

std::size_t SearchText::map_back(std::size_t offset, std::size_t& hint) const {
  // hint: the number of removals at positions up to the offset asked last.
  std::size_t i = std::min(hint, offsets_.size());
  while (i < offsets_.size() && offsets_[i].first <= offset) ++i;
  while (i > 0 && offsets_[i - 1].first > offset) --i;
  hint = i;
  return i == 0 ? offset : offset + offsets_[i - 1].second;
}

}  // namespace kavro
