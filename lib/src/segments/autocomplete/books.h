// Book completions: names of books that continue the word or words typed
// before the cursor, in the caller's book style. completion.h merges them
// with the segment completions.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "data/ids.h"
#include "segments/autocomplete/completion.h"

namespace kavro {

class Books;

// Where the book name being typed starts, and the books it may be, in the
// order they are proposed.
struct TypedBookPrefix {
  std::size_t start = 0;
  std::vector<BookId> ids;

  friend bool operator==(const TypedBookPrefix&, const TypedBookPrefix&) = default;
};

// Tries the last three word starts of `before`, earliest first (so that a
// name of several words completes as a whole); the first that names at least
// one book wins. Candidates come from the search names by prefix, shortest
// name first, each book once, and a book is kept only when the typed text
// continues into what will be shown for it.
std::optional<TypedBookPrefix> typed_book_prefix(const Books& books, std::string_view before);

// The book completions of the text before the cursor; `end` of each is
// before.size(). A last word without a letter gives none.
std::vector<Completion> book_completions(const BibleData& data, std::string_view before,
                                         const FormatOptions& format);

}  // namespace kavro
