// Coverage: a passage seen as a set of verses. The value types of that view
// (VerseRange, VerseSpan) and the verse-count lookup the arithmetic shares.
// The operations themselves are members of Passage (passage.h) and live in
// coverage.cc.
//
// Every operation accepts any segment numbers (backwards, 0, past the book)
// and never fails. All arithmetic is done in int or 32-bit: chapter 255 + 1
// must not wrap, and a loop up to verse 255 must end.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>

#include "data/ids.h"

namespace kavro {

// The verses of one segment: start and end chapter and verse. An end verse
// of 0 stands for the end of a chapter whose verse count is missing.
struct VerseRange {
  std::uint8_t start_chapter = 0;
  std::uint8_t start_verse = 0;
  std::uint8_t end_chapter = 0;
  std::uint8_t end_verse = 0;
  friend bool operator==(const VerseRange&, const VerseRange&) = default;
};

// An inclusive pair of absolute verse numbers. A span of a backwards
// segment keeps its start after its end.
struct VerseSpan {
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  friend bool operator==(const VerseSpan&, const VerseSpan&) = default;
};

// The verse count of `chapter` in `verses`, or none when there is no table,
// the chapter is 0 or lies past the table.
std::optional<int> chapter_verse_count(const ChapterVerses* verses, int chapter);

}  // namespace kavro
