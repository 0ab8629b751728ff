// Verse arithmetic over passages: ranges, verse lists, spans, containment
// and overlap (declared on Passage in passage.h).
#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "segments/passage.h"

namespace kavro {

std::optional<int> chapter_verse_count(const ChapterVerses* verses, int chapter) {
  if (verses == nullptr || chapter < 1 || chapter > static_cast<int>(verses->size())) {
    return std::nullopt;
  }
  return (*verses)[static_cast<std::size_t>(chapter - 1)];
}

namespace {

// A span counts a chapter without a known verse count as 999 verses long.
constexpr int kSpanChapterVerses = 999;

int span_chapter_verses(const ChapterVerses* verses, int chapter) {
  return chapter_verse_count(verses, chapter).value_or(kSpanChapterVerses);
}

// Absolute verse numbers: first[c] is the number of verses before chapter c
// (0 for chapters 0 and 1). Built once per call so each point costs O(1).
class AbsoluteVerses {
 public:
  explicit AbsoluteVerses(const ChapterVerses* verses) {
    std::uint32_t sum = 0;
    before_[0] = 0;
    for (int c = 1; c < static_cast<int>(before_.size()); ++c) {
      before_[static_cast<std::size_t>(c)] = sum;
      sum += static_cast<std::uint32_t>(span_chapter_verses(verses, c));
    }
  }
  std::uint32_t at(int chapter, int verse) const {
    return before_[static_cast<std::size_t>(chapter)] + static_cast<std::uint32_t>(verse);
  }

 private:
  std::array<std::uint32_t, 256> before_{};
};

std::vector<VerseSpan> sorted_spans(const Passage& p, const ChapterVerses* verses) {
  const AbsoluteVerses abs(verses);
  std::vector<VerseSpan> spans;
  spans.reserve(p.segments.size());
  for (const Segment& s : p.segments) {
    const int end_verse =
        s.is_chapter_level() ? span_chapter_verses(verses, s.end_chapter()) : s.end_verse();
    spans.push_back(
        {abs.at(s.start_chapter(), s.start_verse()), abs.at(s.end_chapter(), end_verse)});
  }
  std::stable_sort(spans.begin(), spans.end(),
                   [](const VerseSpan& a, const VerseSpan& b) { return a.start < b.start; });
  return spans;
}

// Spans sorted by start with the running maximum of their ends, so that
// "is there a span starting at or before s that ends at or after e" costs
// one binary search. Containment asks it with the inner span's (start, end),
// overlap with the other span's (end, start); many segments on both sides
// stay far from quadratic.
class SpanIndex {
 public:
  explicit SpanIndex(std::vector<VerseSpan> sorted) : spans_(std::move(sorted)) {
    max_end_.reserve(spans_.size());
    std::uint32_t max_end = 0;
    for (const VerseSpan& s : spans_) {
      max_end = std::max(max_end, s.end);
      max_end_.push_back(max_end);
    }
  }
  bool any_reaches(std::uint32_t start_at_most, std::uint32_t end_at_least) const {
    const auto past =
        std::upper_bound(spans_.begin(), spans_.end(), start_at_most,
                         [](std::uint32_t value, const VerseSpan& s) { return value < s.start; });
    if (past == spans_.begin()) return false;
    return max_end_[static_cast<std::size_t>(past - spans_.begin() - 1)] >= end_at_least;
  }

 private:
  std::vector<VerseSpan> spans_;
  std::vector<std::uint32_t> max_end_;
};

}  // namespace

std::vector<VerseRange> Passage::ranges(const ChapterVerses* verses) const {
  std::vector<VerseRange> out;
  out.reserve(segments.size());
  for (const Segment& s : segments) {
    const std::uint8_t end_verse =
        s.is_chapter_level()
            ? static_cast<std::uint8_t>(chapter_verse_count(verses, s.end_chapter()).value_or(0))
            : s.end_verse();
    out.push_back({s.start_chapter(), s.start_verse(), s.end_chapter(), end_verse});
  }
  return out;
}

std::vector<Point> Passage::verses(const ChapterVerses* verses) const {
  std::vector<Point> out;
  auto list = [&out](int chapter, int first, int last) {
    for (int v = first; v <= last; ++v) {
      out.push_back({static_cast<std::uint8_t>(chapter), static_cast<std::uint8_t>(v)});
    }
  };
  for (const VerseRange& r : ranges(verses)) {
    const int start = r.start_chapter;
    const int end = r.end_chapter;
    if (end < start) continue;
    // The range's own end verse ends its last chapter; 0 means "to the end
    // of the chapter", which needs the verse count.
    auto last_verse = [&](int chapter) -> std::optional<int> {
      if (chapter == end && r.end_verse != 0) return r.end_verse;
      return chapter_verse_count(verses, chapter);
    };
    if (const auto last = last_verse(start)) list(start, r.start_verse, *last);
    for (int k = start + 1; k <= end; ++k) {
      if (const auto last = last_verse(k); last && *last != 0) list(k, 1, *last);
    }
  }
  return out;
}

std::vector<VerseSpan> Passage::verse_spans(const ChapterVerses* verses) const {
  std::vector<VerseSpan> merged;
  for (const VerseSpan& s : sorted_spans(*this, verses)) {
    // 64-bit: "end + 1" of the last kept span must not wrap.
    if (!merged.empty() &&
        static_cast<std::uint64_t>(s.start) <= static_cast<std::uint64_t>(merged.back().end) + 1) {
      merged.back().end = std::max(merged.back().end, s.end);
    } else {
      merged.push_back(s);
    }
  }
  return merged;
}

bool Passage::contains_passage(const Passage& other, const ChapterVerses* verses) const {
  if (book != other.book) return false;
  const SpanIndex outer(verse_spans(verses));
  const std::vector<VerseSpan> inner = other.verse_spans(verses);
  return std::all_of(inner.begin(), inner.end(),
                     [&](const VerseSpan& in) { return outer.any_reaches(in.start, in.end); });
}

bool Passage::overlaps_passage(const Passage& other, const ChapterVerses* verses) const {
  if (book != other.book) return false;
  const SpanIndex mine(verse_spans(verses));
  const std::vector<VerseSpan> theirs = other.verse_spans(verses);
  return std::any_of(theirs.begin(), theirs.end(),
                     [&](const VerseSpan& y) { return mine.any_reaches(y.end, y.start); });
}

}  // namespace kavro
