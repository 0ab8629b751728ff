// The book a book filter stands for (book.h).
#include "filter/filters/book.h"

#include "data/bible_data.h"

namespace kavro {

Result<std::set<BookId>> BookFilter::get_ids(const BibleData& data) const {
  const std::optional<BookId> id = data.books.search(name);
  if (!id) return KavroError::UnknownBook(name);
  return std::set<BookId>{*id};
}

}  // namespace kavro
