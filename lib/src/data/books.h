// Books: the book table. Turns every search name of a book (its display name
// and its listed abbreviations, normalised) into its BookId, and gives back
// a book's display name, display abbreviation and OSIS code. Built once,
// validated while built, immutable afterwards; copies share the compiled
// book-name patterns.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/book_regexes.h"
#include "data/ids.h"
#include "data/inputs.h"
#include "result.h"
#include "util/regex.h"

namespace kavro {

class Books {
 public:
  // Validates the list (names, then ids) and builds the table and its
  // book-name scanner, or fails with KavroError::InvalidData. A name that
  // normalises to the empty text is no search name and is skipped: as an
  // alternative of the patterns it would make every word boundary a book.
  // No table is refused for its size.
  static Result<Books> create(BooksInput books);

  // A copy of the process-wide default table (built once, on first use).
  static Books defaults();

  // Lower-case (full Unicode mapping), trim white space, drop every trailing
  // full stop, trim again.
  static std::string normalize_book_name(std::string_view name);

  std::optional<BookId> search(std::string_view name) const;
  const std::string* get_name(BookId id) const;
  const std::string* get_abbrev(BookId id) const;
  const std::string* get_osis(BookId id) const;

  // A match of the candidate pattern: the name (with one optional full stop)
  // as it stands in the text, at [start, end).
  struct Candidate {
    std::size_t start;
    std::size_t end;
  };
  // Every accepted candidate in `text`, left to right: a match is kept only
  // if the first character after it, white space skipped, is an ASCII digit
  // or a Roman numeral letter (c, i, l, v, x in either case). Text that is not
  // valid UTF-8 has no candidates; Utf8::Trusted skips the check for text the
  // caller has validated.
  std::vector<Candidate> candidates(std::string_view text, Utf8 utf8 = Utf8::Check) const;

  // A match of the candidate pattern as the free-text search reads it.
  struct NameMatch {
    std::size_t start;
    std::size_t end;
    bool candidate;  // kept by `candidates`: a number may follow
    // The name runs straight into a letter, with no full stop between ("1 P"
    // of "1 Ps", "Gen" of "Genre"): a word, never a reference.
    bool glued;
  };
  // Every match of the candidate pattern in `text`, left to right, the ones
  // `candidates` drops included. After a glued match the scan goes on inside
  // it, so that it hides no name that starts there ("Ps" of "1 Ps 23:1");
  // otherwise matches do not overlap. Text that is not valid UTF-8 has none.
  std::vector<NameMatch> name_matches(std::string_view text, Utf8 utf8 = Utf8::Check) const;

  // The first book name in `text` and the rest of its line after the name,
  // its boundary and one optional full stop. None when there is no name, or
  // when the first name found is not a search name; later names are not
  // tried. Text that is not valid UTF-8 gives none.
  std::optional<std::pair<BookId, std::string_view>> split_reference(std::string_view text) const;

  std::map<std::string, BookId> id_by_name;
  std::map<BookId, std::string> name_by_id;
  std::map<BookId, std::string> abbrev_by_id;
  std::map<BookId, std::string> osis_by_id;
  std::map<std::string, BookId> id_by_osis;
  std::set<std::string> ambiguous;
  BookRegexes regexes;
  // The book of each search name, in id_by_name's order: the name positions
  // of regexes.scanner, which search uses to look names up.
  std::vector<BookId> id_by_name_position;
};

}  // namespace kavro
