// The passage formatter: FormatOptions (which string stands for the book,
// five separators, three flags) and the writing of a Passage as display
// text, e.g. "John 3:16,18-20; 4:1". Segments are written as given, never
// validated, sorted or de-duplicated; neighbours are joined only on request.
// The JSON form of the options is in format_options_json.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "data/ids.h"
#include "segments/passage.h"
#include "segments/segment.h"

namespace kavro {

class Books;  // data/books.h

// Which string of a book is written: its display name, its display
// abbreviation or its OSIS code.
enum class BookStyle : std::uint8_t {
  Name = 0,
  Abbreviation = 1,
  Osis = 2,
};

struct FormatOptions {
  BookStyle book = BookStyle::Name;
  std::string book_separator = " ";      // between the book and the numbers
  std::string chapter_verse = ":";       // between a chapter and a verse
  std::string range = "-";               // between the two ends of a range
  std::string verse_separator = ",";     // between segments of one chapter group
  std::string chapter_separator = "; ";  // between chapter groups
  // A VersesAcrossChapters segment starting at verse 1 is written "3-4:2".
  bool omit_first_verse_of_chapter_range = false;
  // Consecutive segments that continue each other are joined before writing.
  bool join_adjacent = false;
  // False leaves the chapter out in books of exactly one chapter ("Jude 3").
  bool chapter_in_single_chapter_books = true;

  static FormatOptions defaults() { return {}; }

  friend bool operator==(const FormatOptions&, const FormatOptions&) = default;

  // The whole display text: the book in the chosen style, book_separator
  // and the segments. `verses` is the book's verse-count table or null; a
  // table of exactly one chapter marks a single-chapter book. None when the
  // book has no string in the chosen style.
  std::optional<std::string> passage(const Passage& passage, const Books& books,
                                     const ChapterVerses* verses) const;

  // The numbers part of a passage (after the book and its separator).
  std::string write(const Segments& segments, bool single_chapter_book) const;

  // One segment with its chapter, as it stands at the start of a group.
  std::string full(const Segment& segment) const;

  // What write() puts down for `segment` after `previous` (null for the
  // first segment): the separator and the numbers.
  std::string piece(const Segment* previous, const Segment& segment,
                    bool single_chapter_book) const;

  // The book's string in the chosen style, or null when it has none.
  const std::string* book_string(BookId id, const Books& books) const;

 private:
  friend class ContinuedWriter;

  // write, full and piece, appending to `out`: a passage is written into one
  // string.
  void append_segments(std::string& out, const Segments& segments, bool single_chapter_book) const;
  void append_full(std::string& out, const Segment& segment) const;
  void append_piece(std::string& out, const Segment* previous, const Segment& segment,
                    bool single_chapter_book) const;
};

// write() of a fixed list followed by one more segment, for many choices of
// that segment: the part that no choice can change is written once, so that
// trying n choices after a long list costs n short texts, not n long ones.
// written() + tail(last) equals write(prefix + [last]).
class ContinuedWriter {
 public:
  // `format` is borrowed and must outlive the writer.
  ContinuedWriter(const FormatOptions& format, const Segments& prefix, bool single_chapter_book);

  const std::string& written() const { return written_; }
  std::string tail(const Segment& last) const;

 private:
  const FormatOptions& format_;
  bool single_chapter_book_;
  std::string written_;
  std::optional<Segment> before_;  // the last segment in written_
  std::optional<Segment> open_;    // joined with the next one when it continues it
};

}  // namespace kavro
