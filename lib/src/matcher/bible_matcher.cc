// The search driver (bible_matcher.h): hyphenation repair, book-name
// candidates, their acceptance (instance.h), bare references (context.h),
// offsets mapped back, lines, and the filter.
#include "matcher/bible_matcher.h"

#include <algorithm>
#include <utility>
#include <variant>

#include "matcher/line_col.h"
#include "matcher/text.h"
#include "segments/grammar/lexer.h"
#include "util/unicode.h"

namespace kavro {

namespace {

// Whether the name match, which gives no reference, is the reference's own
// number rather than the start of another name: then it does not end the
// reference before it.
//  - A name that starts with a digit and runs straight into a letter, where
//    that digit directly follows (white space between) the reference's book
//    name or one of its ':' or '.': "1 Sa" of "John 3:1 said" or "John 1
//    said" is a chapter or verse followed by a word. After ',', ';' or a dash
//    ("Rom 8:28; 1 Corinthian") the name ends the list.
//  - A name that the scan drops, or that is glued, and that is itself a
//    Roman numeral: "lv" of "Ps lv" or "Ps lvi".
bool is_own_number(std::string_view text, const std::vector<Books::NameMatch>& names,
                   std::size_t i) {
  const Books::NameMatch& m = names[i];
  if (m.candidate && !m.glued) return false;
  if (m.glued && unicode::is_ascii_digit(static_cast<unsigned char>(text[m.start]))) {
    std::size_t pos = m.start;
    while (pos > 0) {
      const unicode::Decoded d = unicode::decode_before(text, pos);
      if (!unicode::is_white_space(d.cp)) break;
      pos -= d.len;
    }
    if (pos == 0) return false;
    const char before = text[pos - 1];
    return before == ':' || before == '.' || (i > 0 && names[i - 1].end == pos);
  }
  const std::size_t name_end = text[m.end - 1] == '.' ? m.end - 1 : m.end;
  Lexer lexer(text.substr(m.start));
  const std::optional<Token> token = lexer.next();
  const NumberToken* numeral = token ? std::get_if<NumberToken>(&*token) : nullptr;
  return numeral != nullptr && numeral->is_roman && numeral->end >= name_end - m.start;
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
  // Checked once here (or by the caller), so that no scan below checks it
  // again.
  if (utf8 == Utf8::Check && !unicode::is_valid_utf8(text)) return {};
  const SearchText searched(text);
  const std::string_view s = searched.text();

  // Every book-name match ends the reference before it, named or bare,
  // whether it is a candidate or not and whether it gives a reference or
  // not, unless it is that reference's own number (is_own_number). Whether
  // a candidate gives a reference depends on where its own reference ends,
  // so the names are read from the last to the first.
  const std::vector<Books::NameMatch> names = data_.books.name_matches(s, Utf8::Trusted);
  std::vector<FoundPassage> found;
  std::vector<std::size_t> ends;  // starts of the names that end a reference
  if (context_) ends.reserve(names.size());
  std::optional<std::size_t> next;
  for (std::size_t i = names.size(); i-- > 0;) {
    const Books::NameMatch& m = names[i];
    std::optional<FoundPassage> f;
    if (m.candidate && !m.glued) f = FoundPassage::find(data_, s, {m.start, m.end}, next);
    if (!f && is_own_number(s, names, i)) continue;
    next = m.start;
    if (context_) ends.push_back(m.start);
    if (f) found.push_back(*std::move(f));
  }
  std::reverse(found.begin(), found.end());

  if (context_) {
    std::vector<std::pair<std::size_t, std::size_t>> named;
    named.reserve(found.size());
    for (const FoundPassage& f : found) named.emplace_back(f.start, f.end);
    std::reverse(ends.begin(), ends.end());
    std::vector<FoundPassage> bare = context_->find_bare(data_, s, named, ends);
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
