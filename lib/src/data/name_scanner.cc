// The hand-written book-name scanner (name_scanner.h).
#include "data/name_scanner.h"

#include <algorithm>
#include <new>
#include <span>

#include "data/pattern_chars.h"
#include "data/word_space.h"
#include "util/unicode.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kavro {

namespace {

constexpr std::size_t kBlock = 16;

// Bit i of `word` is set when byte i of the block is an ASCII word
// character, bit i of `high` when it is not ASCII, bit i of `lead` when it
// starts a character of several bytes (C0..FF).
struct BlockMasks {
  std::uint32_t word;
  std::uint32_t high;
  std::uint32_t lead;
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
  const auto high = static_cast<std::uint32_t>(_mm_movemask_epi8(v));
  // C0..FF are the signed values above BF.
  const auto above_bf = static_cast<std::uint32_t>(
      _mm_movemask_epi8(_mm_cmpgt_epi8(v, _mm_set1_epi8(static_cast<char>(0xBF)))));
  return {static_cast<std::uint32_t>(_mm_movemask_epi8(word)), high, high & above_bf};
#else
  BlockMasks m{0, 0, 0};
  for (std::size_t i = 0; i < kBlock; ++i) {
    m.word |= static_cast<std::uint32_t>(kAsciiWordByte[p[i]]) << i;
    m.high |= static_cast<std::uint32_t>(p[i] >= 0x80) << i;
    m.lead |= static_cast<std::uint32_t>(p[i] >= 0xC0) << i;
  }
  return m;
#endif
}

unsigned char first_utf8_byte(char32_t cp) {
  std::string s;
  unicode::append_utf8(s, cp);
  return static_cast<unsigned char>(s[0]);
}

}  // namespace

void NameScanner::ClassMap::insert(char32_t cp, std::uint32_t cls) {
  if (2 * (count_ + 1) > slots_.size()) {
    // Grow to keep the table at most half full.
    std::vector<std::pair<char32_t, std::uint32_t>> old = std::move(slots_);
    const std::size_t size = std::max<std::size_t>(16, 2 * old.size());
    shift_ = 32 - static_cast<unsigned>(__builtin_ctzll(size));
    slots_.assign(size, {kNone, 0});
    count_ = 0;
    for (const auto& [key, value] : old) {
      if (key != kNone) insert(key, value);
    }
  }
  std::size_t i = slot(cp);
  while (slots_[i].first != kNone && slots_[i].first != cp) i = (i + 1) & (slots_.size() - 1);
  if (slots_[i].first == kNone) ++count_;
  slots_[i] = {cp, cls};
}

std::uint32_t NameScanner::ClassMap::find(char32_t cp) const {
  if (slots_.empty()) return 0;
  for (std::size_t i = slot(cp);; i = (i + 1) & (slots_.size() - 1)) {
    if (slots_[i].first == cp) return slots_[i].second;
    if (slots_[i].first == kNone) return 0;
  }
}

