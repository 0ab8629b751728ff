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

 private:
  // write and full, appending to `out`.
  void append_segments(std::string& out, const Segments& segments, bool single_chapter_book) const;
  void append_full(std::string& out, const Segment& segment) const;
};

}  // namespace kavro
