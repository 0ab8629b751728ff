// BibleData: the whole reference data a matcher works with: the book table,
// the genres and the verse counts, the latter two resolved against that same
// table. Immutable once built; a copy shares the compiled book-name patterns.
#pragma once

#include <optional>
#include <string_view>

#include "data/books.h"
#include "data/chapter_verses.h"
#include "data/genres.h"
#include "data/inputs.h"
#include "result.h"
#include "segments/passage.h"

namespace kavro {

struct BibleData {
  // Builds the data from the caller's parts, taking the embedded default for
  // each part left out (defaults are resolved against the caller's books when
  // books are given). Fails only with the error of Books::create, in which
  // case the genres and verse counts are not looked at.
  static Result<BibleData> create(BibleDataInput input);

  // The first written reference in `text` (book name, then chapters and
  // verses on the rest of its line), validated against the book's verse
  // counts; none when it cannot be read.
  std::optional<Passage> parse(std::string_view text) const;

  Books books;
  Genres genres;
  BookChapterVerses chapter_verses;
};

}  // namespace kavro
