// Test-only compact forms of search results: "John 3:16-18,4:1 @5..22 L1",
// hits joined with " | ". Chapter-level segments have no ':' ("3", "3-5").
#pragma once

#include <string>
#include <vector>

#include "data/books.h"
#include "matcher/matches.h"

namespace kavro::testing_dump {

// Writes the start point, then an end chosen by kind: a range across chapters from 3:35 to 4:2
// gives "3:35-4:2", a full chapter 3 gives "3", a chapter range gives "3-5". The "?" after the
// switch is reached only for a kind value outside the listed enumerators.
inline std::string segment(const Segment& s) {
  const auto n = [](int v) { return std::to_string(v); };
  const Point a = s.start();
  switch (s.kind()) {
    case SegmentKind::Verse:
      return n(a.chapter) + ":" + n(a.verse);
    case SegmentKind::VersesInChapter:
      return n(a.chapter) + ":" + n(a.verse) + "-" + n(s.end_verse());
    case SegmentKind::VersesAcrossChapters:
      return n(a.chapter) + ":" + n(a.verse) + "-" + n(s.end_chapter()) + ":" + n(s.end_verse());
    case SegmentKind::FullChapter:
      return n(a.chapter);
    case SegmentKind::ChapterRange:
      return n(a.chapter) + "-" + n(s.end_chapter());
  }
  return "?";
}

// An id with no name in books is written as "#" and the id, so book 99 gives "#99". The first
// segment follows a space and later ones a comma; a passage without segments is just the name.
inline std::string passage(const Passage& p, const Books& books) {
  const std::string* name = books.get_name(p.book);
  std::string out = name ? *name : std::string("#").append(std::to_string(p.book));
  for (std::size_t i = 0; i < p.segments.size(); ++i) {
    out += i == 0 ? " " : ",";
    out += segment(p.segments[i]);
  }
  return out;
}

// Offsets and line are written exactly as stored in the match, giving e.g. "John 3:16 @5..22 L1".
inline std::string hit(const BibleMatch& m, const Books& books) {
  return passage(m.passage, books) + " @" + std::to_string(m.start) + ".." + std::to_string(m.end) +
         " L" + std::to_string(m.line);
}

// The separator goes only between hits, so an empty vector gives an empty string.
inline std::string hits(const std::vector<BibleMatch>& matches, const Books& books) {
  std::string out;
  for (const BibleMatch& m : matches) {
    if (!out.empty()) out += " | ";
    out += hit(m, books);
  }
  return out;
}

}  // namespace kavro::testing_dump
