// The filters that stand for a set of books (a book, a genre, a testament)
// and the direction in which one is applied. BibleFilter (bible_filter.h)
// pushes them; each one's get_ids lives beside it in filters/.
#pragma once

#include <cstdint>
#include <set>
#include <variant>

#include "data/ids.h"
#include "filter/filters/book.h"
#include "filter/filters/genre.h"
#include "filter/filters/testament.h"
#include "result.h"

namespace kavro {

// A filter that stands for a set of books.
using IsFilter = std::variant<BookFilter, GenreFilter, TestamentFilter>;

// The ids the filter stands for, or the error of an unknown name.
Result<std::set<BookId>> get_ids(const IsFilter& filter, const BibleData& data);

// One filter with its direction.
struct FilterMode {
  enum class Direction : std::uint8_t { Include = 0, Exclude = 1 };

  static FilterMode include(IsFilter filter) { return {Direction::Include, std::move(filter)}; }
  static FilterMode exclude(IsFilter filter) { return {Direction::Exclude, std::move(filter)}; }

  Direction direction;
  IsFilter filter;
};

}  // namespace kavro
