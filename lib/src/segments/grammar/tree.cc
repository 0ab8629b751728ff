// Parsing the segment list: one pass over the tokens, holding back at most
// one token that a step read but did not use; there is no other backtracking.
#include "segments/grammar/tree.h"

#include <utility>  // std::exchange

namespace kavro {
namespace {

// The lexer with one token of look-ahead.
class TokenStream {
 public:
  explicit TokenStream(std::string_view text) : lexer_(text) {}

  std::optional<Token> next() {
    if (held_) return std::exchange(held_, std::nullopt);
    return lexer_.next();
  }
  // Holding back the end of the stream needs nothing: the lexer stays ended.
  void hold_back(std::optional<Token> token) { held_ = std::move(token); }

 private:
  Lexer lexer_;
  std::optional<Token> held_;
};

const PunctToken* as_punct(const std::optional<Token>& token) {
  return token ? std::get_if<PunctToken>(&*token) : nullptr;
}
const NumberToken* as_number(const std::optional<Token>& token) {
  return token ? std::get_if<NumberToken>(&*token) : nullptr;
}

// A separator of the wanted class and, if one follows, its number.
std::optional<Part> take_part(TokenStream& tokens, PunctClass wanted) {
  std::optional<Token> token = tokens.next();
  const PunctToken* separator = as_punct(token);
  if (!separator || separator->punct_class != wanted) {
    tokens.hold_back(std::move(token));
    return std::nullopt;
  }
  Part part{*separator, std::nullopt};
  std::optional<Token> after = tokens.next();
  if (const NumberToken* number = as_number(after)) {
    part.number = *number;
  } else {
    tokens.hold_back(std::move(after));
  }
  return part;
}

bool has_number(const std::optional<Part>& part) { return part && part->number; }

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

SegmentList SegmentList::parse(std::string_view text) {
  SegmentList list;
  TokenStream tokens(text);
  std::optional<PunctToken> pending;
  for (;;) {
    const std::optional<Token> token = tokens.next();
    const NumberToken* head = as_number(token);
    if (!head) {
      list.trailing = pending;
      break;
    }
    SegmentNode node{pending, *head, std::nullopt, std::nullopt, std::nullopt};
    node.verse = take_part(tokens, PunctClass::ChapterVerse);
    if (!node.verse || node.verse->number) {
      node.range = take_part(tokens, PunctClass::Range);
      if (has_number(node.range)) node.range_verse = take_part(tokens, PunctClass::ChapterVerse);
    }
    list.nodes.push_back(node);
    if (node.is_incomplete()) break;

    const std::optional<Token> after = tokens.next();
    const PunctToken* separator = as_punct(after);
    if (!separator || separator->punct_class != PunctClass::ListSeparator) break;
    pending = *separator;
  }
  return list;
}

std::size_t SegmentList::end() const {
  if (trailing) return trailing->end;
  if (nodes.empty()) return 0;
  const SegmentNode& last = nodes.back();
  if (const Part* part = last.last_part()) {
    return part->number ? part->number->end : part->separator.end;
  }
  return last.head.end;
}

}  // namespace kavro
