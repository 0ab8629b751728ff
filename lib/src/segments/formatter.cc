// Writing passages as display text (declared in formatter.h).
#include "segments/formatter.h"

#include <charconv>

#include "data/books.h"

namespace kavro {
namespace {

// Numbers are appended in place: a passage is written into one string.
void append_num(std::string& out, int n) {
  char digits[16];
  // Sixteen bytes hold any int (at most eleven characters with its sign); to_chars returns the end
  // of the digits it wrote, and exactly that many bytes are appended.
  out.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}

// Two numbers and the separator between them: "3:16", "16-18".
void append_joined(std::string& out, int first, const std::string& separator, int second) {
  append_num(out, first);
  out += separator;
  append_num(out, second);
}

// Joins `cur` into `prev` when it continues it. Sums are in int: a chapter
// or verse 255 has no successor and never joins.
bool join_into(Segment& prev, const Segment& cur) {
  // Chapter ranges chain: "3-4" followed by "5" becomes "3-5".
  if (prev.is_chapter_level() && cur.is_chapter_level() &&
      cur.start_chapter() == prev.end_chapter() + 1) {
    prev = Segment::chapter_range(prev.start_chapter(), cur.end_chapter());
    return true;
  }
  // Joins only within one chapter: 3:16-17 followed by 3:18 becomes 3:16-18, while 3:31 followed
  // by 4:1 stays two segments.
  if (!prev.is_chapter_level() && !cur.is_chapter_level() &&
      cur.start_chapter() == prev.end_chapter() && cur.start_verse() == prev.end_verse() + 1) {
    prev = Segment::from_points(prev.start(), cur.end());
    return true;
  }
  return false;
}

// Neighbours that continue each other become one segment.
Segments joined_neighbours(const Segments& segments) {
  Segments out;
  out.reserve(segments.size());
  for (const Segment& cur : segments) {
    // Each segment either extends the last output segment or starts a new one, so a run such as 3,
    // 4, 5 collapses into a single 3-5.
    if (out.empty() || !join_into(out.back(), cur)) out.push_back(cur);
  }
  return out;
}

// Chapter-level segments group together; verse-level ones group when the
// later starts in the chapter where the earlier ends.
bool same_chapter_group(const Segment& earlier, const Segment& later) {
  // A chapter-level segment and a verse-level one never share a group: "3" followed by "4:1" gets
  // chapter_separator.
  if (earlier.is_chapter_level() || later.is_chapter_level()) {
    return earlier.is_chapter_level() && later.is_chapter_level();
  }
  return later.start_chapter() == earlier.end_chapter();
}

}  // namespace

std::string FormatOptions::full(const Segment& s) const {
  std::string out;
  append_full(out, s);
  return out;
}

void FormatOptions::append_full(std::string& out, const Segment& s) const {
  switch (s.kind()) {
    case SegmentKind::Verse:
      append_joined(out, s.chapter(), chapter_verse, s.verse());
      return;
    case SegmentKind::VersesInChapter:
      append_num(out, s.chapter());
      out += chapter_verse;
      append_joined(out, s.start_verse(), range, s.end_verse());
      return;
    case SegmentKind::VersesAcrossChapters:
      append_num(out, s.start_chapter());
      // With the flag set, 3:1-4:2 is written "3-4:2"; a start verse other than 1 is always
      // written.
      if (!(omit_first_verse_of_chapter_range && s.start_verse() == 1)) {
        out += chapter_verse;
        append_num(out, s.start_verse());
      }
      out += range;
      append_joined(out, s.end_chapter(), chapter_verse, s.end_verse());
      return;
    case SegmentKind::FullChapter:
      append_num(out, s.chapter());
      return;
    case SegmentKind::ChapterRange:
      append_joined(out, s.start_chapter(), range, s.end_chapter());
      return;
  }
}

std::string FormatOptions::piece(const Segment* previous, const Segment& segment,
                                 bool single_chapter_book) const {
  std::string out;
  append_piece(out, previous, segment, single_chapter_book);
  return out;
}

void FormatOptions::append_piece(std::string& out, const Segment* previous, const Segment& s,
                                 bool single_chapter_book) const {
  // verse_only still writes the chapter for chapter-level and cross-chapter kinds, because it
  // falls back to append_full for them.
  const bool omit_chapter = single_chapter_book && !chapter_in_single_chapter_books;
  // Without its chapter: what a verse or a run in one chapter still says.
  const auto verse_only = [&](const Segment& seg) {
    switch (seg.kind()) {
      case SegmentKind::Verse:
        append_num(out, seg.verse());
        return;
      case SegmentKind::VersesInChapter:
        append_joined(out, seg.start_verse(), range, seg.end_verse());
        return;
      default:
        append_full(out, seg);
        return;
    }
  };
  if (previous == nullptr) {
    omit_chapter ? verse_only(s) : append_full(out, s);
  } else if (omit_chapter) {
    out += verse_separator;
    verse_only(s);
  } else if (!same_chapter_group(*previous, s)) {
    out += chapter_separator;
    append_full(out, s);
  } else if (s.kind() == SegmentKind::VersesAcrossChapters) {
    // After verse_separator inside a group the chapter is already written;
    // the start verse of a cross-chapter run is always written here.
    out += verse_separator;
    // The group test guarantees that this segment starts in the chapter the previous one ended in:
    // after 3:16, the segment 3:18-4:2 is written ",18-4:2".
    append_num(out, s.start_verse());
    out += range;
    append_joined(out, s.end_chapter(), chapter_verse, s.end_verse());
  } else {
    out += verse_separator;
    verse_only(s);
  }
}

std::string FormatOptions::write(const Segments& segments, bool single_chapter_book) const {
  std::string out;
  append_segments(out, segments, single_chapter_book);
  return out;
}

void FormatOptions::append_segments(std::string& out, const Segments& segments,
                                    bool single_chapter_book) const {
  // The joined copy is built only when joining is on; `list` refers to either that copy or the
  // caller's segments, so the input is never copied without need.
  const Segments joined = join_adjacent ? joined_neighbours(segments) : Segments{};
  const Segments& list = join_adjacent ? joined : segments;
  for (std::size_t i = 0; i < list.size(); ++i) {
    append_piece(out, i == 0 ? nullptr : &list[i - 1], list[i], single_chapter_book);
  }
}

const std::string* FormatOptions::book_string(BookId id, const Books& books) const {
  return book == BookStyle::Name           ? books.get_name(id)
         : book == BookStyle::Abbreviation ? books.get_abbrev(id)
                                           : books.get_osis(id);
}

ContinuedWriter::ContinuedWriter(const FormatOptions& format, const Segments& prefix,
                                 bool single_chapter_book)
    : format_(format), single_chapter_book_(single_chapter_book) {
  const Segments joined = format.join_adjacent ? joined_neighbours(prefix) : Segments{};
  const Segments& list = format.join_adjacent ? joined : prefix;
  // With joining, the last written segment may still grow by the next one:
  // it stays open.
  const std::size_t closed = format.join_adjacent && !list.empty() ? list.size() - 1 : list.size();
  for (std::size_t i = 0; i < closed; ++i) {
    format.append_piece(written_, i == 0 ? nullptr : &list[i - 1], list[i], single_chapter_book);
  }
  // before_ is the segment that the first piece written by tail is placed after, so tail picks the
  // same separator that write() would.
  if (closed > 0) before_ = list[closed - 1];
  if (closed < list.size()) open_ = list.back();
}

std::string ContinuedWriter::tail(const Segment& last) const {
  const Segment* before = before_ ? &*before_ : nullptr;
  std::string out;
  if (!open_) {
    format_.append_piece(out, before, last, single_chapter_book_);
    return out;
  }
  Segment open = *open_;
  // If `last` continues the open segment, the two are written as one piece, as joined_neighbours
  // would produce.
  if (join_into(open, last)) {
    format_.append_piece(out, before, open, single_chapter_book_);
    return out;
  }
  // Otherwise the open segment is written as it stands, and `last` follows it with a separator
  // chosen against it.
  format_.append_piece(out, before, open, single_chapter_book_);
  format_.append_piece(out, &open, last, single_chapter_book_);
  return out;
}

std::optional<std::string> FormatOptions::passage(const Passage& p, const Books& books,
                                                  const ChapterVerses* verses) const {
  const std::string* name = book_string(p.book, books);
  // A book with no string in the chosen style yields nothing, not a text without its book.
  if (name == nullptr) return std::nullopt;
  // A null table never counts as a single-chapter book, so the chapter is then always written.
  const bool single_chapter_book = verses != nullptr && verses->size() == 1;
  std::string out;
  // This is only a size estimate, about sixteen bytes per segment, made so that the string usually
  // grows once; longer separators simply let it grow again.
  out.reserve(name->size() + book_separator.size() + 16 * p.segments.size());
  out += *name;
  out += book_separator;
  append_segments(out, p.segments, single_chapter_book);
  return out;
}

}  // namespace kavro
