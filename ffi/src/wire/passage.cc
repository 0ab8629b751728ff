/*
 * Converts passages between the host's wire form and the library's Segment and Passage types.
 * Encoding goes through encode_to, which writes a segment as its i32 tag followed by that
 * variant's bytes. Decoding walks a Reader: read_segment reads one tagged segment, read_segments
 * reads a counted list, read_passage reads the whole record, and decode_passage wraps the result
 * with the number of bytes consumed. The readers do not check between fields; they rely on the
 * Reader's sticky error and test ok() only where a loop must stop or a result is chosen.
 */
#include "wire/passage.h"

#include <algorithm>
#include <utility>

namespace kavro::ffi {
namespace {

// These are the tags written and accepted on the wire; any other i32 fails as EnumTag.
constexpr std::int32_t kVersesTag = 0;
constexpr std::int32_t kChaptersTag = 1;
// The smallest segment on the wire: a Chapters without end.
constexpr std::size_t kMinSegmentSize = 6;

PassageSegment read_segment(Reader& r) {
  const std::int32_t tag = r.i32();
  // Needed because a failed read yields 0, which equals kVersesTag; without this check an empty
  // buffer would fall into the Verses branch.
  if (!r.ok()) return {};
  if (tag == kVersesTag) {
    PassageSegment::Verses v{};
    v.chapter = r.u8();
    v.verse = r.u8();
    if (r.option_flag()) {
      // The end chapter is read before the end verse, matching the order encode_to writes them.
      const std::uint8_t end_chapter = r.u8();
      v.end = Point{end_chapter, r.u8()};
    }
    return {v};
  }
  if (tag == kChaptersTag) {
    PassageSegment::Chapters c{};
    c.chapter = r.u8();
    if (r.option_flag()) c.end = r.u8();
    return {c};
  }
  // The tag has already been consumed; read_segments drops the default segment returned after this
  // failure.
  r.fail(DecodeError::InvalidValue(InvalidWireValue::EnumTag));
  return {};
}

}  // namespace

PassageSegment PassageSegment::from(const Segment& segment) {
  switch (segment.kind()) {
    case SegmentKind::Verse:
      // A single verse gets no end, so to_segment later passes its start point as the end too.
      return {Verses{segment.chapter(), segment.verse(), std::nullopt}};
    case SegmentKind::VersesInChapter:
    case SegmentKind::VersesAcrossChapters:
      // Both range kinds keep an end point; for example 3:16-18 becomes chapter 3, verse 16, end
      // 3:18.
      return {Verses{segment.start_chapter(), segment.start_verse(), segment.end()}};
    case SegmentKind::FullChapter:
      return {Chapters{segment.chapter(), std::nullopt}};
    case SegmentKind::ChapterRange:
      return {Chapters{segment.start_chapter(), segment.end_chapter()}};
  }
  // Reached only for a kind outside the enumerators; it yields a Verses segment whose fields are
  // value-initialised to zero.
  return {};
}

Segment PassageSegment::to_segment() const {
  if (const auto* v = std::get_if<Verses>(&value)) {
    const Point start{v->chapter, v->verse};
    // With no end, from_points receives the same point as both start and end.
    return Segment::from_points(start, v->end.value_or(start));
  }
  const auto& c = std::get<Chapters>(value);
  if (c.end) return Segment::chapter_range(c.chapter, *c.end);
  return Segment::full_chapter(c.chapter);
}

kavro::Passage Passage::to_passage() const {
  kavro::Passage passage;
  passage.book = book;
  passage.segments.reserve(segments.size());
  for (const PassageSegment& s : segments) passage.segments.push_back(s.to_segment());
  return passage;
}

void encode_to(Writer& w, const PassageSegment& segment) {
  if (const auto* v = std::get_if<PassageSegment::Verses>(&segment.value)) {
    w.i32(kVersesTag);
    w.u8(v->chapter);
    w.u8(v->verse);
    // The flag byte and the two end bytes mirror what read_segment expects through option_flag.
    w.u8(v->end ? 1 : 0);
    if (v->end) {
      w.u8(v->end->chapter);
      w.u8(v->end->verse);
    }
    return;
  }
  const auto& c = std::get<PassageSegment::Chapters>(segment.value);
  w.i32(kChaptersTag);
  w.u8(c.chapter);
  // The optional end goes through the generic optional template: a flag byte, then the end chapter
  // byte if there is one.
  encode_to(w, c.end);
}

void encode_to(Writer& w, const Passage& passage) {
  w.u8(passage.book);
  w.string(passage.name);
  w.string(passage.text);
  // Written as a counted list by the vector template; read_segments reads that count back.
  encode_to(w, passage.segments);
  w.string(passage.osis);
}

std::vector<PassageSegment> read_segments(Reader& r) {
  const std::uint32_t count = r.u32();
  std::vector<PassageSegment> segments;
  // A failed count returns before the reserve, so a short buffer yields an empty list.
  if (!r.ok()) return segments;
  // Reserve only what the remaining bytes can hold: the count comes from the
  // host, and a large one must fail at the first missing segment, not
  // allocate for segments that are not there.
  segments.reserve(std::min<std::size_t>(count, r.remaining() / kMinSegmentSize));
  for (std::uint32_t i = 0; i < count; ++i) {
    PassageSegment segment = read_segment(r);
    // The segment that failed is dropped, so only segments read in full are kept.
    if (!r.ok()) break;
    segments.push_back(std::move(segment));
  }
  return segments;
}

Passage read_passage(Reader& r) {
  Passage p;
  p.book = r.u8();
  p.name = r.string();
  p.text = r.string();
  p.segments = read_segments(r);
  p.osis = r.string();
  return p;
}

Result<DecodedPassage, DecodeError> decode_passage(std::span<const std::uint8_t> bytes) {
  Reader r(bytes);
  Passage passage = read_passage(r);
  // The first sticky error becomes the result, and the half-read passage is discarded.
  if (!r.ok()) return *r.error();
  // For example, a passage with empty strings and no segments consumes 1+4+4+4+4 = 17 bytes.
  return DecodedPassage{std::move(passage), r.consumed()};
}

}  // namespace kavro::ffi
