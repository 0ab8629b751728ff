// OSIS references: reading "Gen.1.1-Gen.1.3 Gen.2" into a Passage and
// reading one point "Gen.1.1". The writer is Passage::to_osis (passage.h,
// implemented in osis.cc).
//
// Codes are matched exactly against the book table's OSIS codes; chapters
// and verses are read exactly (leading zeros and 0 allowed, above 255
// rejected) and are not checked against any verse counts, so the segments
// are stored as written.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "data/ids.h"
#include "result.h"
#include "segments/passage.h"

namespace kavro {

class Books;  // data/books.h

// One OSIS point: a book, a chapter and an optional verse.
struct OsisPoint {
  BookId book = 0;
  std::uint8_t chapter = 0;
  std::optional<std::uint8_t> verse;
  friend bool operator==(const OsisPoint&, const OsisPoint&) = default;
};

// "Code.Chapter" or "Code.Chapter.Verse"; none for anything else.
std::optional<OsisPoint> parse_osis_point(const Books& books, std::string_view text);

// A white-space separated list of points and ranges, all of one book. Fails
// with KavroError::InvalidOsis carrying the whole text as passed in.
Result<Passage> parse_osis(const Books& books, std::string_view text);

}  // namespace kavro
