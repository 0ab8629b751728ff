// Segment completions. The reference after the last book name is parsed and
// split into the complete nodes, which the resolver reads as usual, and the
// node still being typed, whose shape (incomplete.h) gives the candidates.
// The chapter a number typed next belongs to is the one the resolver would
// give it, so that a proposal reads back as the passage it shows.
#include "segments/autocomplete/segments.h"

#include "data/bible_data.h"
#include "data/name_scanner.h"
#include "segments/autocomplete/incomplete.h"
#include "segments/formatter.h"
#include "segments/grammar/tree.h"
#include "segments/passage.h"
#include "segments/resolve.h"
#include "util/regex.h"
#include "util/unicode.h"

namespace kavro {
namespace {

// The shape of the node being typed (its last number, the one being typed,
// does not count).
IncompleteSegment::Shape shape_of(const SegmentNode& node) {
  const std::uint8_t head = node.head.value;
  const bool has_verse_number = node.verse && node.verse->number;
  if (node.range_verse) {
    if (has_verse_number) {
      return IncompleteSegment::CrossChapterRange{head, node.verse->number->value,
                                                  node.range->number->value};
    }
    return IncompleteSegment::ChapterRangeVerse{head, node.range->number->value};
  }
  if (node.range) {
    if (has_verse_number) {
      return IncompleteSegment::ChapterVerseRange{head, node.verse->number->value};
    }
    return IncompleteSegment::NumberRange{head};
  }
  if (node.verse) return IncompleteSegment::ChapterVerse{head};
  return IncompleteSegment::Number{};
}

// Shapes whose typed node has no verse part: the resolver reads their first
// number in the context chapter.
bool reads_in_context(const IncompleteSegment::Shape& shape) {
  return std::holds_alternative<IncompleteSegment::Number>(shape) ||
         std::holds_alternative<IncompleteSegment::NumberRange>(shape) ||
         std::holds_alternative<IncompleteSegment::ChapterRangeVerse>(shape);
}

// The last match of the whole-name pattern: group 1, the name with its one
// optional full stop. Text that is not valid UTF-8 has none.
std::optional<Span> last_book_name(const Books& books, std::string_view text) {
  std::optional<Span> last;
  const NameScanner* scanner = books.regexes.scanner.get();
  if (scanner == nullptr || !unicode::is_valid_utf8(text)) return last;  // a table built by hand
  // Names are never empty, so every match moves the scan on.
  std::size_t pos = 0;
  while (const std::optional<Span> m = scanner->find_whole_name(text, pos)) {
    last = m;
    pos = m->end;
  }
  return last;
}

// The ASCII digits at the end of the text.
std::string_view trailing_digits(std::string_view text) {
  std::size_t start = text.size();
  while (start > 0 && text[start - 1] >= '0' && text[start - 1] <= '9') --start;
  return text.substr(start);
}

// The last run of ASCII digits in the text (empty when there is none).
std::string_view last_digit_run(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && !(text[end - 1] >= '0' && text[end - 1] <= '9')) --end;
  return trailing_digits(text.substr(0, end));
}

// Whether the last run of ASCII digits in head + tail starts with `typed`,
// without joining the two.
bool last_digit_run_starts_with(std::string_view head, std::string_view tail,
                                std::string_view typed) {
  const std::string_view run = last_digit_run(tail);
  if (run.empty()) return last_digit_run(head).starts_with(typed);
  if (run.data() != tail.data()) return run.starts_with(typed);
  // The run starts the tail and may go on from the digits that end the head.
  const std::string_view head_digits = trailing_digits(head);
  if (head_digits.size() >= typed.size()) return head_digits.starts_with(typed);
  return typed.starts_with(head_digits) && run.starts_with(typed.substr(head_digits.size()));
}

}  // namespace

