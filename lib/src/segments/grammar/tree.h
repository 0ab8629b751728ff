// The segment-list grammar: the text after a book name read as a list of
// nodes (3:16-18, 20; 4:1-5:2), each a head number with optional separator
// parts, over the lexer's tokens (lexer.h) with one token of look-ahead.
//
// Numbers stay tokens with their offsets; the resolver (resolve.h) decides
// what they mean. SegmentReader yields the nodes one at a time, so that a
// caller that looks at each node once keeps none of them: a list of millions
// of nodes ("1,1,1,...") then costs no memory. SegmentList holds them all. Nothing fails: reading
// stops at the first token that does not fit, and where it stopped stays visible (a last part
// without a number, `trailing`, `end()`) because completion and the matcher decide on it.
//
// A node has the shape head [verse] [range [range_verse]]:
// - `range` is present only if `verse` is absent or has its number;
// - `range_verse` is present only if `range` is present with its number;
// - at most one part lacks its number, and then it is the node's last part
//   and the node is the list's last node.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "segments/grammar/lexer.h"

namespace kavro {

// One separator of a node and the number written after it.
struct Part {
  PunctToken separator;               // its class is fixed by the slot it fills
  std::optional<NumberToken> number;  // absent when nothing usable follows (3:)
  friend bool operator==(const Part&, const Part&) = default;
};

struct SegmentNode {
  std::optional<PunctToken> separator;  // ',' or ';' before this node; absent for the first
  NumberToken head;
  std::optional<Part> verse;        // 3:16 -> ':' 16
  std::optional<Part> range;        // 3-5, 3:16-18, 3:16-4:2 -> '-' 5, 18 or 4
  std::optional<Part> range_verse;  // 3:16-4:2 -> ':' 2
  friend bool operator==(const SegmentNode&, const SegmentNode&) = default;

  // Head only, written as a Roman numeral (iii): the chapter that a bare
  // number after ',' may take as its context.
  bool is_bare_roman() const { return head.is_roman && !verse && !range && !range_verse; }
  // The last present part (range_verse, range, verse), or null.
  const Part* last_part() const;
  // The last number of the node: that of the last part having one, else the head.
  const NumberToken& last_number() const;
  // Whether some part is present without its number (where reading stopped).
  bool is_incomplete() const;
};

// The grammar as a stream of nodes, read lazily from the text.
class SegmentReader {
 public:
  explicit SegmentReader(std::string_view text) : lexer_(text) {}
  // A list cut off before `beyond` (see Lexer).
  SegmentReader(std::string_view text, std::string_view beyond) : lexer_(text, beyond) {}

  // The next node, or none when the list has ended; none again on every
  // later call.
  std::optional<SegmentNode> next();

  // Once the list has ended: the separator read after the last complete node
  // with no number after it.
  const std::optional<PunctToken>& trailing() const { return trailing_; }
  // Byte offset just past what the grammar used so far (see SegmentList::end).
  std::size_t end() const { return trailing_ ? trailing_->end : end_; }

 private:
  std::optional<Token> next_token();
  std::optional<Part> take_part(PunctClass wanted);

  Lexer lexer_;
  std::optional<Token> held_;          // the one token read but not yet used
  std::optional<PunctToken> pending_;  // the list separator before the next node
  std::optional<PunctToken> trailing_;
  std::size_t end_ = 0;
  bool ended_ = false;
};

struct SegmentList {
  std::vector<SegmentNode> nodes;
  // A list separator read after a complete node with no number after it
  // (3:16, at the end of the text, or 3:16, (see).
  std::optional<PunctToken> trailing;

  static SegmentList parse(std::string_view text);

  // Byte offset just past what the grammar used: the trailing separator, else
  // the last node's last part (its number, or its separator when it has
  // none), else its head; 0 without nodes.
  std::size_t end() const;
};

}  // namespace kavro
