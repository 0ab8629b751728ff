// The search driver (bible_matcher.h): hyphenation repair, book-name
// candidates, their acceptance (instance.h), bare references (context.h),
// offsets mapped back, lines, and the filter.
#include "matcher/bible_matcher.h"

#include <algorithm>
#include <utility>
#include <variant>

#include "matcher/bare_reference.h"
#include "matcher/line_col.h"
#include "matcher/text.h"
#include "segments/grammar/lexer.h"
#include "util/unicode.h"

namespace kavro {

namespace {

// Where a number at `start` stands in the notation of a reference before
// it: after its book name (`name_end` is the name's end), after a ':' or
// after a '.', white space between, and whether right after that '.'.
struct NumberPlace {
  bool after_name = false;
  std::optional<std::size_t> colon;  // the ':' it follows
  bool after_dot = false;
  bool right_after_dot = false;
};

NumberPlace number_place(std::string_view text, std::size_t start,
                         std::optional<std::size_t> name_end) {
  std::size_t pos = start;
  while (pos > 0) {
    const unicode::Decoded d = unicode::decode_before(text, pos);
    if (!unicode::is_white_space(d.cp)) break;
    pos -= d.len;
  }
  NumberPlace place;
  place.after_name = name_end == pos;
  if (pos > 0 && text[pos - 1] == ':') place.colon = pos - 1;
  place.after_dot = pos > 0 && text[pos - 1] == '.';
  place.right_after_dot = place.after_dot && pos == start;
  return place;
}

// Whether a name match that cannot give a reference (a glued one, or one
// that no number follows) is the reference's own number rather than the
// start of another name: then it does not end the reference before it.
//  - A name that starts with a digit and runs straight into a letter, where
//    that digit directly follows (white space between) the reference's book
//    name or one of its ':' or '.': "1 Sa" of "John 3:1 said" or "John 1
//    said" is a chapter or verse followed by a word. After ',', ';' or a dash
//    ("Rom 8:28; 1 Corinthian") the name ends the list.
//  - A name that the scan drops, or that is glued, and that is itself a
//    Roman numeral: "lv" of "Ps lv" or "Ps lvi".
bool is_own_number(std::string_view text, const Books::NameMatch& m,
                   std::size_t previous_name_end) {
  const char first = text[m.start];
  if (unicode::is_ascii_digit(first)) {
    if (!m.glued) return false;
    const NumberPlace place = number_place(
        text, m.start, previous_name_end != 0 ? std::optional(previous_name_end) : std::nullopt);
    return place.after_name || place.colon || place.after_dot;
  }
  // Only a name of Roman-numeral letters alone can be a numeral: most names
  // are not, and need no look at the text.
  if (!unicode::is_roman_letter(first)) return false;
  const std::size_t name_end = text[m.end - 1] == '.' ? m.end - 1 : m.end;
  if (!std::all_of(text.begin() + static_cast<std::ptrdiff_t>(m.start),
                   text.begin() + static_cast<std::ptrdiff_t>(name_end),
                   unicode::is_roman_letter)) {
    return false;
  }
  Lexer lexer(text.substr(m.start));
  const std::optional<Token> token = lexer.next();
  const NumberToken* numeral = token ? std::get_if<NumberToken>(&*token) : nullptr;
  return numeral != nullptr && numeral->is_roman && numeral->end >= name_end - m.start;
}

// The end of the number that a name starts with ("1" of "1 John", "I" of
// "I John"), read as a reference before it would read it, when the name
// goes on after it; none for any other name ("lv" is a numeral, not a
// numbered name).
std::optional<std::size_t> leading_number_end(std::string_view text,
                                              const Books::NameMatch& m) {
  const std::size_t name_end = text[m.end - 1] == '.' ? m.end - 1 : m.end;
  Lexer lexer(text.substr(m.start, name_end - m.start), text.substr(name_end));
  const std::optional<Token> token = lexer.next();
  const NumberToken* number = token ? std::get_if<NumberToken>(&*token) : nullptr;
  if (number == nullptr || number->start != 0 || m.start + number->end >= name_end) {
    return std::nullopt;
  }
  return m.start + number->end;
}

}  // namespace

// What BibleFilter::defaults().create_matcher() gives, spelled out here since
// the filter module builds on the matcher and not the other way round.
BibleMatcher BibleMatcher::defaults() {
  BibleData data{Books::defaults(), Genres::defaults(), BookChapterVerses::defaults()};
  ComplexFilter filter;
  filter.books.emplace();
  for (const auto& [id, name] : data.books.name_by_id) filter.books->insert(id);
  return BibleMatcher(std::move(data), std::move(filter));
}

BibleMatcher BibleMatcher::with_context(BookContext context) && {
  context_ = std::move(context);
  return std::move(*this);
}

BibleMatcher BibleMatcher::with_context(BookContext context) const& {
  BibleMatcher copy = *this;
  return std::move(copy).with_context(std::move(context));
}

std::vector<BibleMatch> BibleMatcher::search(std::string_view text, Utf8 utf8) const {
  auto found = search_checked(text, utf8);
  if (!found.ok()) return {};
  return std::move(found).value();
}

Result<std::vector<BibleMatch>, ScanLimit> BibleMatcher::search_checked(std::string_view text,
                                                                        Utf8 utf8) const {
  // Checked once here (or by the caller), so that no scan below checks it
  // again.
  if (utf8 == Utf8::Check && !unicode::is_valid_utf8(text)) return std::vector<BibleMatch>();
  const SearchText searched(text);
  const std::string_view s = searched.text();

  // The regions of bare references, known before any name is read: a
  // bare reference may own the number of a name after it.
  std::vector<Region> regions;
  if (context_) {
    auto found_regions = context_->regions(data_, s);
    if (!found_regions.ok()) {
      ScanLimit limit = std::move(found_regions).error();
      limit.byte = searched.map_back(limit.byte);
      return limit;
    }
    regions = *std::move(found_regions);
  }

  // Every book-name match ends the reference before it, named or bare,
  // whether it is a candidate or not and whether it gives a reference or
  // not, unless it is that reference's own number (is_own_number, which
  // never holds for a name that may give a reference). So the names that
  // end references are known before any is read, and each candidate's
  // reference is read when the name that ends it comes.
  Books::NameMatches names = data_.books.name_matches(s);
  std::vector<FoundPassage> found;
  std::vector<std::size_t> ends;            // starts of the names that end a reference
  std::optional<Books::NameMatch> pending;  // a candidate whose reference is not yet read
  const auto read_pending = [&](std::optional<std::size_t> next) {
    if (!pending) return;
    if (std::optional<FoundPassage> f =
            FoundPassage::find(data_, s, {pending->start, pending->end}, next)) {
      found.push_back(*std::move(f));
    }
    pending.reset();
  };
  // The end of the number that a name starts with, when the reference
  // before it reads that number as its own chapter or verse: the pending
  // named reference, or else the bare reference whose ':' the number
  // follows. Then the number is no part of a name ("1 John" of "Gen 1:1
  // John 3:16" or "Rom 8:1 John Stott"). None for any other name.
  const auto own_number_end = [&](const Books::NameMatch& m) -> std::optional<std::size_t> {
    const char first = s[m.start];
    // Only a pending reference reads a Roman numeral; a bare one reads digits.
    if (!unicode::is_ascii_digit(first) && !(pending && unicode::is_roman_letter(first))) {
      return std::nullopt;
    }
    const NumberPlace place =
        number_place(s, m.start, pending ? std::optional(pending->end) : std::nullopt);
    const bool named = pending && (place.after_name || place.colon || place.right_after_dot);
    const bool bare = context_ && place.colon && unicode::is_ascii_digit(first);
    if (!named && !bare) return std::nullopt;
    const std::optional<std::size_t> number_end = leading_number_end(s, m);
    if (!number_end) return std::nullopt;
    std::optional<std::size_t> named_end;  // where the pending reference ends, read to the number
    if (named) {
      const std::optional<FoundPassage> f =
          FoundPassage::find(data_, s, {pending->start, pending->end}, *number_end);
      if (f && f->end == *number_end) return number_end;
      if (f) named_end = f->end;
    }
    if (!bare) return std::nullopt;
    const std::optional<Span> match = detail::bare_reference_at(s, *place.colon);
    if (!match || match->end != m.start + 1) return std::nullopt;
    // Inside a named reference no bare one starts.
    if ((named_end && *named_end > match->start) ||
        (!found.empty() && found.back().end > match->start)) {
      return std::nullopt;
    }
    const std::optional<BookId> book = BookContext::region_book(regions, match->start);
    if (!book) return std::nullopt;
    const std::optional<FoundPassage> f =
        FoundPassage::find_bare(data_, *book, s, match->start, *number_end);
    if (f && f->end == *number_end) return number_end;
    return std::nullopt;
  };
  // Most names in prose are words ("is", "Joy"), and the scan passes over
  // them while no reference waits to be ended and no bare one can. A bare
  // reference has a ':' before the first name that can end it, so with a
  // context only the names from the first ':' after the last end are read.
  // The first ':' at or after the last end: every name from there is read.
  std::size_t colon = context_ ? s.find(':') : std::string_view::npos;
  std::size_t previous_end = 0;  // of the name match before, 0 for none (names are not empty)
  while (const std::optional<Books::NameMatch> m = names.next(pending ? 0 : colon)) {
    const bool own_number = !m->may_give_reference() && is_own_number(s, *m, previous_end);
    if (!own_number && !m->glued && (pending || context_)) {
      // A name that starts with the reference's own number is read from
      // its next word.
      if (const std::optional<std::size_t> number_end = own_number_end(*m)) {
        names.resume_at(*number_end);
        continue;
      }
    }
    previous_end = m->end;
    if (own_number) continue;
    read_pending(m->start);
    if (context_) {
      ends.push_back(m->start);
      // Each byte is looked at once: the search moves only past a colon.
      if (colon != std::string_view::npos && colon < m->start) colon = s.find(':', m->start);
    }
    if (m->may_give_reference()) pending = m;
  }
  read_pending(std::nullopt);

  if (context_) {
    std::vector<std::pair<std::size_t, std::size_t>> named;
    named.reserve(found.size());
    for (const FoundPassage& f : found) named.emplace_back(f.start, f.end);
    std::vector<FoundPassage> bare = BookContext::find_bare(data_, s, regions, named, ends);
    found.insert(found.end(), std::make_move_iterator(bare.begin()),
                 std::make_move_iterator(bare.end()));
    std::stable_sort(found.begin(), found.end(), [](const FoundPassage& a, const FoundPassage& b) {
      return a.start < b.start;
    });
  }
  // Without a context the list is already ascending: each reference ends at
  // or before the next name that ends it, and names that overlap (inside a
  // glued one) give no reference but the innermost.

  FilteredBibleMatches matches(filter_, data_);
  if (found.empty()) return std::move(matches).take();
  LineIndex lines(text);
  std::size_t removals = 0;  // map_back's place: hits come in ascending order
  for (FoundPassage& f : found) {
    const std::size_t start = searched.map_back(f.start, removals);
    const std::size_t end = searched.map_back(f.end, removals);
    matches.try_add(BibleMatch{std::move(f.passage), start, end, lines.position(start)});
  }
  return std::move(matches).take();
}

}  // namespace kavro