std::optional<SuggestedSegments> suggest_segments(const BibleData& data, std::string_view before) {
  const std::optional<Span> name = last_book_name(data.books, before);
  if (!name) return std::nullopt;
  const std::optional<BookId> book = data.books.search_written(name->of(before));
  if (!book) return std::nullopt;

  const std::string_view rest = before.substr(name->end);
  const ChapterVerses* table = data.chapter_verses.get_chapter_verses(*book);
  if (table == nullptr) return std::nullopt;
  const Resolver resolver{table};

  // The list is read node by node, one node behind, so that the last node
  // (the one being typed) is known when the list ends; the complete nodes
  // before it go to the resolver as they come and are not kept.
  SegmentReader reader(rest);
  NodeResolver complete(resolver);
  std::optional<SegmentNode> before_last;
  std::optional<SegmentNode> last_node;
  while (std::optional<SegmentNode> node = reader.next()) {
    if (last_node) {
      complete.add(*last_node);
      before_last = std::move(last_node);
    }
    last_node = std::move(node);
  }
  if (!unicode::trim_white_space(rest.substr(reader.end())).empty()) return std::nullopt;

  // The node being typed: none after a trailing separator (the last node is
  // then complete too) or when nothing is typed yet.
  const SegmentNode* typed = nullptr;
  const SegmentNode* previous_node = nullptr;
  std::optional<char32_t> separator;
  if (reader.trailing()) {
    separator = reader.trailing()->symbol;
    if (last_node) complete.add(*last_node);
    previous_node = last_node ? &*last_node : nullptr;
  } else if (last_node) {
    typed = &*last_node;
    if (typed->separator) separator = typed->separator->symbol;
    previous_node = before_last ? &*before_last : nullptr;
  }
  const IncompleteSegment incomplete{typed ? shape_of(*typed) : IncompleteSegment::Number{}};
  Segments resolved = std::move(complete).take().segments;

  const Segment* previous_segment = resolved.empty() ? nullptr : &resolved.back();
  std::optional<std::uint8_t> context =
      resolver.next_verse_chapter(separator, previous_node, previous_segment);
  // The verses of the chapter go on after the last segment, even when that
  // segment gives way below.
  const std::optional<Segment> last =
      resolved.empty() ? std::nullopt : std::optional<Segment>(resolved.back());
  // After a bare Roman chapter and ',' ("iii, 15" is 3:15) the resolver lends
  // the chapter only to a number in digits, and the verse then takes the
  // chapter's place in the list.
  const bool after_roman_chapter = previous_node && previous_node->is_bare_roman() &&
                                   separator == U',' && previous_segment &&
                                   previous_segment->is_chapter_level();
  if (after_roman_chapter && context) {
    if (typed && typed->head.is_roman) {
      context.reset();
    } else if (reads_in_context(incomplete.shape)) {
      resolved.pop_back();
    }
  }
  std::optional<Segments> suggestions = incomplete.suggest(*table, last, context);
  if (!suggestions) return std::nullopt;
  return SuggestedSegments{std::move(resolved), std::move(*suggestions), name->start, *book};
}

std::vector<Completion> segment_completions(const BibleData& data, std::string_view before,
                                            const FormatOptions& format, std::size_t wanted,
                                            const std::function<bool(const Completion&)>& counts) {
  std::vector<Completion> out;
  const std::optional<SuggestedSegments> suggested = suggest_segments(data, before);
  if (!suggested) return out;
  const ChapterVerses* table = data.chapter_verses.get_chapter_verses(suggested->book);
  const std::string* name = format.book_string(suggested->book, data.books);
  if (name == nullptr) return out;
  const std::string_view typed_digits = trailing_digits(before);
  // The resolved segments are written once; each candidate adds its tail,
  // and one that the typed digits rule out costs no more than that tail.
  const ContinuedWriter writer(format, suggested->resolved, table && table->size() == 1);
  const std::string head = *name + format.book_separator + writer.written();
  for (const Segment& candidate : suggested->suggestions) {
    const std::string tail = writer.tail(candidate);
    if (!last_digit_run_starts_with(head, tail, typed_digits)) continue;
    std::string written = head + tail;
    out.push_back(
        Completion{written, std::move(written), suggested->book_start, before.size(),
                   candidate.is_chapter_level() ? CompletionKind::Chapter : CompletionKind::Verse});
    if ((!counts || counts(out.back())) && --wanted == 0) break;
  }
  return out;
}

}  // namespace kavro
