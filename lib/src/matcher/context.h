// BookContext: where a bare chapter-and-verse reference ("see 3:16") takes
// its book from: the last heading above it, found with a caller's heading
// pattern, or one fixed book for the whole text. Also the fixed bare-
// reference pattern and the search for bare references.
//
// A context is immutable; copies share the compiled heading pattern. Heading
// patterns come from callers and meet any text, so RE2 runs them: each
// search for the next heading takes time linear in the text it reads, and
// no limit ends a scan early (util/regex.h). A template whose preferred
// alternative runs on past a shorter match ({book}(?:.*x)?) reads the rest
// of the text again for each match. A template with \b or \B runs on RE2
// too over a text whose word characters are all ASCII; over any other text
// PCRE2 runs it, under a step budget and a bound on the memory of its
// backtracking, and a scan that reaches either fails: no heading is lost
// in silence. The heading pattern asks the one compiled pattern for its
// matches and knows nothing of engines. No pattern can hang a search.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "data/ids.h"
#include "matcher/instance.h"
#include "result.h"
#include "util/regex.h"

namespace kavro {

struct BibleData;  // data/bible_data.h

// From `position` (a byte offset of the searched text) on, bare references
// belong to `book`, until the next region.
struct Region {
  std::size_t position = 0;
  BookId book = 0;
  friend bool operator==(const Region&, const Region&) = default;
};

// The fixed bare-reference pattern: an ASCII word boundary, one to three
// digits, blanks, ':', blanks, a digit. Compiled once per process.
const Regex& bare_reference_regex();

struct BookContext {
  // Every match of the pattern whose group `book` names a known book starts
  // a region of that book at the end of the match.
  struct Headings {
    std::shared_ptr<const Regex> pattern;
    friend bool operator==(const Headings&, const Headings&) = default;
  };
  // The whole text is one region of this book.
  struct Book {
    BookId id = 0;
    friend bool operator==(const Book&, const Book&) = default;
  };

  std::variant<Headings, Book> value;

  // The heading pattern of a template: every "{book}" becomes a
  // case-insensitive group named `book` over the name alternation.
  static std::string heading_pattern(std::string_view alternation,
                                     std::string_view heading_template);

  // The heading pattern compiled in multi-line mode. The template is first
  // compiled with one name standing in for the alternation, so that its
  // faults are found whatever the size of the table, and named by byte
  // offsets in the template: as PCRE2 reads it (a template with "{book}"
  // twice fails as a duplicate group name), then as rewritten for RE2
  // (look-around and back-references are refused). A table too large for
  // the heading pattern fails last. The compiler's error is returned
  // unchanged.
  static Result<BookContext, RegexError> headings(std::string_view alternation,
                                                  std::string_view heading_template);
  static BookContext book(BookId id) { return BookContext{Book{id}}; }

  // The regions of the searched text, in text order. `text` must be valid
  // UTF-8. A heading scan that a limit stops (where PCRE2 runs it) gives
  // the limit and its byte in `text`, never the regions before it.
  Result<std::vector<Region>, ScanLimit> regions(const BibleData& data,
                                                 std::string_view text) const;

  // The bare references of the searched text (valid UTF-8), in text order,
  // given its regions (regions()).
  // `named_spans` are the (start, end) pairs of the references found by
  // name, ascending; `candidate_starts` the starts of the book names that
  // end a reference (bible_matcher.cc), ascending. A bare reference starts
  // outside every named one and every bare one taken before it, and ends at
  // or before the next of those names.
  static std::vector<FoundPassage> find_bare(
      const BibleData& data, std::string_view text, std::span<const Region> regions,
      std::span<const std::pair<std::size_t, std::size_t>> named_spans,
      std::span<const std::size_t> candidate_starts);

  // The book of the region that holds byte `position`, none above the
  // first heading.
  static std::optional<BookId> region_book(std::span<const Region> regions, std::size_t position);

  friend bool operator==(const BookContext&, const BookContext&) = default;
};

// The message of a search that a heading scan's limit stopped, naming the
// limit and the byte.
std::string heading_limit_message(const ScanLimit& limit);

}  // namespace kavro
