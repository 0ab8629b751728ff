// Writing passages as display text (declared in formatter.h).
#include "segments/formatter.h"

#include <charconv>

#include "data/books.h"

namespace kavro {
namespace {

// Numbers are appended in place: a passage is written into one string.
void append_num(std::string& out, int n) {
  char digits[16];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}

// Two numbers and the separator between them: "3:16", "16-18".
void append_joined(std::string& out, int first, const std::string& separator, int second) {
  append_num(out, first);
  out += separator;
  append_num(out, second);
}

// Neighbours that continue each other become one segment. Sums are in int:
// a chapter or verse 255 has no successor and never joins.
Segments joined_neighbours(const Segments& segments) {
  Segments out;
  out.reserve(segments.size());
  for (const Segment& cur : segments) {
    if (out.empty()) {
      out.push_back(cur);
      continue;
    }
    Segment& prev = out.back();
    if (prev.is_chapter_level() && cur.is_chapter_level() &&
        cur.start_chapter() == prev.end_chapter() + 1) {
      prev = Segment::chapter_range(prev.start_chapter(), cur.end_chapter());
    } else if (!prev.is_chapter_level() && !cur.is_chapter_level() &&
               cur.start_chapter() == prev.end_chapter() &&
               cur.start_verse() == prev.end_verse() + 1) {
      prev = Segment::from_points(prev.start(), cur.end());
    } else {
      out.push_back(cur);
    }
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

std::string FormatOptions::write(const Segments& segments, bool single_chapter_book) const {
  std::string out;
  append_segments(out, segments, single_chapter_book);
  return out;
}

void FormatOptions::append_segments(std::string& out, const Segments& segments,
                                    bool single_chapter_book) const {
  const Segments joined = join_adjacent ? joined_neighbours(segments) : Segments{};
  const Segments& list = join_adjacent ? joined : segments;
  const bool omit_chapter = single_chapter_book && !chapter_in_single_chapter_books;

  // Without its chapter: what a verse or a run in one chapter still says.
  const auto verse_only = [&](const Segment& s) {
    switch (s.kind()) {
      case SegmentKind::Verse:
        append_num(out, s.verse());
        return;
      case SegmentKind::VersesInChapter:
        append_joined(out, s.start_verse(), range, s.end_verse());
        return;
      default:
        append_full(out, s);
        return;
    }
  };
  // After verse_separator inside a group: the chapter is already written.
  // The start verse of a cross-chapter run is always written here.
  const auto short_form = [&](const Segment& s) {
    if (s.kind() == SegmentKind::VersesAcrossChapters) {
      append_num(out, s.start_verse());
      out += range;
      append_joined(out, s.end_chapter(), chapter_verse, s.end_verse());
      return;
    }
    verse_only(s);
  };

  for (std::size_t i = 0; i < list.size(); ++i) {
    const Segment& s = list[i];
    if (i == 0) {
      omit_chapter ? verse_only(s) : append_full(out, s);
    } else if (omit_chapter) {
      out += verse_separator;
      verse_only(s);
    } else if (same_chapter_group(list[i - 1], s)) {
      out += verse_separator;
      short_form(s);
    } else {
      out += chapter_separator;
      append_full(out, s);
    }
  }
}

std::optional<std::string> FormatOptions::passage(const Passage& p, const Books& books,
                                                  const ChapterVerses* verses) const {
  const std::string* name = book == BookStyle::Name           ? books.get_name(p.book)
                            : book == BookStyle::Abbreviation ? books.get_abbrev(p.book)
                                                              : books.get_osis(p.book);
  if (name == nullptr) return std::nullopt;
  const bool single_chapter_book = verses != nullptr && verses->size() == 1;
  std::string out;
  out.reserve(name->size() + book_separator.size() + 16 * p.segments.size());
  out += *name;
  out += book_separator;
  append_segments(out, p.segments, single_chapter_book);
  return out;
}

}  // namespace kavro
