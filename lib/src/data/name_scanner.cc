// The hand-written candidate scanner (name_scanner.h).
#include "data/name_scanner.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kavro {

namespace {

constexpr unsigned char kKelvinLead = 0xE2;  // U+212A is E2 84 AA
constexpr unsigned char kLongSLead = 0xC5;   // U+017F is C5 BF
// The class of a fold lead byte: the character must be decoded first.
constexpr std::uint8_t kFoldLead = 0xFF;

unsigned char fold(unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

// The ASCII word characters of the boundary: letters, digits, underscore.
constexpr std::array<bool, 256> kWordByte = [] {
  std::array<bool, 256> t{};
  for (int c = '0'; c <= '9'; ++c) t[c] = true;
  for (int c = 'a'; c <= 'z'; ++c) t[c] = t[c - 'a' + 'A'] = true;
  t['_'] = true;
  return t;
}();

constexpr std::size_t kBlock = 16;
constexpr std::uint32_t kBlockBits = 0xFFFF;

// Bit i of `word` is set when byte i of the block is an ASCII word
// character, bit i of `high` when it is not ASCII.
struct BlockMasks {
  std::uint32_t word;
  std::uint32_t high;
};

BlockMasks block_masks(const unsigned char* p) {
#if defined(__SSE2__)
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  // Signed compares: non-ASCII bytes are negative and fall outside every
  // range.
  const auto in_range = [](__m128i x, char lo, char hi) {
    return _mm_and_si128(_mm_cmpgt_epi8(x, _mm_set1_epi8(static_cast<char>(lo - 1))),
                         _mm_cmplt_epi8(x, _mm_set1_epi8(static_cast<char>(hi + 1))));
  };
  const __m128i lower = _mm_or_si128(v, _mm_set1_epi8(0x20));
  const __m128i word = _mm_or_si128(_mm_or_si128(in_range(v, '0', '9'), in_range(lower, 'a', 'z')),
                                    _mm_cmpeq_epi8(v, _mm_set1_epi8('_')));
  return {static_cast<std::uint32_t>(_mm_movemask_epi8(word)),
          static_cast<std::uint32_t>(_mm_movemask_epi8(v))};
#else
  BlockMasks m{0, 0};
  for (std::size_t i = 0; i < kBlock; ++i) {
    m.word |= static_cast<std::uint32_t>(kWordByte[p[i]]) << i;
    m.high |= static_cast<std::uint32_t>(p[i] >= 0x80) << i;
  }
  return m;
#endif
}

struct Unit {
  unsigned char folded;  // the ASCII character it matches
  std::size_t len;       // its bytes in the text; 0 when it matches none
};

// The name character that the text character at `pos` can match.
Unit unit_at(std::string_view text, std::size_t pos) {
  const auto b = static_cast<unsigned char>(text[pos]);
  if (b < 0x80) return {fold(b), 1};
  const std::size_t n = text.size();
  if (b == kLongSLead && pos + 1 < n && static_cast<unsigned char>(text[pos + 1]) == 0xBF) {
    return {'s', 2};
  }
  if (b == kKelvinLead && pos + 2 < n && static_cast<unsigned char>(text[pos + 1]) == 0x84 &&
      static_cast<unsigned char>(text[pos + 2]) == 0xAA) {
    return {'k', 3};
  }
  return {0, 0};
}

}  // namespace

std::optional<NameScanner> NameScanner::create(const std::vector<std::string>& names) {
  NameScanner s;
  for (const std::string& name : names) {
    if (name.empty()) return std::nullopt;
    for (const char ch : name) {
      const auto c = static_cast<unsigned char>(ch);
      if (c >= 0x80) return std::nullopt;
      std::uint8_t& cls = s.class_[fold(c)];
      if (cls == 0) cls = static_cast<std::uint8_t>(s.classes_++);
    }
  }
  for (int c = 'A'; c <= 'Z'; ++c) s.class_[c] = s.class_[c - 'A' + 'a'];
  if (s.class_['k'] != 0) s.class_[kKelvinLead] = kFoldLead;
  if (s.class_['s'] != 0) s.class_[kLongSLead] = kFoldLead;

  s.next_.assign(s.classes_, 0);
  s.ends_name_.assign(1, 0);
  for (const std::string& name : names) {
    std::size_t node = 0;
    for (const char ch : name) {
      const std::size_t slot = node * s.classes_ + s.class_[static_cast<unsigned char>(ch)];
      if (s.next_[slot] == 0) {
        s.next_[slot] = static_cast<std::uint32_t>(s.ends_name_.size());
        s.ends_name_.push_back(0);
        s.next_.resize(s.next_.size() + s.classes_, 0);
      }
      node = s.next_[slot];
    }
    s.ends_name_[node] = 1;
    const auto first = static_cast<unsigned char>(name[0]);
    s.may_start_[first] = s.may_start_[fold(first)] = true;
    if (fold(first) >= 'a' && fold(first) <= 'z') s.may_start_[fold(first) - 'a' + 'A'] = true;
    if (fold(first) == 'k') s.may_start_[kKelvinLead] = true;
    if (fold(first) == 's') s.may_start_[kLongSLead] = true;
    if (!kWordByte[first]) s.nonword_start_ = true;
  }
  return s;
}

std::size_t NameScanner::longest_name_at(std::string_view text, std::size_t pos) const {
  const std::size_t n = text.size();
  std::size_t node = 0;
  std::size_t end = 0;
  while (pos < n) {
    std::uint8_t cls = class_[static_cast<unsigned char>(text[pos])];
    std::size_t len = 1;
    if (cls == kFoldLead) {
      const Unit u = unit_at(text, pos);
      if (u.len == 0) break;
      cls = class_[u.folded];
      len = u.len;
    }
    if (cls == 0) break;
    node = next_[node * classes_ + cls];
    if (node == 0) break;
    pos += len;
    if (ends_name_[node]) end = pos;
  }
  return end;
}

std::optional<Span> NameScanner::find(std::string_view text, std::size_t from) const {
  const std::size_t n = text.size();
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  // A boundary lies wherever the word state changes; only there, and only
  // at a byte that can begin a name, is the trie walked.
  const auto try_at = [&](std::size_t pos) -> std::optional<Span> {
    if (!may_start_[bytes[pos]]) return std::nullopt;
    const std::size_t end = longest_name_at(text, pos);
    if (end == 0) return std::nullopt;
    return Span{pos, end < n && text[end] == '.' ? end + 1 : end};
  };
  std::uint32_t word_before = from > 0 && from <= n && kWordByte[bytes[from - 1]];
  std::size_t pos = from;
  // Sixteen bytes at a time: the boundaries of a block as a bit mask. Where
  // the word ends, only a non-ASCII byte (a fold lead) can start a name,
  // unless some name starts with an ASCII non-word character.
  for (; pos + kBlock <= n; pos += kBlock) {
    const BlockMasks m = block_masks(bytes + pos);
    const std::uint32_t before = ((m.word << 1) | word_before) & kBlockBits;
    const std::uint32_t starts = m.word & ~before;
    const std::uint32_t ends = ~m.word & before & kBlockBits;
    std::uint32_t at = starts | (ends & (nonword_start_ ? kBlockBits : m.high));
    while (at != 0) {
      const auto i = static_cast<std::size_t>(__builtin_ctz(at));
      at &= at - 1;
      if (auto span = try_at(pos + i)) return span;
    }
    word_before = m.word >> (kBlock - 1);
  }
  for (; pos < n; ++pos) {
    const std::uint32_t word = kWordByte[bytes[pos]];
    if (word != word_before) {
      if (auto span = try_at(pos)) return span;
    }
    word_before = word;
  }
  return std::nullopt;
}

}  // namespace kavro
