/*
 * Serializes a genre as its title, then a length-prefixed byte list of book ids.
 */
#include "wire/genre_info.h"

namespace kavro::ffi {

void encode_to(Writer& w, const GenreInfo& genre) {
  w.string(genre.title);
  w.bytes(genre.books);
}

}  // namespace kavro::ffi
