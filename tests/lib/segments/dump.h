// Test-only compact text of segments, so that tables compare whole lists:
// "3:16" a verse, "3:16-18" verses in a chapter, "3:16-4:2" verses across
// chapters, "3" a whole chapter, "3-5" a chapter range; a list is
// "[3:16-18, 4:1]".
#pragma once

#include <string>

#include "segments/segment.h"

namespace kavro::testing {

inline std::string dump(const Segment& s) {
  const auto n = [](int v) { return std::to_string(v); };
  switch (s.kind()) {
    case SegmentKind::Verse:
      return n(s.chapter()) + ":" + n(s.verse());
    case SegmentKind::VersesInChapter:
      return n(s.chapter()) + ":" + n(s.start_verse()) + "-" + n(s.end_verse());
    case SegmentKind::VersesAcrossChapters:
      return n(s.start_chapter()) + ":" + n(s.start_verse()) + "-" + n(s.end_chapter()) + ":" +
             n(s.end_verse());
    case SegmentKind::FullChapter:
      return n(s.chapter());
    case SegmentKind::ChapterRange:
      return n(s.start_chapter()) + "-" + n(s.end_chapter());
  }
  return "?";
}

inline std::string dump(const Segments& segments) {
  std::string out = "[";
  for (const Segment& s : segments) {
    if (out.size() > 1) out += ", ";
    out += dump(s);
  }
  return out + "]";
}

}  // namespace kavro::testing
