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

// The measurement guard's verdict on where a segment list ends, kept so that
// the bare references starting inside one long list ("3:99, 3:99, ...") do
// not each read the list to its end again.
//
// A list read from a number token that the earlier read took as one of its
// numbers, at or before the head of its last node and with the same end of
// text, ends with the same last node: the lexer never looks back, and from
// any node followed by a list separator both reads meet at the next node's
// head. Bare references start at such tokens (an ASCII digit after a word
// boundary is never inside a token), so the verdict holds for every later
// bare reference that `covers`.
struct ListEnd {
  std::size_t bound = 0;      // absolute end of the text that was read
  std::size_t last_head = 0;  // absolute start of the list's last node
  bool measurement = false;

  bool covers(std::size_t start, std::size_t text_end) const {
    return text_end == bound && start <= last_head;
  }
};

struct FoundPassage {
  Passage passage;
  // Byte offsets in the searched text: the first byte of the book name (or
  // of a bare reference's first digit), and just past the last byte the
  // resolver used.
  std::size_t start = 0;
  std::size_t end = 0;

  friend bool operator==(const FoundPassage&, const FoundPassage&) = default;

  // The reference that follows one candidate, read up to `next_start`,
  // where the next candidate that ends it starts (to the end of the text
  // when none does); none when the candidate is rejected.
  static std::optional<FoundPassage> find(const BibleData& data, std::string_view text,
                                          const Books::Candidate& candidate,
                                          std::optional<std::size_t> next_start);

  struct Resolved;
  // Resolves, for `book`, the segment list that `reader` reads from
  // `segment_text` (which starts at byte `segment_start` of the searched
  // text) and whose first node, `first`, it has already read. The nodes are
  // taken one at a time and not kept, however long the list; the nodes past
  // those the resolver uses are read only when it used one, for the
  // measurement guard. None when the guard rejects it or no node resolves.
  // With `list_end`, a verdict there that covers this read is used instead
  // of reading the rest, and a verdict read anew is stored there.
  static std::optional<Resolved> resolve(const BibleData& data, BookId book,
                                         std::size_t segment_start, std::string_view segment_text,
                                         const SegmentNode& first, SegmentReader& reader,
                                         std::optional<ListEnd>* list_end = nullptr);

  // A bare reference for `book` read from text[start, end): it needs a ':'
  // after its first chapter. No run guard, case test or ambiguity rule
  // applies; the measurement guard does. A caller that reads bare
  // references in ascending order of start may pass the same `list_end` to
  // every call (see ListEnd); the results are those without it.
  static std::optional<FoundPassage> find_bare(const BibleData& data, BookId book,
                                               std::string_view text, std::size_t start,
                                               std::size_t end,
                                               std::optional<ListEnd>* list_end = nullptr);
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
