// Segment: one contiguous piece of a passage (a verse, a verse range in one
// chapter or across chapters, a whole chapter, a chapter range) in five
// bytes: a kind and four numbers whose meaning depends on the kind.
//
// Numbers are stored as written. A segment may run backwards, hold 0 or lie
// beyond its book (OSIS text, a host, a resolution without verse counts make
// such segments), so every consumer must accept any numbers. Nothing here
// validates against verse counts.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <vector>

namespace kavro {

enum class SegmentKind : std::uint8_t {
  Verse = 0,
  VersesInChapter = 1,
  VersesAcrossChapters = 2,
  FullChapter = 3,
  ChapterRange = 4,
};

// A chapter and verse.
struct Point {
  std::uint8_t chapter = 0;
  std::uint8_t verse = 0;
  friend auto operator<=>(const Point&, const Point&) = default;
};

class Segment {
 public:
  // One constructor per kind; the numbers in the kind's declared order.
  static constexpr Segment verse(std::uint8_t chapter, std::uint8_t verse) {
    return {SegmentKind::Verse, {chapter, verse, 0, 0}};
  }
  static constexpr Segment verses_in_chapter(std::uint8_t start_verse, std::uint8_t end_verse,
                                             std::uint8_t chapter) {
    return {SegmentKind::VersesInChapter, {start_verse, end_verse, chapter, 0}};
  }
  static constexpr Segment verses_across_chapters(std::uint8_t start_chapter,
                                                  std::uint8_t start_verse,
                                                  std::uint8_t end_chapter,
                                                  std::uint8_t end_verse) {
    return {SegmentKind::VersesAcrossChapters,
            {start_chapter, start_verse, end_chapter, end_verse}};
  }
  static constexpr Segment full_chapter(std::uint8_t chapter) {
    return {SegmentKind::FullChapter, {chapter, 0, 0, 0}};
  }
  static constexpr Segment chapter_range(std::uint8_t start_chapter, std::uint8_t end_chapter) {
    return {SegmentKind::ChapterRange, {start_chapter, end_chapter, 0, 0}};
  }

  // The one constructor of a verse-level segment from two points: different
  // chapters give VersesAcrossChapters, else different verses give
  // VersesInChapter, else Verse. The points are never reordered.
  static constexpr Segment from_points(Point start, Point end) {
    if (start.chapter != end.chapter) {
      return verses_across_chapters(start.chapter, start.verse, end.chapter, end.verse);
    }
    if (start.verse != end.verse) return verses_in_chapter(start.verse, end.verse, start.chapter);
    return verse(start.chapter, start.verse);
  }

  // Builds a segment from a kind and its numbers in declared order (the wire
  // form). Numbers a kind does not use are zeroed so that equality holds.
  static constexpr Segment from_numbers(SegmentKind kind, std::array<std::uint8_t, 4> n) {
    switch (kind) {
      case SegmentKind::Verse:
        return verse(n[0], n[1]);
      case SegmentKind::VersesInChapter:
        return verses_in_chapter(n[0], n[1], n[2]);
      case SegmentKind::VersesAcrossChapters:
        return verses_across_chapters(n[0], n[1], n[2], n[3]);
      case SegmentKind::FullChapter:
        return full_chapter(n[0]);
      case SegmentKind::ChapterRange:
        return chapter_range(n[0], n[1]);
    }
    return verse(0, 0);
  }

  constexpr SegmentKind kind() const { return kind_; }
  // The numbers in the kind's declared order; unused ones are 0.
  constexpr const std::array<std::uint8_t, 4>& numbers() const { return n_; }

  constexpr bool is_chapter_level() const {
    return kind_ == SegmentKind::FullChapter || kind_ == SegmentKind::ChapterRange;
  }

  // Chapter of the start point and of the end point, for every kind.
  constexpr std::uint8_t start_chapter() const {
    return kind_ == SegmentKind::VersesInChapter ? n_[2] : n_[0];
  }
  constexpr std::uint8_t end_chapter() const {
    switch (kind_) {
      case SegmentKind::VersesInChapter:
        return n_[2];
      case SegmentKind::VersesAcrossChapters:
        return n_[2];
      case SegmentKind::ChapterRange:
        return n_[1];
      default:
        return n_[0];
    }
  }
  // Verse of the start point (1 for chapter-level segments).
  constexpr std::uint8_t start_verse() const {
    switch (kind_) {
      case SegmentKind::Verse:
        return n_[1];
      case SegmentKind::VersesInChapter:
        return n_[0];
      case SegmentKind::VersesAcrossChapters:
        return n_[1];
      default:
        return 1;
    }
  }
  // Verse of the end point of a verse-level segment. Chapter-level segments
  // end at their chapter's last verse, which needs the verse counts: 0 here.
  constexpr std::uint8_t end_verse() const {
    switch (kind_) {
      case SegmentKind::Verse:
        return n_[1];
      case SegmentKind::VersesInChapter:
        return n_[1];
      case SegmentKind::VersesAcrossChapters:
        return n_[3];
      default:
        return 0;
    }
  }
  // Named fields of the kinds that have them.
  constexpr std::uint8_t chapter() const { return start_chapter(); }
  constexpr std::uint8_t verse() const { return start_verse(); }

  constexpr Point start() const { return {start_chapter(), start_verse()}; }
  // Only for verse-level segments (see end_verse).
  constexpr Point end() const { return {end_chapter(), end_verse()}; }

  friend constexpr bool operator==(const Segment&, const Segment&) = default;

 private:
  constexpr Segment(SegmentKind kind, std::array<std::uint8_t, 4> n) : kind_(kind), n_(n) {}

  SegmentKind kind_;
  std::array<std::uint8_t, 4> n_;
};

static_assert(sizeof(Segment) == 5);

// The segments of one passage, in reading order. Nothing sorts, merges or
// de-duplicates a stored list.
using Segments = std::vector<Segment>;

// A copy of `segments` with `suggestion` appended.
Segments with_suggestion(const Segments& segments, Segment suggestion);

}  // namespace kavro
