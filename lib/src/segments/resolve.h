// The resolver: gives the nodes of a segment list (grammar/tree.h) their
// meaning for one book and turns them into segments.
//
// It decides which number is a chapter and which a verse: ',' carries the
// chapter of a verse reference on to the next bare number, ';' never does,
// in a book of one chapter every bare number is a verse, and a Roman numeral
// is only ever a chapter (iii, 15 is 3:15). It applies "f" and "ff" and,
// given the book's verse counts, accepts a segment only if every verse it
// names exists and it runs forwards. Without verse counts nothing is
// validated and segments stay as written. Reading stops at the first node
// that does not resolve; nothing is an error.
//
// NodeResolver takes the nodes one at a time, straight from a SegmentReader,
// and keeps only the previous one: resolving a list of millions of nodes
// then costs its segments alone, and no node past the first one that does
// not resolve is ever read.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <utility>  // std::move

#include "data/ids.h"
#include "segments/grammar/tree.h"
#include "segments/segment.h"

namespace kavro {

struct Resolution {
  Segments segments;               // in node order; may be empty
  std::size_t consumed_nodes = 0;  // nodes used, from the first
  // Just past the last number token of the last used node (as shortened),
  // in the text given to SegmentList::parse; 0 when no node was used.
  std::size_t end = 0;
  friend bool operator==(const Resolution&, const Resolution&) = default;
};

struct Resolver {
  // The book's verse count per chapter (entry 0 for chapter 1), or null when
  // the data have none for the book: then nothing is validated. Borrowed.
  const ChapterVerses* verse_table = nullptr;

  Resolution resolve(std::span<const SegmentNode> nodes) const;
  // The same for the nodes that `reader` reads, reading none past the first
  // node that ends the resolution.
  Resolution resolve(SegmentReader& reader) const;

  // The segment a node stands for after the previous node and segment (each
  // may be null), before "f"/"ff" and the existence check; none when a Roman
  // numeral would be a verse.
  std::optional<Segment> resolve_node(const SegmentNode& node, const SegmentNode* previous_node,
                                      const Segment* previous_segment) const;

  // The segment with the suffix of the node's last number applied: "f" one
  // verse more (255 stays 255, never past the chapter's count), "ff" to the
  // chapter's last verse (unchanged without a count). Chapter-level segments
  // are returned unchanged.
  Segment apply_following(const SegmentNode& node, Segment segment) const;

  // Whether every verse of the segment exists and it runs forwards; always
  // true without a verse table.
  bool exists(const Segment& segment) const;

  // The chapter a bare number typed next would belong to, after the given
  // list separator (',' or ';'; anything else counts as neither) and the
  // previous node and segment (each may be null); none when it would be a
  // chapter itself.
  std::optional<std::uint8_t> next_verse_chapter(std::optional<char32_t> separator,
                                                 const SegmentNode* previous_node,
                                                 const Segment* previous_segment) const;

  // The verse count of a chapter; none for chapter 0, a chapter past the
  // table, or without a table.
  std::optional<int> verse_count(int chapter) const;
};

// Resolver::resolve one node at a time.
class NodeResolver {
 public:
  explicit NodeResolver(const Resolver& resolver) : resolver_(resolver) {}

  // Resolves the next node of the list. False once the resolution has ended
  // (this node was not used, or was used shortened, which ends the list too):
  // later nodes are then ignored.
  bool add(const SegmentNode& node);

  const Resolution& resolution() const { return out_; }
  Resolution take() && { return std::move(out_); }

 private:
  Resolver resolver_;
  Resolution out_;
  std::optional<SegmentNode> previous_node_;  // the last node used whole
  bool ended_ = false;
};

}  // namespace kavro