NameScanner::NameScanner(const std::vector<std::string>& names) : names_(names) {
  const CaselessChars& caseless = CaselessChars::get();
  // Each name character becomes the class of its folding (numbered from 1
  // as they come); every character with that folding is entered under the
  // class. Name k is classes[start[k], start[k + 1]).
  ClassMap class_of_fold;
  std::vector<char32_t> fold_of_class = {0};
  std::vector<std::uint32_t> classes;
  std::vector<std::size_t> start;
  start.reserve(names.size() + 1);
  for (const std::string& name : names) {
    start.push_back(classes.size());
    for (std::size_t pos = 0; pos < name.size();) {
      if (is_word_space_in_name(name, pos)) {
        // A class of its own, which no character has: the walk reads a word
        // space of the text for it.
        if (word_space_ == 0) {
          word_space_ = static_cast<std::uint32_t>(fold_of_class.size());
          fold_of_class.push_back(kNone);
        }
        classes.push_back(word_space_);
        ++pos;
        continue;
      }
      const unicode::Decoded d = unicode::decode(name, pos);
      pos += d.len;
      const char32_t folded = caseless.fold(d.cp);
      std::uint32_t cls = class_of_fold.find(folded);
      if (cls == 0) {
        cls = static_cast<std::uint32_t>(fold_of_class.size());
        class_of_fold.insert(folded, cls);
        fold_of_class.push_back(folded);
      }
      classes.push_back(cls);
      if (d.cp >= 0x80) unicode_ = true;
      if (unicode::is_white_space(d.cp)) white_in_names_ = true;
    }
  }
  start.push_back(classes.size());

  std::vector<std::vector<char32_t>> members(fold_of_class.size());
  for (std::uint32_t cls = 1; cls < fold_of_class.size(); ++cls) {
    if (cls == word_space_) continue;
    members[cls].push_back(fold_of_class[cls]);
    caseless.for_each_folding_to(fold_of_class[cls],
                                 [&](char32_t cp) { members[cls].push_back(cp); });
    for (const char32_t cp : members[cls]) {
      if (cp < 0x80) {
        ascii_class_[cp] = cls;
      } else {
        other_class_.insert(cp, cls);
      }
    }
  }
  for (std::size_t k = 0; k + 1 < start.size(); ++k) {
    if (start[k] == start[k + 1]) continue;
    for (const char32_t cp : members[classes[start[k]]]) may_start_[first_utf8_byte(cp)] = true;
  }
  for (unsigned char c = 0; c < 0x80; ++c) {
    if (may_start_[c] && !kAsciiWordByte[c]) ascii_nonword_start_ = true;
  }
  if (unicode_) words_ = &WordChars::get();
  build_trie(classes, start);
}

namespace {

// The free cells of a double array under construction, as bits (set =
// free) with a summary bit per word of them (set = some cell of the word is
// free), so that the next free cell is found 4,096 cells at a step over
// runs of taken ones. Every cell past end() is free.
//
// Cells are only ever taken, so the next free cell after a given one only
// moves on; for the small starting points that every node's first child
// uses (its class), the last answer is kept and the next search starts
// there.
class FreeCells {
 public:
  explicit FreeCells(std::size_t remembered) : last_(remembered, 0) {}

  std::size_t end() const { return bits_.size() * 64; }

  // The first free cell at or after i.
  std::size_t next(std::size_t i) {
    if (i >= last_.size()) return scan(i);
    last_[i] = scan(std::max(i, last_[i]));
    return last_[i];
  }

  void take(std::size_t i) {
    while (i >= end()) {
      if (bits_.size() % 64 == 0) summary_.push_back(0);
      summary_.back() |= 1ull << (bits_.size() % 64);
      bits_.push_back(~0ull);
    }
    std::uint64_t& word = bits_[i / 64];
    word &= ~(1ull << (i % 64));
    if (word == 0) summary_[i / 4096] &= ~(1ull << ((i / 64) % 64));
  }

 private:
  std::size_t scan(std::size_t i) const {
    std::size_t w = i / 64;
    if (w >= bits_.size()) return i;
    if (const std::uint64_t here = bits_[w] & (~0ull << (i % 64))) {
      return w * 64 + static_cast<std::size_t>(__builtin_ctzll(here));
    }
    // The summary from the word after w on.
    std::size_t s = (w + 1) / 64;
    std::uint64_t words = s < summary_.size() ? summary_[s] & (~0ull << ((w + 1) % 64)) : 0;
    while (words == 0) {
      if (++s >= summary_.size()) return end();
      words = summary_[s];
    }
    w = s * 64 + static_cast<std::size_t>(__builtin_ctzll(words));
    return w * 64 + static_cast<std::size_t>(__builtin_ctzll(bits_[w]));
  }

  std::vector<std::uint64_t> bits_;
  std::vector<std::uint64_t> summary_;
  std::vector<std::size_t> last_;  // by starting point: the last answer
};

}  // namespace

// How many free cells the first child of a node tries before the node is
// placed past every cell taken.
constexpr int kBaseTries = 16;

