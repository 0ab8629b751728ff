// Kavro's operations: building, reading and searching, completion, passage
// arithmetic and the book and genre listings, each turning library values
// into host records.
#include "lib/kavro.h"

#include <algorithm>
#include <utility>

#include "data/bible_data.h"
#include "data/data_json.h"
#include "filter/bible_filter.h"
#include "segments/osis.h"

namespace kavro::ffi {

// Uses the default matcher and default format options, with no configuration to fail on.
Kavro Kavro::create() { return Kavro(BibleMatcher::defaults(), FormatOptions::defaults()); }

// Configuration goes through two stages, JSON reading and then BibleData creation. Both failures
// become KavroError::Config carrying the library's text, so only the message tells the stages
// apart.
Result<Kavro, KavroError> Kavro::with_config(std::string_view config_json) {
  auto input = bible_data_input_from_json(config_json);
  if (!input.ok()) return KavroError::Config(input.error().text());
  auto data = BibleData::create(std::move(*input));
  if (!data.ok()) return KavroError::Config(data.error().message());
  return Kavro(BibleFilter::create(std::move(*data)).create_matcher(), FormatOptions::defaults());
}

// Can be null for a book with no chapter table; callers pass the pointer on unchanged.
const ChapterVerses* Kavro::verse_table(BookId book) const {
  return data().chapter_verses.get_chapter_verses(book);
}

std::optional<Passage> Kavro::passage(const kavro::Passage& passage,
                                      const FormatOptions& format) const {
  // A book with no name, or a passage the format cannot render, gives no record at all.
  const std::string* name = data().books.get_name(passage.book);
  if (name == nullptr) return std::nullopt;
  auto text = format.passage(passage, data().books, verse_table(passage.book));
  if (!text) return std::nullopt;
  Passage record;
  record.book = passage.book;
  record.name = *name;
  record.text = std::move(*text);
  record.segments.reserve(passage.segments.size());
  for (const Segment& segment : passage.segments) {
    record.segments.push_back(PassageSegment::from(segment));
  }
  // A passage with no OSIS form still yields a record, with an empty osis string.
  record.osis = passage.to_osis(data().books).value_or(std::string());
  return record;
}

std::optional<Passage> Kavro::parse(std::string_view reference, BookStyle book_style) const {
  std::optional<kavro::Passage> found;
  // OSIS is tried first, and the free-text parser runs only when OSIS parsing fails, so a
  // reference valid in both forms is read as OSIS.
  if (auto osis = parse_osis(data().books, reference); osis.ok()) {
    found = std::move(*osis);
  } else {
    found = data().parse(reference);
  }
  if (!found) return std::nullopt;
  // The options are copied only when the style differs from this Kavro's.
  if (book_style == format_.book) return passage(*found, format_);
  FormatOptions format = format_;
  format.book = book_style;
  return passage(*found, format);
}

std::vector<Match> Kavro::matches(const std::vector<BibleMatch>& hits, std::string_view text,
                                  OffsetUnit unit) const {
  Offsets offsets(text, unit);
  std::vector<Match> out;
  out.reserve(hits.size());
  for (const BibleMatch& hit : hits) {
    // Hits that cannot become a record are skipped, so the result can hold fewer matches than
    // hits.
    auto record = passage(hit.passage, format_);
    if (!record) continue;
    // Column before start and end: the converter walks forward only.
    const std::uint32_t column = offsets.column(hit.start);
    const std::uint32_t start = offsets.of_byte(hit.start);
    const std::uint32_t end = offsets.of_byte(hit.end);
    out.push_back(
        Match{std::move(*record), start, end, static_cast<std::uint32_t>(hit.line), column});
  }
  return out;
}

Kavro::Matches Kavro::matches(const Result<std::vector<BibleMatch>, ScanLimit>& hits,
                              std::string_view text, OffsetUnit unit) const {
  // A scan that hits its limit yields a Failure holding the limit message instead of partial
  // matches.
  if (!hits.ok()) return Failure{heading_limit_message(hits.error())};
  return matches(*hits, text, unit);
}

Kavro::Matches Kavro::search(std::string_view text, OffsetUnit unit) const {
  // Utf8::Trusted is passed, so the text is expected to be valid UTF-8 already.
  return matches(matcher_.search_checked(text, Utf8::Trusted), text, unit);
}

Result<BibleFilter, KavroError> Kavro::filter(const KavroQuery& query) const {
  // A fresh filter is built from the data on every call, so queries never affect one another.
  BibleFilter filter = BibleFilter::create(data());
  const auto failed = [](const kavro::KavroError& error) {
    return KavroError::Query(error.message());
  };
  const auto testament = [](Testament t) {
    // The testament is converted through its byte value, which assumes both enumerations number
    // their values alike.
    return TestamentFilter{static_cast<kavro::Testament>(static_cast<std::uint8_t>(t))};
  };
  // The order is fixed: it decides which failure a query with several bad
  // entries reports.
  for (Testament t : query.testaments) {
    if (auto error = filter.push(FilterMode::include(testament(t)))) return failed(*error);
  }
  for (const std::string& genre : query.genres) {
    if (auto error = filter.push(FilterMode::include(GenreFilter(genre)))) return failed(*error);
  }
  for (const std::string& book : query.books) {
    if (auto error = filter.push(FilterMode::include(BookFilter(book)))) return failed(*error);
  }
  for (Testament t : query.exclude_testaments) {
    if (auto error = filter.push(FilterMode::exclude(testament(t)))) return failed(*error);
  }
  // Each excluded genre or book list is added in one call; its first error stops the build like
  // any other.
  if (auto error = filter.exclude_many<GenreFilter>(query.exclude_genres)) return failed(*error);
  if (auto error = filter.exclude_many<BookFilter>(query.exclude_books)) return failed(*error);
  using Add = std::optional<kavro::KavroError> (BibleFilter::*)(std::string_view);
  // Passage lists are added in this order: inside, any overlap, explicit overlap, exact overlap,
  // then exclude overlap.
  const std::pair<const std::vector<std::string>*, Add> passage_lists[] = {
      {&query.inside_passages, &BibleFilter::filter_inside},
      {&query.any_overlap_passages, &BibleFilter::filter_any_overlap},
      {&query.explicit_overlap_passages, &BibleFilter::filter_explicit_overlap},
      {&query.exact_overlap_passages, &BibleFilter::filter_exact_overlap},
      {&query.exclude_overlap_passages, &BibleFilter::filter_exclude_overlap},
  };
  for (const auto& [list, add] : passage_lists) {
    for (const std::string& text : *list) {
      if (auto error = (filter.*add)(text)) return failed(*error);
    }
  }
  return filter;
}

Result<Kavro::Matches, KavroError> Kavro::search_with(std::string_view text, OffsetUnit unit,
                                                      const KavroQuery& query) const {
  // A query error is returned as the outer KavroError, while a scan limit comes back inside
  // Matches as a Failure.
  auto built = filter(query);
  if (!built.ok()) return std::move(built).error();
  BibleMatcher matcher = std::move(*built).create_matcher();
  // The new matcher inherits this Kavro's context when one is set, so filtered searches see the
  // same context as plain ones.
  if (const auto& context = matcher_.context()) {
    matcher = std::move(matcher).with_context(*context);
  }
  return matches(matcher.search_checked(text, Utf8::Trusted), text, unit);
}

Result<std::optional<std::string>, KavroError> Kavro::contradiction(const KavroQuery& query) const {
  auto built = filter(query);
  if (!built.ok()) return std::move(built).error();
  // Only a failure to build the filter becomes a KavroError; the filter's own contradiction result
  // is passed through as is.
  return built->contradiction();
}

std::vector<Completion> Kavro::completions(std::string_view text, std::uint32_t cursor,
                                           OffsetUnit unit, FormatOptions format,
                                           std::uint32_t limit) const {
  const auto position = byte_of_cursor(text, cursor, unit);
  // A cursor that cannot be mapped to a byte position gives an empty list rather than an error.
  if (!position) return {};
  CompleteOptions options;
  // A limit of 0 leaves the library's default limit in place.
  if (limit != 0) options.limit = limit;
  options.format = std::move(format);
  std::vector<kavro::Completion> found = matcher_.complete(text, *position, options);
  // Every proposal's start comes before its end: converted one by one they
  // would send the converter back to the start of the text each time.
  std::vector<std::size_t> bytes;
  // Starts and ends are interleaved, so proposal i reads units 2i and 2i+1. For example, proposals
  // spanning bytes 3 to 7 and 10 to 12 give the list 3, 7, 10, 12.
  bytes.reserve(2 * found.size());
  for (const kavro::Completion& c : found) {
    bytes.push_back(c.start);
    bytes.push_back(c.end);
  }
  const std::vector<std::uint32_t> units = Offsets(text, unit).of_bytes(bytes);
  std::vector<Completion> out;
  out.reserve(found.size());
  for (std::size_t i = 0; i < found.size(); ++i) {
    // The kind is cast by number, which assumes both completion enumerations share their values.
    out.push_back(Completion{std::move(found[i].label), static_cast<CompletionKind>(found[i].kind),
                             units[2 * i], units[2 * i + 1], std::move(found[i].insert_text)});
  }
  return out;
}

std::vector<Completion> Kavro::complete(std::string_view text, std::uint32_t cursor,
                                        OffsetUnit unit, BookStyle book_style,
                                        std::uint32_t limit) const {
  // Only the book style is overridden; every other option keeps this Kavro's setting, while
  // complete_with takes all options from the given format.
  FormatOptions format = format_;
  format.book = book_style;
  return completions(text, cursor, unit, std::move(format), limit);
}

std::vector<Completion> Kavro::complete_with(std::string_view text, std::uint32_t cursor,
                                             OffsetUnit unit, const KavroFormat& format,
                                             std::uint32_t limit) const {
  return completions(text, cursor, unit, format.options(), limit);
}

std::optional<std::string> Kavro::format_passage(const Passage& passage,
                                                 const KavroFormat& format) const {
  // The host record is turned back into a library passage; its name, text and osis play no part in
  // formatting.
  const kavro::Passage p = passage.to_passage();
  return format.options().passage(p, data().books, verse_table(p.book));
}

std::vector<VerseRange> Kavro::verse_ranges(const Passage& passage) const {
  const kavro::Passage p = passage.to_passage();
  return p.ranges(verse_table(p.book));
}

std::vector<Point> Kavro::verses(const Passage& passage) const {
  const kavro::Passage p = passage.to_passage();
  return p.verses(verse_table(p.book));
}

bool Kavro::contains(const Passage& outer, const Passage& inner) const {
  const kavro::Passage o = outer.to_passage();
  // The outer passage's book supplies the verse table used for both passages.
  return o.contains_passage(inner.to_passage(), verse_table(o.book));
}

bool Kavro::overlaps(const Passage& a, const Passage& b) const {
  const kavro::Passage pa = a.to_passage();
  // The verse table comes from the first passage's book.
  return pa.overlaps_passage(b.to_passage(), verse_table(pa.book));
}

namespace {

// A missing abbreviation or OSIS name becomes an empty string.
std::string or_empty(const std::string* text) { return text ? *text : std::string(); }

GenreInfo genre_info(const Genre& genre) {
  return GenreInfo{genre.title, std::vector<BookId>(genre.books.begin(), genre.books.end())};
}

}  // namespace

std::vector<BookInfo> Kavro::books() const {
  std::vector<BookInfo> out;
  // Books come out in the iteration order of name_by_id, and a book with no verse table reports 0
  // chapters.
  out.reserve(data().books.name_by_id.size());
  for (const auto& [id, name] : data().books.name_by_id) {
    const ChapterVerses* table = verse_table(id);
    // A table of more than 255 chapters cannot be said in one byte: it
    // reports 255.
    const auto chapters =
        static_cast<std::uint8_t>(table ? std::min<std::size_t>(table->size(), 255) : 0);
    out.push_back(BookInfo{id, name, or_empty(data().books.get_abbrev(id)),
                           or_empty(data().books.get_osis(id)), chapters});
  }
  return out;
}

std::vector<GenreInfo> Kavro::genres() const {
  std::vector<GenreInfo> out;
  out.reserve(data().genres.genres.size());
  // Genres follow the map's order, and their keys are not part of the output.
  for (const auto& [key, genre] : data().genres.genres) out.push_back(genre_info(genre));
  return out;
}

std::optional<BookId> Kavro::find_book(std::string_view name) const {
  return data().books.search(name);
}

std::optional<GenreInfo> Kavro::find_genre(std::string_view name) const {
  const Genre* genre = data().genres.get(name);
  // An unknown genre name gives nothing, with no error stored.
  if (genre == nullptr) return std::nullopt;
  return genre_info(*genre);
}

}  // namespace kavro::ffi
