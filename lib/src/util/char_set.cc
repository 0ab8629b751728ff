// CharSet (char_set.h): ranges kept sorted and merged, surrogates cut out.
#include "util/char_set.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace kavro {

namespace {

// Surrogates are the range that UTF-8 text never holds, so the constructor cuts them out of every
// set.
constexpr char32_t kMax = 0x10FFFF;
constexpr char32_t kSurrogateFirst = 0xD800;
constexpr char32_t kSurrogateLast = 0xDFFF;

// The buffer of 16 bytes holds the longest form, "\x{10FFFF}", and its terminating nul. Digits are
// uppercase hex with no leading zeros.
void append_hex(std::string& out, char32_t cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "\\x{%X}", static_cast<unsigned>(cp));
  out += buf;
}

}  // namespace

// Clamps each range to U+10FFFF, drops empty ones and splits around the surrogates, then sorts and
// merges ranges that overlap or touch. For example, {0x41,0x5A} and {0x5B,0x60} become
// {0x41,0x60}, while {0xD7FF,0xE000} becomes {0xD7FF,0xD7FF} and {0xE000,0xE000}.
CharSet::CharSet(std::vector<Range> ranges) {
  std::vector<Range> cut;
  cut.reserve(ranges.size() + 1);
  for (auto [first, last] : ranges) {
    last = std::min(last, kMax);
    if (first > last) continue;
    // The part below the surrogates, and the part above them.
    if (first < kSurrogateFirst)
      cut.emplace_back(first, std::min<char32_t>(last, kSurrogateFirst - 1));
    if (last > kSurrogateLast)
      cut.emplace_back(std::max<char32_t>(first, kSurrogateLast + 1), last);
  }
  std::sort(cut.begin(), cut.end());
  for (const Range& r : cut) {
    // The + 1 also merges adjacent ranges, so equal sets always hold equal vectors. It cannot
    // overflow, because every kept end is at most kMax.
    if (!ranges_.empty() && r.first <= ranges_.back().second + 1) {
      ranges_.back().second = std::max(ranges_.back().second, r.second);
    } else {
      ranges_.push_back(r);
    }
  }
}

bool CharSet::contains(char32_t cp) const {
  // The key {cp, kMax + 1} sorts after every range that starts at cp, so the range just before
  // `it` is the last one starting at or below cp.
  const auto it = std::upper_bound(ranges_.begin(), ranges_.end(), Range{cp, kMax + 1});
  return it != ranges_.begin() && std::prev(it)->second >= cp;
}

CharSet CharSet::operator|(const CharSet& other) const {
  std::vector<Range> all = ranges_;
  all.insert(all.end(), other.ranges_.begin(), other.ranges_.end());
  return CharSet(std::move(all));
}

// Walks the sorted gaps. For example, {0x41,0x5A} gives {0,0x40} and {0x5B,0x10FFFF}, and the
// constructor then removes the surrogates again.
CharSet CharSet::complement() const {
  std::vector<Range> gaps;
  char32_t next = 0;  // the first value not yet covered
  for (const auto& [first, last] : ranges_) {
    if (first > next) gaps.emplace_back(next, first - 1);
    // last is at most kMax, so next reaches at most 0x110000 and the check below skips the tail.
    next = last + 1;
  }
  if (next <= kMax) gaps.emplace_back(next, kMax);
  return CharSet(std::move(gaps));
}

std::string CharSet::to_class() const {
  // A class of every scalar value, negated: the engine's empty class.
  if (ranges_.empty()) return "[^\\x{0}-\\x{10FFFF}]";
  std::string out = "[";
  for (const auto& [first, last] : ranges_) {
    append_hex(out, first);
    if (last != first) {
      out += '-';
      append_hex(out, last);
    }
  }
  out += ']';
  return out;
}

}  // namespace kavro