void NameScanner::build_trie(const std::vector<std::uint32_t>& classes,
                             const std::vector<std::size_t>& start) {
  const std::size_t count = start.size() - 1;
  // Classes are numbered from 1 as they first occur.
  const std::uint32_t class_count =
      classes.empty() ? 0 : *std::max_element(classes.begin(), classes.end());
  const auto name = [&](std::size_t i) {
    return std::span<const std::uint32_t>(classes.data() + start[i], start[i + 1] - start[i]);
  };
  same_form_next_.assign(count, kNone);
  std::vector<std::uint32_t> order(count);
  for (std::uint32_t i = 0; i < count; ++i) order[i] = i;
  // Sorted, names sharing a prefix are neighbours, and a name comes before
  // the names it is a prefix of. Stable: names of one form keep their order.
  std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    const auto x = name(a);
    const auto y = name(b);
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end());
  });
  // The sorted names one after another, so that the walk below reads
  // memory in order: sorted name k is sorted[at[k], at[k + 1]).
  std::vector<std::uint32_t> sorted;
  std::vector<std::size_t> at;
  sorted.reserve(classes.size());
  at.reserve(count + 1);
  for (const std::uint32_t i : order) {
    at.push_back(sorted.size());
    sorted.insert(sorted.end(), classes.begin() + static_cast<std::ptrdiff_t>(start[i]),
                  classes.begin() + static_cast<std::ptrdiff_t>(start[i + 1]));
  }
  at.push_back(sorted.size());
  const auto length = [&](std::size_t k) { return at[k + 1] - at[k]; };

  // Depth first: each node is the run [lo, hi) of sorted names that share
  // its prefix of `depth` classes.
  struct Node {
    std::uint32_t cell;
    std::size_t depth;
    std::size_t lo;
    std::size_t hi;
  };
  std::vector<Node> stack = {{0, 0, 0, order.size()}};
  cells_.assign(1, Cell{});
  cells_[0].check = 0;  // the root is no free cell (no search probes cell 0)
  FreeCells free(class_count + 1);
  free.take(0);
  std::vector<std::uint32_t> labels;
  std::vector<std::pair<std::size_t, std::size_t>> runs;
  while (!stack.empty()) {
    const Node node = stack.back();
    stack.pop_back();
    std::size_t i = node.lo;
    // The names that end here, chained in their given order. Empty names,
    // which would end at the root, are no names.
    std::uint32_t* link = &cells_[node.cell].name;
    for (; i < node.hi && length(i) == node.depth; ++i) {
      if (node.depth == 0) continue;
      *link = order[i];
      link = &same_form_next_[order[i]];
    }
    labels.clear();
    runs.clear();
    while (i < node.hi) {
      const std::uint32_t label = sorted[at[i] + node.depth];
      std::size_t j = i;
      while (j < node.hi && sorted[at[j] + node.depth] == label) ++j;
      labels.push_back(label);
      runs.emplace_back(i, j);
      i = j;
    }
    if (labels.empty()) continue;

    // A base at which every child finds a free cell: the first child goes
    // to each free cell in turn until the others fit too. Children far
    // apart (a large alphabet) may fit nowhere among the cells taken; after
    // a few tries they go past the last cell taken, and the cells left free
    // behind them are filled by the nodes that follow.
    std::size_t base = 0;
    std::size_t first = free.next(labels.front());
    for (int tries = 0;; ++tries, first = free.next(first + 1)) {
      if (tries == kBaseTries) first = std::max(first, free.end() + labels.front());
      base = first - labels.front();
      if (base + labels.back() >= cells_.size()) cells_.resize(base + labels.back() + 1);
      if (std::all_of(labels.begin() + 1, labels.end(),
                      [&](std::uint32_t c) { return cells_[base + c].check == kNone; })) {
        break;
      }
    }
    if (cells_.size() >= kNone) throw std::bad_alloc();  // cells are numbered in 32 bits
    cells_[node.cell].base = static_cast<std::uint32_t>(base);
    for (std::size_t k = labels.size(); k-- > 0;) {
      const std::size_t child = base + labels[k];
      free.take(child);
      cells_[child].check = node.cell;
      stack.push_back({static_cast<std::uint32_t>(child), node.depth + 1, runs[k].first,
                       runs[k].second});
    }
  }
  // Room for base + any class from every node, so that no step needs a
  // bounds test; a leaf's base is 0.
  std::uint32_t top = 0;
  for (const Cell& c : cells_) top = std::max(top, c.base);
  cells_.resize(std::max<std::size_t>(cells_.size(), std::size_t{top} + class_count + 1));
  cells_.shrink_to_fit();
}

