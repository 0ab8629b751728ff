// The books a genre filter stands for (genre.h).
#include "filter/filters/genre.h"

#include "data/bible_data.h"

namespace kavro {

Result<std::set<BookId>> GenreFilter::get_ids(const BibleData& data) const {
  const std::set<BookId>* ids = data.genres.genre_ids(name);
  if (!ids) return KavroError::UnknownGenre(name);
  return *ids;
}

}  // namespace kavro
