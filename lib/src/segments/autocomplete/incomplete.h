// IncompleteSegment: the shape of the reference still being typed after a
// book name (the numbers already written, not the one being typed), and the
// candidate segments that could finish it. segments.h finds the shape and
// writes the candidates.
#pragma once

#include <cstdint>
#include <optional>
#include <variant>

#include "data/ids.h"
#include "segments/segment.h"

namespace kavro {

struct IncompleteSegment {
  struct Number {};  // nothing yet, or a bare number ("3")
  struct NumberRange {
    std::uint8_t start;  // "3-", "3-5"
  };
  struct ChapterVerse {
    std::uint8_t chapter;  // "3:", "3:1"
  };
  struct ChapterVerseRange {
    std::uint8_t chapter;  // "3:16-", "3:16-2"
    std::uint8_t verse;
  };
  struct ChapterRangeVerse {
    std::uint8_t start_chapter;  // "3-4:", "3-4:5"
    std::uint8_t end_chapter;
  };
  struct CrossChapterRange {
    std::uint8_t start_chapter;  // "3:16-4:", "3:16-4:5"
    std::uint8_t start_verse;
    std::uint8_t end_chapter;
  };
  using Shape = std::variant<Number, NumberRange, ChapterVerse, ChapterVerseRange,
                             ChapterRangeVerse, CrossChapterRange>;

  Shape shape;

  // The candidate segments, in the order they are proposed, that finish this
  // shape in a book with verse counts `table`. `last` is the last segment
  // already resolved and `context` the chapter a number typed here belongs
  // to, as the resolver decides it. Only segments the resolver would accept
  // are proposed. Nothing when the shape names a chapter the table lacks.
  std::optional<Segments> suggest(const ChapterVerses& table, std::optional<Segment> last,
                                  std::optional<std::uint8_t> context) const;
};

}  // namespace kavro
