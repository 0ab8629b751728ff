// BookFilter: one book, named by any of its search names as the caller wrote
// it.
#pragma once

#include <set>
#include <string>
#include <string_view>

#include "data/ids.h"
#include "result.h"

namespace kavro {

struct BibleData;  // data/bible_data.h

struct BookFilter {
  explicit BookFilter(std::string_view book_name) : name(book_name) {}

  std::string name;

  // The one book the name finds, or KavroError::UnknownBook with the name.
  Result<std::set<BookId>> get_ids(const BibleData& data) const;
};

}  // namespace kavro