std::uint32_t NameScanner::class_at(std::string_view text, std::size_t pos, std::size_t& len,
                                    char32_t& cp) const {
  const auto b = static_cast<unsigned char>(text[pos]);
  if (b < 0x80) {
    len = 1;
    cp = b;
    return ascii_class_[b];
  }
  const unicode::Decoded d = unicode::decode(text, pos);
  len = d.len;
  cp = d.cp;
  return other_class_.find(d.cp);
}

std::uint32_t NameScanner::child_of(std::uint32_t node, std::uint32_t cls) const {
  // Class 0 matches no name character (and base + 0 could be the root).
  if (cls == 0) return kNone;
  const std::uint32_t child = cells_[node].base + cls;
  return cells_[child].check == node ? child : kNone;
}

bool NameScanner::is_word(char32_t cp) const {
  if (cp < 0x80) return kAsciiWordByte[cp];
  // Under the ASCII boundary nothing beyond ASCII is a word character.
  return unicode_ && words_->is_word(cp);
}

// Inlined into the scan, once a call: most texts are ASCII there.
[[gnu::always_inline]] inline bool NameScanner::word_before(std::string_view text,
                                                            std::size_t pos) const {
  if (pos == 0 || pos > text.size()) return false;
  const auto b = static_cast<unsigned char>(text[pos - 1]);
  if (b < 0x80 || !unicode_) return kAsciiWordByte[b];
  return is_word(unicode::decode_before(text, pos).cp);
}

bool NameScanner::boundary_after(std::string_view text, std::size_t end, char32_t last) const {
  const bool next_word = end < text.size() && is_word(unicode::decode(text, end).cp);
  return is_word(last) != next_word;
}

// Inlined into the scan, which calls it at every place a name may start.
template <bool Whole>
[[gnu::always_inline]] inline std::size_t NameScanner::longest_name_at(std::string_view text,
                                                                       std::size_t pos) const {
  // No name holds white space but its word spaces, so at most one child
  // matches each character: one path, the deepest name on it wins.
  const std::size_t n = text.size();
  std::uint32_t node = 0;
  std::size_t end = 0;
  while (pos < n) {
    std::size_t len;
    char32_t cp;
    const std::uint32_t cls = class_at(text, pos, len, cp);
    std::uint32_t next = child_of(node, cls);
    if (next == kNone) {
      // No name goes on with this character. Where it is none of theirs
      // (white space is none), a name's word space may start.
      if (cls != 0 || word_space_ == 0 ||
          !may_start_word_space(static_cast<unsigned char>(text[pos]))) {
        break;
      }
      next = child_of(node, word_space_);
      if (next == kNone || (len = word_space_at(text, pos)) == 0) break;
      cp = U' ';
    }
    node = next;
    pos += len;
    if (cells_[node].name != kNone && (!Whole || boundary_after(text, pos, cp))) end = pos;
  }
  return end;
}

template <bool Whole>
std::size_t NameScanner::longest_name_forking(std::string_view text, std::size_t pos) const {
  const std::size_t n = text.size();
  // The alternation prefers the name of more characters: the deeper node.
  // (Names of as many characters that both match end at the same byte.)
  std::size_t end = 0;
  std::size_t best_depth = 0;
  const auto reached = [&](std::uint32_t node, std::size_t after, std::size_t depth,
                           char32_t last) {
    if (cells_[node].name != kNone && depth > best_depth &&
        (!Whole || boundary_after(text, after, last))) {
      end = after;
      best_depth = depth;
    }
  };
  // Where a name's word space and a white-space character of another name
  // both match the text, the walk follows the word space and comes back
  // for the other path. Each node is reached by one path, so each is
  // visited once.
  struct Fork {
    std::uint32_t node;
    std::size_t pos;
    std::size_t depth;
    char32_t last;
  };
  std::vector<Fork> forks;
  std::uint32_t node = 0;
  std::size_t depth = 0;
  while (true) {
    std::uint32_t next = kNone;
    std::size_t len = 0;
    char32_t cp = 0;
    if (pos < n) {
      next = child_of(node, class_at(text, pos, len, cp));
      if (word_space_ != 0 && may_start_word_space(static_cast<unsigned char>(text[pos]))) {
        const std::uint32_t spaced = child_of(node, word_space_);
        if (const std::size_t space = spaced == kNone ? 0 : word_space_at(text, pos)) {
          if (next != kNone) forks.push_back({next, pos + len, depth + 1, cp});
          next = spaced;
          len = space;
          cp = U' ';
        }
      }
    }
    if (next == kNone) {
      if (forks.empty()) break;
      const Fork fork = forks.back();
      forks.pop_back();
      node = fork.node;
      pos = fork.pos;
      depth = fork.depth;
      reached(node, pos, depth, fork.last);
      continue;
    }
    node = next;
    pos += len;
    ++depth;
    reached(node, pos, depth, cp);
  }
  return end;
}

