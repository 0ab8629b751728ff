// ffi::Passage and ffi::PassageSegment: a passage as the host sees it, its
// wire codec in both directions, and the conversions to and from the
// library's Passage and Segment.
//
// On the wire a passage is book (byte), name, text (strings), segments (a
// list) and osis (string). A segment is a tagged variant: Verses (tag 0:
// chapter, verse, optional end chapter and verse) or Chapters (tag 1:
// chapter, optional end chapter). Numbers are carried as they are: zero,
// backwards ranges and chapters past a book's end all round-trip.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "data/ids.h"
#include "result.h"
#include "segments/passage.h"
#include "segments/segment.h"
#include "wire/decode_error.h"
#include "wire/reader.h"
#include "wire/writer.h"

namespace kavro::ffi {

struct PassageSegment {
  // No member initialisers: they would keep the variant below from being
  // default-constructible while PassageSegment is incomplete. Build with {}.
  struct Verses {
    std::uint8_t chapter;
    std::uint8_t verse;
    std::optional<Point> end;
    friend bool operator==(const Verses&, const Verses&) = default;
  };
  struct Chapters {
    std::uint8_t chapter;
    std::optional<std::uint8_t> end;
    friend bool operator==(const Chapters&, const Chapters&) = default;
  };

  std::variant<Verses, Chapters> value;

  // The interface form of a library segment; a verse range in one chapter
  // keeps its chapter as the end's chapter.
  static PassageSegment from(const Segment& segment);
  // Back to the library: Verses through Segment::from_points, Chapters with
  // an end as a ChapterRange even when the end equals the start. Nothing is
  // reordered or checked.
  Segment to_segment() const;

  friend bool operator==(const PassageSegment&, const PassageSegment&) = default;
};

struct Passage {
  BookId book = 0;
  std::string name;
  std::string text;
  std::vector<PassageSegment> segments;
  std::string osis;

  // The library passage: the book and the segments only; name, text and
  // osis play no part.
  kavro::Passage to_passage() const;

  friend bool operator==(const Passage&, const Passage&) = default;
};

void encode_to(Writer& w, const PassageSegment& segment);
void encode_to(Writer& w, const Passage& passage);

// Reads one list of segments / one passage from the reader's position. The
// first failure ends reading; the reader then holds the error.
std::vector<PassageSegment> read_segments(Reader& r);
Passage read_passage(Reader& r);

// A passage decoded from the start of `bytes`, with the number of bytes it
// took; bytes after it are ignored.
struct DecodedPassage {
  Passage passage;
  std::size_t consumed = 0;
};
Result<DecodedPassage, DecodeError> decode_passage(std::span<const std::uint8_t> bytes);

}  // namespace kavro::ffi
