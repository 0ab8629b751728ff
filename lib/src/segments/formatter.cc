// Writing passages as display text (declared in formatter.h).
#include "segments/formatter.h"

#include "data/books.h"

namespace kavro {
namespace {

std::string num(int n) { return std::to_string(n); }

// Joins `cur` into `prev` when it continues it. Sums are in int: a chapter
// or verse 255 has no successor and never joins.
bool join_into(Segment& prev, const Segment& cur) {
  if (prev.is_chapter_level() && cur.is_chapter_level() &&
      cur.start_chapter() == prev.end_chapter() + 1) {
    prev = Segment::chapter_range(prev.start_chapter(), cur.end_chapter());
    return true;
  }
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
    if (out.empty() || !join_into(out.back(), cur)) out.push_back(cur);
  }
  return out;
}

// Chapter-level segments group together; verse-level ones group when the
// later starts in the chapter where the earlier ends.
bool same_chapter_group(const Segment& earlier, const Segment& later) {
  if (earlier.is_chapter_level() || later.is_chapter_level()) {
    return earlier.is_chapter_level() && later.is_chapter_level();
  }
  return later.start_chapter() == earlier.end_chapter();
}

}  // namespace

std::string FormatOptions::full(const Segment& s) const {
  switch (s.kind()) {
    case SegmentKind::Verse:
      return num(s.chapter()) + chapter_verse + num(s.verse());
    case SegmentKind::VersesInChapter:
      return num(s.chapter()) + chapter_verse + num(s.start_verse()) + range + num(s.end_verse());
    case SegmentKind::VersesAcrossChapters: {
      std::string out = num(s.start_chapter());
      if (!(omit_first_verse_of_chapter_range && s.start_verse() == 1)) {
        out += chapter_verse + num(s.start_verse());
      }
      return out + range + num(s.end_chapter()) + chapter_verse + num(s.end_verse());
    }
    case SegmentKind::FullChapter:
      return num(s.chapter());
    case SegmentKind::ChapterRange:
      return num(s.start_chapter()) + range + num(s.end_chapter());
  }
  return {};
}

std::string FormatOptions::piece(const Segment* previous, const Segment& s,
                                 bool single_chapter_book) const {
  const bool omit_chapter = single_chapter_book && !chapter_in_single_chapter_books;
  // Without its chapter: what a verse or a run in one chapter still says.
  const auto verse_only = [&](const Segment& seg) {
    switch (seg.kind()) {
      case SegmentKind::Verse:
        return num(seg.verse());
      case SegmentKind::VersesInChapter:
        return num(seg.start_verse()) + range + num(seg.end_verse());
      default:
        return full(seg);
    }
  };
  if (!previous) return omit_chapter ? verse_only(s) : full(s);
  if (omit_chapter) return verse_separator + verse_only(s);
  if (!same_chapter_group(*previous, s)) return chapter_separator + full(s);
  // After verse_separator inside a group the chapter is already written; the
  // start verse of a cross-chapter run is always written here.
  if (s.kind() == SegmentKind::VersesAcrossChapters) {
    return verse_separator + num(s.start_verse()) + range + num(s.end_chapter()) + chapter_verse +
           num(s.end_verse());
  }
  return verse_separator + verse_only(s);
}

std::string FormatOptions::write(const Segments& segments, bool single_chapter_book) const {
  const Segments joined = join_adjacent ? joined_neighbours(segments) : Segments{};
  const Segments& list = join_adjacent ? joined : segments;
  std::string out;
  for (std::size_t i = 0; i < list.size(); ++i) {
    out += piece(i == 0 ? nullptr : &list[i - 1], list[i], single_chapter_book);
  }
  return out;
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
    written_ += format.piece(i == 0 ? nullptr : &list[i - 1], list[i], single_chapter_book);
  }
  if (closed > 0) before_ = list[closed - 1];
  if (closed < list.size()) open_ = list.back();
}

std::string ContinuedWriter::tail(const Segment& last) const {
  const Segment* before = before_ ? &*before_ : nullptr;
  if (!open_) return format_.piece(before, last, single_chapter_book_);
  Segment open = *open_;
  if (join_into(open, last)) return format_.piece(before, open, single_chapter_book_);
  return format_.piece(before, open, single_chapter_book_) +
         format_.piece(&open, last, single_chapter_book_);
}

std::optional<std::string> FormatOptions::passage(const Passage& p, const Books& books,
                                                  const ChapterVerses* verses) const {
  const std::string* name = book_string(p.book, books);
  if (name == nullptr) return std::nullopt;
  const bool single_chapter_book = verses != nullptr && verses->size() == 1;
  return *name + book_separator + write(p.segments, single_chapter_book);
}

}  // namespace kavro
