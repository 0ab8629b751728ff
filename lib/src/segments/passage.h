// Passage: one book's reference, a BookId and its segments in reading order.
// A passage owns its list; segments stay exactly as they were read (see
// segment.h). A passage from a host may have no segments, and every consumer
// accepts that.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/ids.h"
#include "segments/coverage.h"
#include "segments/segment.h"

namespace kavro {

class Books;  // data/books.h

struct Passage {
  Segments segments;
  BookId book = 0;

  friend bool operator==(const Passage&, const Passage&) = default;

  // The verse-level segments, in order and with duplicates, as a passage of
  // the same book; none when there is no verse-level segment.
  std::optional<Passage> explicit_verses() const;

  // Verse arithmetic (coverage.cc). `verses` is the book's verse-count
  // table, or null when the data have none: ranges then end a whole chapter
  // with verse 0, verse lists leave such chapters out, and spans count 999
  // verses per chapter.

  // One range per segment, in segment order.
  std::vector<VerseRange> ranges(const ChapterVerses* verses) const;
  // Every verse of every range, range by range, duplicates kept.
  std::vector<Point> verses(const ChapterVerses* verses) const;
  // The spans of the segments, sorted by start and merged where they
  // overlap or touch.
  std::vector<VerseSpan> verse_spans(const ChapterVerses* verses) const;
  // Whether every verse of `other` lies in this passage (same book only).
  bool contains_passage(const Passage& other, const ChapterVerses* verses) const;
  // Whether the passages share a verse (same book only).
  bool overlaps_passage(const Passage& other, const ChapterVerses* verses) const;

  // The OSIS form (osis.cc), e.g. "John.3.16-John.3.18 John.4.1"; none when
  // the book has no OSIS code, the empty text when there are no segments.
  std::optional<std::string> to_osis(const Books& books) const;
};

}  // namespace kavro
