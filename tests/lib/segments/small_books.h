// A small book table for the passage tests: a few books with OSIS codes and
// one book (70) without a code.
#pragma once

#include "data/books.h"

namespace kavro::testing_books {

inline Books small_books() {
  auto books = Books::create({
      {1, "Genesis", "Gen", "Gen", {}, {}},
      {2, "Exodus", "Exod", "Exod", {}, {}},
      {19, "Psalms", "Ps", "Ps", {}, {}},
      {43, "John", "Jn", "John", {}, {}},
      {62, "1 John", "1Jn", "1John", {}, {}},
      {65, "Jude", "Jud", "Jude", {}, {}},
      {70, "Other", "Oth", std::nullopt, {}, {}},
  });
  return std::move(books).value();
}

}  // namespace kavro::testing_books