template <bool Whole>
Span NameScanner::first_name(std::string_view text, std::size_t from) const {
  return white_in_names_ ? scan<Whole, true>(text, from) : scan<Whole, false>(text, from);
}

template <bool Whole, bool Forking>
Span NameScanner::scan(std::string_view text, std::size_t from) const {
  const std::size_t n = text.size();
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  // The end of the name at `pos`, or 0 for none.
  const auto name_at = [&](std::size_t pos) -> std::size_t {
    if (!may_start_[bytes[pos]]) return 0;
    return Forking ? longest_name_forking<Whole>(text, pos) : longest_name_at<Whole>(text, pos);
  };
  bool word_before = this->word_before(text, from);
  std::size_t pos = from;
  // Sixteen bytes at a time, the boundaries of a block as bit masks: where
  // the word state changes from one byte to the next. Under the Unicode
  // boundary every byte of a character beyond ASCII takes that character's
  // state, so that the state changes only between characters; a character
  // that runs past the block ends the block before it. Where a word ends, a
  // name can start only at a character beyond ASCII unless some name starts
  // with an ASCII character that is no word character.
  while (pos + kBlock <= n) {
    const BlockMasks m = block_masks(bytes + pos);
    std::uint32_t word = m.word;
    std::size_t length = kBlock;
    if (unicode_) {
      for (std::uint32_t leads = m.lead; leads != 0; leads &= leads - 1) {
        const auto i = static_cast<std::size_t>(__builtin_ctz(leads));
        const unicode::Decoded d = unicode::decode(text, pos + i);
        if (i + d.len > kBlock) {
          length = i;
          break;
        }
        if (words_->is_word(d.cp)) word |= ((1u << d.len) - 1) << i;
      }
    }
    const std::uint32_t in_block = (1u << length) - 1;
    word &= in_block;
    const std::uint32_t before = ((word << 1) | word_before) & in_block;
    const std::uint32_t starts = word & ~before;
    const std::uint32_t ends = ~word & before;
    std::uint32_t at = starts | (ends & (ascii_nonword_start_ ? in_block : m.high));
    while (at != 0) {
      const auto i = static_cast<std::size_t>(__builtin_ctz(at));
      at &= at - 1;
      if (const std::size_t end = name_at(pos + i)) return Span{pos + i, end};
    }
    word_before = ((word >> (length - 1)) & 1) != 0;
    pos += length;
  }
  // The last bytes, character by character.
  while (pos < n) {
    const unicode::Decoded d = unicode::decode(text, pos);
    const bool word = is_word(d.cp);
    if (word != word_before) {
      if (const std::size_t end = name_at(pos)) return Span{pos, end};
    }
    word_before = word;
    pos += d.len;
  }
  return Span{};
}

// The two scans, for the inline find functions of the header.
template Span NameScanner::first_name<false>(std::string_view, std::size_t) const;
template Span NameScanner::first_name<true>(std::string_view, std::size_t) const;

std::optional<std::size_t> NameScanner::index_of(std::string_view name) const {
  std::uint32_t node = 0;
  for (std::size_t pos = 0; pos < name.size();) {
    std::size_t len = 1;
    char32_t cp;
    const bool word_space = name[pos] == ' ' && is_word_space_in_name(name, pos);
    node = child_of(node, word_space ? word_space_ : class_at(name, pos, len, cp));
    if (node == kNone) return std::nullopt;
    pos += len;
  }
  for (std::uint32_t i = cells_[node].name; i != kNone; i = same_form_next_[i]) {
    if (names_[i] == name) return i;
  }
  return std::nullopt;
}

}  // namespace kavro
