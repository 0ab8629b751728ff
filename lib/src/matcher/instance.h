// FoundPassage: a reference located in the searched text, and the decision
// whether a book-name candidate starts one. Running text is full of traps:
// abbreviations that are ordinary words ("Is", "Am"), names glued into links
// and identifiers, odd capitalisation and measurements ("John 3:5%"). The
// checks run cheapest first: the book lookup, two short byte scans, the
// letter-case test, and only then parsing and resolution. The shared step
// `resolve` also serves the bare references of context.h.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "data/books.h"
#include "data/ids.h"
#include "segments/grammar/tree.h"
#include "segments/passage.h"

namespace kavro {

struct BibleData;  // data/bible_data.h

struct FoundPassage {
  Passage passage;
  // Byte offsets in the searched text: the first byte of the book name (or
  // of a bare reference's first digit), and just past the last byte the
  // resolver used.
  std::size_t start = 0;
  std::size_t end = 0;

  friend bool operator==(const FoundPassage&, const FoundPassage&) = default;

  // The reference that follows one candidate, read up to the next
  // candidate's start (to the end of the text for the last one); none when
  // the candidate is rejected.
  static std::optional<FoundPassage> find(const BibleData& data, std::string_view text,
                                          const Books::Candidate& candidate,
                                          std::optional<std::size_t> next_start);

  struct Resolved;
  // Resolves, for `book`, the segment list that `reader` reads from
  // `segment_text` (which starts at byte `segment_start` of the searched
  // text) and whose first node, `first`, it has already read. The nodes are
  // taken one at a time and not kept, however long the list. None when the
  // measurement guard rejects it or no node resolves.
  static std::optional<Resolved> resolve(const BibleData& data, BookId book,
                                         std::size_t segment_start, std::string_view segment_text,
                                         const SegmentNode& first, SegmentReader& reader);

  // A bare reference for `book` read from text[start, end): it needs a ':'
  // after its first chapter. No run guard, case test or ambiguity rule
  // applies; the measurement guard does.
  static std::optional<FoundPassage> find_bare(const BibleData& data, BookId book,
                                               std::string_view text, std::size_t start,
                                               std::size_t end);
};

struct FoundPassage::Resolved {
  FoundPassage found;
  // ':' when a used node has ':' before its verse number, else '.' when one
  // has '.', else none.
  std::optional<char32_t> separator;
};

// False when, inside one white-space separated word of the name, a
// lower-case letter is directly followed by an upper-case letter (other
// characters between letters are ignored: in "St.John" t and J are
// neighbours). "jOHN" and "JoHn" are implausible; "JOHN" and "john" are fine.
bool book_case_is_plausible(std::string_view name);

}  // namespace kavro
