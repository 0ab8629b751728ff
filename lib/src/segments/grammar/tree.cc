// Parsing the segment list: one pass over the tokens, holding back at most
// one token that a step read but did not use; there is no other backtracking.
// SegmentReader does the work; SegmentList::parse collects its nodes.
#include "segments/grammar/tree.h"

#include <utility>  // std::exchange

namespace kavro {
namespace {

const PunctToken* as_punct(const std::optional<Token>& token) {
  return token ? std::get_if<PunctToken>(&*token) : nullptr;
}
const NumberToken* as_number(const std::optional<Token>& token) {
  return token ? std::get_if<NumberToken>(&*token) : nullptr;
}

bool has_number(const std::optional<Part>& part) { return part && part->number; }

// Just past a node's last part (its number, or its separator when it has
// none), else past its head.
std::size_t end_of(const SegmentNode& node) {
  const Part* part = node.last_part();
  if (!part) return node.head.end;
  return part->number ? part->number->end : part->separator.end;
}

}  // namespace

const Part* SegmentNode::last_part() const {
  if (range_verse) return &*range_verse;
  if (range) return &*range;
  if (verse) return &*verse;
  return nullptr;
}

const NumberToken& SegmentNode::last_number() const {
  for (const auto* part : {&range_verse, &range, &verse}) {
    if (has_number(*part)) return *(*part)->number;
  }
  return head;
}

bool SegmentNode::is_incomplete() const {
  const Part* last = last_part();
  return last && !last->number;
}

std::optional<Token> SegmentReader::next_token() {
  if (held_) return std::exchange(held_, std::nullopt);
  return lexer_.next();
}

// A separator of the wanted class and, if one follows, its number. Holding
// back the end of the stream needs nothing: the lexer stays ended.
std::optional<Part> SegmentReader::take_part(PunctClass wanted) {
  std::optional<Token> token = next_token();
  const PunctToken* separator = as_punct(token);
  if (!separator || separator->punct_class != wanted) {
    held_ = std::move(token);
    return std::nullopt;
  }
  Part part{*separator, std::nullopt};
  std::optional<Token> after = next_token();
  if (const NumberToken* number = as_number(after)) {
    part.number = *number;
  } else {
    held_ = std::move(after);
  }
  return part;
}

std::optional<SegmentNode> SegmentReader::next() {
  if (ended_) return std::nullopt;
  const std::optional<Token> token = next_token();
  const NumberToken* head = as_number(token);
  if (!head) {
    trailing_ = pending_;
    ended_ = true;
    return std::nullopt;
  }
  SegmentNode node{pending_, *head, std::nullopt, std::nullopt, std::nullopt};
  pending_.reset();
  node.verse = take_part(PunctClass::ChapterVerse);
  if (!node.verse || node.verse->number) {
    node.range = take_part(PunctClass::Range);
    if (has_number(node.range)) node.range_verse = take_part(PunctClass::ChapterVerse);
  }
  end_ = end_of(node);
  // The list goes on only after a complete node and a list separator.
  if (node.is_incomplete()) {
    ended_ = true;
    return node;
  }
  const std::optional<Token> after = next_token();
  const PunctToken* separator = as_punct(after);
  if (separator && separator->punct_class == PunctClass::ListSeparator) {
    pending_ = *separator;
  } else {
    ended_ = true;
  }
  return node;
}

SegmentList SegmentList::parse(std::string_view text) {
  SegmentList list;
  SegmentReader reader(text);
  while (std::optional<SegmentNode> node = reader.next()) list.nodes.push_back(std::move(*node));
  list.trailing = reader.trailing();
  return list;
}

std::size_t SegmentList::end() const {
  if (trailing) return trailing->end;
  if (nodes.empty()) return 0;
  return end_of(nodes.back());
}

}  // namespace kavro
