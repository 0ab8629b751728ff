// Resolution of segment-list nodes into segments. All chapter and verse
// arithmetic is in int so that 255 + 1 and chapter 0 - 1 cannot wrap.
#include "segments/resolve.h"

#include <array>

namespace kavro {
namespace {

std::optional<char32_t> separator_of(const SegmentNode& node) {
  if (!node.separator) return std::nullopt;
  return node.separator->symbol;
}

const NumberToken* number_of(const std::optional<Part>& part) {
  return part && part->number ? &*part->number : nullptr;
}

Point point(int chapter, int verse) {
  return {static_cast<std::uint8_t>(chapter), static_cast<std::uint8_t>(verse)};
}

// The optional parts of a node, in reading order.
constexpr std::array<std::optional<Part> SegmentNode::*, 3> kParts = {
    &SegmentNode::verse, &SegmentNode::range, &SegmentNode::range_verse};

// The context chapter shared by resolution and completion. After a whole
// chapter (or chapter range) a bare number is a chapter again, unless that
// chapter was a bare Roman numeral followed by ','; `node_may_follow_roman`
// adds what resolution also asks of the node itself.
std::optional<std::uint8_t> context_chapter(const ChapterVerses* verse_table,
                                            std::optional<char32_t> separator,
                                            const SegmentNode* previous_node,
                                            const Segment* previous_segment,
                                            bool node_may_follow_roman) {
  if (verse_table && verse_table->size() == 1) return 1;
  if (!previous_segment || separator == U';') return std::nullopt;
  switch (previous_segment->kind()) {
    case SegmentKind::Verse:
    case SegmentKind::VersesInChapter:
    case SegmentKind::VersesAcrossChapters:
      return previous_segment->end_chapter();
    case SegmentKind::FullChapter:
    case SegmentKind::ChapterRange:
      if (separator == U',' && previous_node && previous_node->is_bare_roman() &&
          node_may_follow_roman) {
        return previous_segment->end_chapter();
      }
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

std::optional<int> Resolver::verse_count(int chapter) const {
  if (!verse_table || chapter < 1 || chapter > static_cast<int>(verse_table->size())) {
    return std::nullopt;
  }
  return (*verse_table)[static_cast<std::size_t>(chapter - 1)];
}

std::optional<std::uint8_t> Resolver::next_verse_chapter(std::optional<char32_t> separator,
                                                         const SegmentNode* previous_node,
                                                         const Segment* previous_segment) const {
  return context_chapter(verse_table, separator, previous_node, previous_segment, true);
}

std::optional<Segment> Resolver::resolve_node(const SegmentNode& node,
                                              const SegmentNode* previous_node,
                                              const Segment* previous_segment) const {
  const bool may_follow_roman = !node.head.is_roman && !node.verse;
  const std::optional<int> x = context_chapter(verse_table, separator_of(node), previous_node,
                                               previous_segment, may_follow_roman);
  const NumberToken* a = number_of(node.verse);
  const NumberToken* b = number_of(node.range);
  const NumberToken* c = number_of(node.range_verse);

  // Roman numerals stand only for chapters.
  if (x && node.head.is_roman && !a) return std::nullopt;
  if ((a && a->is_roman) || (c && c->is_roman)) return std::nullopt;
  if (b && b->is_roman && !c && (x || a)) return std::nullopt;

  const int s = node.head.value;
  if (!a) {
    if (!b) {
      return x ? Segment::verse(static_cast<std::uint8_t>(*x), node.head.value)
               : Segment::full_chapter(node.head.value);
    }
    if (!c) {
      return x ? Segment::from_points(point(*x, s), point(*x, b->value))
               : Segment::chapter_range(node.head.value, b->value);
    }
    return Segment::from_points(x ? point(*x, s) : point(s, 1), point(b->value, c->value));
  }
  if (!b) return Segment::verse(node.head.value, a->value);
  if (!c) return Segment::from_points(point(s, a->value), point(s, b->value));
  return Segment::from_points(point(s, a->value), point(b->value, c->value));
}

Segment Resolver::apply_following(const SegmentNode& node, Segment segment) const {
  const std::optional<Following> following = node.last_number().following;
  if (!following || segment.is_chapter_level()) return segment;
  const int chapter = segment.end_chapter();
  const std::optional<int> count = verse_count(chapter);
  int end_verse = 0;
  if (*following == Following::Rest) {
    if (!count) return segment;
    end_verse = *count;
  } else {
    // "f" is one verse more, but 255 is the largest verse number there is.
    end_verse = segment.end_verse() == 255 ? 255 : segment.end_verse() + 1;
    if (count && *count < end_verse) end_verse = *count;
  }
  return Segment::from_points(segment.start(), point(chapter, end_verse));
}

bool Resolver::exists(const Segment& segment) const {
  if (!verse_table) return true;
  const int start_chapter = segment.start_chapter();
  const int end_chapter = segment.end_chapter();
  const std::optional<int> start_count = verse_count(start_chapter);
  const std::optional<int> end_count = verse_count(end_chapter);
  if (!start_count || !end_count) return false;
  if (segment.is_chapter_level()) {
    // Whole chapters start at verse 1 and end at the last: each chapter
    // needs a verse.
    return *start_count >= 1 && *end_count >= 1 && start_chapter <= end_chapter;
  }
  const int start_verse = segment.start_verse();
  const int end_verse = segment.end_verse();
  if (start_verse < 1 || start_verse > *start_count) return false;
  if (end_verse < 1 || end_verse > *end_count) return false;
  return start_chapter == end_chapter ? start_verse <= end_verse : start_chapter < end_chapter;
}

Resolution Resolver::resolve(std::span<const SegmentNode> nodes) const {
  NodeResolver stream(*this);
  for (const SegmentNode& node : nodes) {
    if (!stream.add(node)) break;
  }
  return std::move(stream).take();
}

Resolution Resolver::resolve(SegmentReader& reader) const {
  NodeResolver stream(*this);
  while (const std::optional<SegmentNode> node = reader.next()) {
    if (!stream.add(*node)) break;
  }
  return std::move(stream).take();
}

bool NodeResolver::add(const SegmentNode& node) {
  if (ended_) return false;
  std::array<std::optional<Part> SegmentNode::*, 3> present{};
  std::size_t present_count = 0;
  for (auto member : kParts) {
    if (node.*member) present[present_count++] = member;
  }
  const SegmentNode* previous_node = previous_node_ ? &*previous_node_ : nullptr;
  const Segment* previous_segment = out_.segments.empty() ? nullptr : &out_.segments.back();

  // The whole node first; then, from the last part back, the node cut
  // before a part written after '.' (3.40 in running text may be the
  // chapter 3 and a sentence's end) or before a range to a number of 255
  // or more.
  std::optional<SegmentNode> used;
  std::optional<Segment> segment;
  const auto attempt = [&](const SegmentNode& candidate) {
    std::optional<Segment> made =
        resolver_.resolve_node(candidate, previous_node, previous_segment);
    if (!made) return false;
    made = resolver_.apply_following(candidate, *made);
    if (!resolver_.exists(*made)) return false;
    used = candidate;
    segment = made;
    return true;
  };
  const bool whole = attempt(node);
  for (std::size_t j = present_count; !used && j-- > 0;) {
    const Part& part = *(node.*present[j]);
    const bool cut = part.separator.symbol == U'.' || (present[j] == &SegmentNode::range &&
                                                       part.number && part.number->value == 255);
    if (!cut) continue;
    SegmentNode candidate = node;
    for (std::size_t k = j; k < present_count; ++k) (candidate.*present[k]).reset();
    attempt(candidate);
  }
  if (!used) {
    ended_ = true;
    return false;
  }

  // iii, 15: the chapter that the bare Roman numeral made gives way to the
  // verse of that chapter.
  if (previous_node && previous_node->is_bare_roman() && !used->head.is_roman && !used->verse &&
      separator_of(*used) == U',' && !out_.segments.empty()) {
    out_.segments.pop_back();
  }
  out_.segments.push_back(*segment);
  out_.end = used->last_number().end;
  ++out_.consumed_nodes;
  if (!whole) {
    ended_ = true;
    return false;
  }
  previous_node_ = node;
  return true;
}

}  // namespace kavro
