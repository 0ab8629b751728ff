// Candidate acceptance and the shared resolution step (instance.h).
#include "matcher/instance.h"

#include "data/bible_data.h"
#include "segments/grammar/lexer.h"
#include "segments/resolve.h"
#include "util/unicode.h"

namespace kavro {

namespace {

// A whitespace-free run this long around a candidate is a link, an
// identifier or similar, never prose that cites a book.
constexpr std::size_t kMaxRun = 63;

bool is_ascii_space_byte(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

// Whether the run of non-white-space bytes holding byte `start` is longer
// than kMaxRun. Each direction looks at no more than kMaxRun + 1 bytes.
bool run_too_long(std::string_view text, std::size_t start) {
  std::size_t before = 0;
  while (before <= kMaxRun && before < start && !is_ascii_space_byte(text[start - before - 1])) {
    ++before;
  }
  std::size_t after = 0;
  while (after <= kMaxRun && start + after < text.size() &&
         !is_ascii_space_byte(text[start + after])) {
    ++after;
  }
  return before + after > kMaxRun;
}

// The measurement guard for a list that stopped at a separator without a
// number ("3:5%", "3:16-18kg"): true when the text where the grammar stopped
// (`end`, past the incomplete last node) holds digits glued to a letter or
// followed by a unit. It rejects the whole reference, not only the node that
// stopped.
bool is_measurement(std::string_view segment_text, const SegmentNode& last, std::size_t end) {
  if (!last.is_incomplete()) return false;
  std::string_view rest = segment_text.substr(std::min(end, segment_text.size()));
  while (!rest.empty()) {
    const unicode::Decoded d = unicode::decode(rest, 0);
    if (!unicode::is_white_space(d.cp)) break;
    rest.remove_prefix(d.len);
  }
  std::size_t digits = 0;
  while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
  if (digits == 0) return false;
  const std::string_view after = rest.substr(digits);
  if (!after.empty() && unicode::is_alphabetic(unicode::decode(after, 0).cp)) return true;
  return measurement_follows(after);
}

}  // namespace

bool book_case_is_plausible(std::string_view name) {
  bool previous_lower = false;  // the previous letter of this word was lower case
  for (std::size_t pos = 0; pos < name.size();) {
    const unicode::Decoded d = unicode::decode(name, pos);
    pos += d.len;
    if (unicode::is_white_space(d.cp)) {
      previous_lower = false;  // a new word
      continue;
    }
    if (!unicode::is_alphabetic(d.cp)) continue;
    // Names are mostly ASCII: their letters need no property look-up.
    const bool ascii = d.cp < 0x80;
    const bool upper = ascii ? d.cp >= 'A' && d.cp <= 'Z' : unicode::is_uppercase(d.cp);
    if (previous_lower && upper) return false;
    previous_lower = ascii ? d.cp >= 'a' && d.cp <= 'z' : unicode::is_lowercase(d.cp);
  }
  return true;
}

std::optional<FoundPassage::Resolved> FoundPassage::resolve(
    const BibleData& data, BookId book, std::size_t segment_start, std::string_view segment_text,
    const SegmentNode& first, SegmentReader& reader, std::optional<ListEnd>* list_end) {
  const Resolver resolver{data.chapter_verses.get_chapter_verses(book)};
  NodeResolver stream(resolver);
  // The separator as parsed, also of a node the resolver shortened: a verse
  // dropped after '.' still makes the reference one written with '.'.
  std::optional<char32_t> separator;
  SegmentNode last = first;
  while (true) {
    const std::size_t used_before = stream.resolution().consumed_nodes;
    const bool goes_on = stream.add(last);
    if (stream.resolution().consumed_nodes > used_before && last.verse && last.verse->number &&
        separator != U':') {
      separator = last.verse->separator.symbol;
    }
    if (!goes_on) break;
    std::optional<SegmentNode> node = reader.next();
    if (!node) break;
    last = std::move(*node);
  }
  // Nothing resolved: no reference, whatever the rest of the list holds.
  if (stream.resolution().consumed_nodes == 0) return std::nullopt;

  // The measurement guard looks at the last node of the whole list, past
  // the nodes the resolver used.
  const std::size_t bound = segment_start + segment_text.size();
  bool measurement;
  if (list_end && *list_end && (*list_end)->covers(segment_start, bound)) {
    measurement = (*list_end)->measurement;
  } else {
    while (std::optional<SegmentNode> node = reader.next()) last = std::move(*node);
    measurement = is_measurement(segment_text, last, reader.end());
    if (list_end) *list_end = ListEnd{bound, segment_start + last.head.start, measurement};
  }
  if (measurement) return std::nullopt;
  Resolution resolution = std::move(stream).take();
  return Resolved{FoundPassage{Passage{std::move(resolution.segments), book}, segment_start,
                               segment_start + resolution.end},
                  separator};
}

std::optional<FoundPassage> FoundPassage::find(const BibleData& data, std::string_view text,
                                               const Books::Candidate& candidate,
                                               std::optional<std::size_t> next_start) {
  const std::string_view name = text.substr(candidate.start, candidate.end - candidate.start);
  const std::optional<BookId> book = data.books.search_written(name);
  if (!book) return std::nullopt;
  if (run_too_long(text, candidate.start)) return std::nullopt;
  if (!book_case_is_plausible(name)) return std::nullopt;

  const std::size_t segment_end = next_start ? *next_start : text.size();
  const std::string_view segment_text = text.substr(candidate.end, segment_end - candidate.end);
  SegmentReader reader(segment_text, text.substr(segment_end));
  const std::optional<SegmentNode> first = reader.next();
  if (!first) return std::nullopt;
  const NumberToken& head = first->head;
  const bool dot = name.back() == '.';
  // Whatever follows, a Roman numeral glued to a name without a full stop
  // is a word ("Psalmsxxiii:1"), rejected before the list is read. (The
  // search does not even ask about a name glued to a letter.)
  const bool glued = head.start == 0 && !dot;
  if (glued && head.is_roman) return std::nullopt;
  std::optional<Resolved> resolved =
      resolve(data, *book, candidate.end, segment_text, *first, reader);
  if (!resolved) return std::nullopt;

  const std::optional<char32_t> separator = resolved->separator;
  if (!(separator == U':' || (separator == U'.' && dot))) {
    // Without a chapter-verse separator that the name's own dot confirms,
    // an ambiguous name ("Is 40") is an ordinary word.
    if (data.books.ambiguous.contains(Books::written_key(name))) return std::nullopt;
  }
  // A number glued to a name needs a separator: "John3" is no reference,
  // "John3:16" is. A space before the number ("John 3"), or the name's dot
  // ("Gen.1"), makes one without.
  if (glued && !separator) return std::nullopt;
  resolved->found.start = candidate.start;
  return std::move(resolved->found);
}

std::optional<FoundPassage> FoundPassage::find_bare(const BibleData& data, BookId book,
                                                    std::string_view text, std::size_t start,
                                                    std::size_t end,
                                                    std::optional<ListEnd>* list_end) {
  // A list already known to end in a measurement gives no reference: its
  // nodes need not be resolved again.
  if (list_end && *list_end && (*list_end)->covers(start, end) && (*list_end)->measurement) {
    return std::nullopt;
  }
  const std::string_view slice = text.substr(start, end - start);
  SegmentReader reader(slice, text.substr(end));
  const std::optional<SegmentNode> first = reader.next();
  if (!first) return std::nullopt;
  const std::optional<Part>& verse = first->verse;
  if (!verse || verse->separator.symbol != U':') return std::nullopt;
  std::optional<Resolved> resolved = resolve(data, book, start, slice, *first, reader, list_end);
  if (!resolved) return std::nullopt;
  return std::move(resolved->found);
}

}  // namespace kavro
