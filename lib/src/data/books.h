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
#include "data/name_scanner.h"
#include "data/pattern_chars.h"
#include "result.h"
#include "util/regex.h"
#include "util/unicode.h"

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
  // The book of a name as the scans read it in text, where each space of a
  // stored name may stand as another word space ("1\u00A0John", "1" and
  // "John" on two lines): the name as written, else with its word spaces
  // made plain (word_space.h).
  std::optional<BookId> search_written(std::string_view written) const;
  // The normalised name of a name read in text, its word spaces made plain:
  // the form `ambiguous` holds.
  static std::string written_key(std::string_view written);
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
    bool may_give_reference() const { return candidate && !glued; }
  };
  // Every match of the candidate pattern in a text, left to right, the ones
  // `candidates` drops included, one at a time. After a glued match the
  // scan goes on inside it, so that it hides no name that starts there ("Ps"
  // of "1 Ps 23:1"); otherwise matches do not overlap. Every start is tried
  // once, so a scan is linear.
  class NameMatches {
   public:
    // The next name match, passing over those that start before `all_from`
    // and cannot give a reference (a glued one, or one no number follows).
    std::optional<NameMatch> next(std::size_t all_from = 0) {
      while (scanner_ != nullptr) {
        const std::optional<Span> m = scanner_->find_candidate(text_, pos_);
        if (!m) break;
        NameMatch out{m->start, m->end, false, false};
        const unsigned char after = m->end < text_.size() ? text_[m->end] : 0;
        if (after < 0x80 && unicode::is_alphabetic(after)) {
          // A letter right after the name: glued unless the name's full
          // stop stands between; a number may follow only as a numeral.
          out.glued = text_[m->end - 1] != '.';
          out.candidate = unicode::is_roman_letter(static_cast<char>(after));
        } else if (after >= 0x80) {
          const unicode::Decoded d = unicode::decode(text_, m->end);
          out.glued = text_[m->end - 1] != '.' && unicode::is_alphabetic(d.cp);
          out.candidate = !out.glued && starts_reference(text_, m->end);
        } else {
          out.candidate = starts_reference(text_, m->end);
        }
        pos_ = out.glued ? inside(*m) : m->end;
        if (out.start >= all_from || out.may_give_reference()) return out;
      }
      scanner_ = nullptr;  // nothing more: later calls need not scan again
      return std::nullopt;
    }
    // Goes on at `pos`, inside the last match, which is no name after all:
    // the next match starts there or later.
    void resume_at(std::size_t pos) {
      if (scanner_ != nullptr) pos_ = pos;
    }

   private:
    friend class Books;
    // Where the scan goes on after a glued match: at its second character,
    // unless it is one word of ASCII letters, digits and underscores ("Jo"
    // of "Joy"), where no name can start, since a name starts at a word
    // boundary.
    std::size_t inside(Span m) const {
      for (std::size_t i = m.start; i < m.end; ++i) {
        if (!kAsciiWordByte[static_cast<unsigned char>(text_[i])]) {
          return m.start + unicode::decode(text_, m.start).len;
        }
      }
      return m.end;
    }
    NameMatches(const NameScanner* scanner, std::string_view text)
        : scanner_(scanner), text_(text) {}
    const NameScanner* scanner_;
    std::string_view text_;
    std::size_t pos_ = 0;
  };
  // The name matches of `text`, which must be valid UTF-8.
  NameMatches name_matches(std::string_view text) const;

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

 private:
  // Whether a reference may start at `pos`, right after a name: after white
  // space, a digit or a Roman numeral letter (D and M are left out on
  // purpose).
  static bool starts_reference(std::string_view text, std::size_t pos) {
    // Mostly ASCII white space and then a letter or digit: no decoding.
    for (; pos < text.size(); ++pos) {
      const char c = text[pos];
      if (static_cast<unsigned char>(c) >= 0x80) return starts_reference_slow(text, pos);
      if (c != ' ' && (c < 0x09 || c > 0x0D)) {
        return unicode::is_ascii_digit(c) || unicode::is_roman_letter(c);
      }
    }
    return false;
  }
  static bool starts_reference_slow(std::string_view text, std::size_t pos);
};

}  // namespace kavro
