// Kavro: the class a host holds. One reference data set with its matcher and
// a default way of writing passages; every operation the host can ask of the
// library on that data is a method here. The methods turn library values into
// the host's records (a header per record in wire/, such as wire/match.h) and
// byte offsets into the host's unit (offsets.h).
//
// Texts given to the methods are valid UTF-8: the exported functions check
// every string argument before they call, so the methods do not check again.
//
// A Kavro never changes after it is built: every method is const and keeps
// no state between calls, so any number of threads may call one object at
// the same time. Methods that vary something (the book style of a parse, the
// data of a query filter) work on copies.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/ids.h"
#include "lib/kavro_format.h"
#include "lib/kavro_query.h"
#include "lib/offsets.h"
#include "matcher/bible_matcher.h"
#include "result.h"
#include "segments/formatter.h"
#include "segments/passage.h"
#include "wire/book_info.h"
#include "wire/completion.h"
#include "wire/error_record.h"
#include "wire/genre_info.h"
#include "wire/match.h"
#include "wire/passage.h"
#include "wire/verse_range.h"

namespace kavro {
class BibleFilter;
}

namespace kavro::ffi {

class Kavro {
 public:
  // The embedded default data, a matcher that restricts nothing, no context
  // and the default format.
  static Kavro create();
  // Reference data read from JSON (parts left out are the defaults); a JSON
  // or data failure is a Config error with its message.
  static Result<Kavro, KavroError> with_config(std::string_view config_json);

  Kavro(BibleMatcher matcher, FormatOptions format)
      : matcher_(std::move(matcher)), format_(std::move(format)) {}

  // The OSIS reading of the whole text if it has one, else the first written
  // reference; the record's text in `book_style`.
  std::optional<Passage> parse(std::string_view reference, BookStyle book_style) const;

  // The matches, or where a heading scan reached a limit, the message the
  // host reads as the last error (never part of the matches).
  using Matches = Result<std::vector<Match>, std::string>;
  Matches search(std::string_view text, OffsetUnit unit) const;
  // A search through a filter built from the query; the first query entry
  // that names nothing or cannot be read is a Query error.
  Result<Matches, KavroError> search_with(std::string_view text, OffsetUnit unit,
                                          const KavroQuery& query) const;
  // Why the query can match nothing, when that is one of the known cases.
  Result<std::optional<std::string>, KavroError> contradiction(const KavroQuery& query) const;

  // A cursor that cannot be placed (inside a character, past the end) gives
  // no completions; a limit of 0 is no limit.
  std::vector<Completion> complete(std::string_view text, std::uint32_t cursor, OffsetUnit unit,
                                   BookStyle book_style, std::uint32_t limit) const;
  std::vector<Completion> complete_with(std::string_view text, std::uint32_t cursor,
                                        OffsetUnit unit, const KavroFormat& format,
                                        std::uint32_t limit) const;

  // Passage operations read only a passage's book and segments and use the
  // verse table of the first passage's book.
  std::optional<std::string> format_passage(const Passage& passage,
                                            const KavroFormat& format) const;
  std::vector<VerseRange> verse_ranges(const Passage& passage) const;
  std::vector<Point> verses(const Passage& passage) const;
  bool contains(const Passage& outer, const Passage& inner) const;
  bool overlaps(const Passage& a, const Passage& b) const;

  std::vector<BookInfo> books() const;
  std::vector<GenreInfo> genres() const;
  std::optional<BookId> find_book(std::string_view name) const;
  std::optional<GenreInfo> find_genre(std::string_view name) const;

  const BibleMatcher& matcher() const { return matcher_; }
  const FormatOptions& format() const { return format_; }

 private:
  const BibleData& data() const { return matcher_.data(); }
  const ChapterVerses* verse_table(BookId book) const;

  // The host record of a passage written with `format`; none when the book
  // has no name or no string in the format's book style.
  std::optional<Passage> passage(const kavro::Passage& passage, const FormatOptions& format) const;
  std::vector<Match> matches(const std::vector<BibleMatch>& hits, std::string_view text,
                             OffsetUnit unit) const;
  Matches matches(const Result<std::vector<BibleMatch>, ScanLimit>& hits, std::string_view text,
                  OffsetUnit unit) const;
  Result<BibleFilter, KavroError> filter(const KavroQuery& query) const;
  std::vector<Completion> completions(std::string_view text, std::uint32_t cursor, OffsetUnit unit,
                                      FormatOptions format, std::uint32_t limit) const;

  BibleMatcher matcher_;
  FormatOptions format_;
};

}  // namespace kavro::ffi
