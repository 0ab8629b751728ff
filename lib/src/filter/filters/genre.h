// GenreFilter: the books of one genre, named by its title or an
// abbreviation as the caller wrote it.
#pragma once

#include <set>
#include <string>
#include <string_view>

#include "data/ids.h"
#include "result.h"

namespace kavro {

struct BibleData;  // data/bible_data.h

struct GenreFilter {
  explicit GenreFilter(std::string_view genre_name) : name(genre_name) {}

  std::string name;

  // A copy of the genre's book set (possibly empty), or
  // KavroError::UnknownGenre with the name.
  Result<std::set<BookId>> get_ids(const BibleData& data) const;
};

}  // namespace kavro
