// Reference reading: the segment-list grammar over any bytes, then the
// resolver with no verse table and with small tables (many chapters, one
// chapter, a chapter of no verses and one of 255), then the whole reading of
// a written reference over the default data. Nothing may fail; offsets stay
// inside the text, and with a table every segment exists.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "../check.h"
#include "data/bible_data.h"
#include "data/ids.h"
#include "segments/grammar/tree.h"
#include "segments/resolve.h"

namespace {

using kavro::ChapterVerses;

void check_number(const kavro::NumberToken& number, std::size_t size) {
  FUZZ_CHECK(number.start < number.end);
  FUZZ_CHECK(number.end <= size);
}

void check_part(const kavro::Part& part, std::size_t size) {
  FUZZ_CHECK(part.separator.start < part.separator.end);
  FUZZ_CHECK(part.separator.end <= size);
  if (part.number) {
    FUZZ_CHECK(part.separator.end <= part.number->start);
    check_number(*part.number, size);
  }
}

void check_list(const kavro::SegmentList& list, std::size_t size) {
  std::size_t last = 0;
  for (std::size_t i = 0; i < list.nodes.size(); ++i) {
    const kavro::SegmentNode& node = list.nodes[i];
    FUZZ_CHECK(node.separator.has_value() == (i > 0));
    FUZZ_CHECK(last <= node.head.start);
    check_number(node.head, size);
    for (const auto* part : {&node.verse, &node.range, &node.range_verse}) {
      if (*part) check_part(**part, size);
    }
    // Only the last node of the list may stop inside itself.
    if (node.is_incomplete()) FUZZ_CHECK(i + 1 == list.nodes.size());
    FUZZ_CHECK(!node.range_verse || (node.range && node.range->number));
    last = node.last_number().end;
  }
  FUZZ_CHECK(list.end() <= size);
  FUZZ_CHECK(list.nodes.empty() == (list.end() == 0));
  FUZZ_CHECK(!list.trailing || !list.nodes.empty());
}

void check_resolution(const kavro::SegmentList& list, const ChapterVerses* table,
                      std::size_t size) {
  const kavro::Resolver resolver{table};
  const kavro::Resolution r = resolver.resolve(list.nodes);
  FUZZ_CHECK(r.consumed_nodes <= list.nodes.size());
  FUZZ_CHECK(r.segments.size() <= r.consumed_nodes);
  FUZZ_CHECK(r.end <= size);
  FUZZ_CHECK((r.consumed_nodes == 0) == (r.end == 0));
  for (const kavro::Segment& segment : r.segments) FUZZ_CHECK(resolver.exists(segment));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const kavro::SegmentList list = kavro::SegmentList::parse(text);
  check_list(list, size);

  static const ChapterVerses kManyChapters = {31, 25, 24, 26, 32, 22, 24, 22, 29, 32, 32, 20,
                                              18, 24, 21, 16, 27, 33, 38, 18, 34, 24, 20, 67};
  static const ChapterVerses kOneChapter = {25};
  static const ChapterVerses kEdges = {3, 0, 255, 1};
  static const std::array<const ChapterVerses*, 4> kTables = {nullptr, &kManyChapters, &kOneChapter,
                                                              &kEdges};
  for (const ChapterVerses* table : kTables) check_resolution(list, table, size);

  static const kavro::BibleData kData = *kavro::BibleData::create({});
  const auto passage = kData.parse(text);
  if (passage) {
    const ChapterVerses* table = kData.chapter_verses.get_chapter_verses(passage->book);
    for (const kavro::Segment& segment : passage->segments) {
      FUZZ_CHECK(kavro::Resolver{table}.exists(segment));
    }
  }
  return 0;
}
