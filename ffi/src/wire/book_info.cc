/*
 * Serializes one book for the host; this field order fixes its wire layout.
 */
#include "wire/book_info.h"

namespace kavro::ffi {

void encode_to(Writer& w, const BookInfo& book) {
  w.u8(book.id);
  w.string(book.name);
  w.string(book.abbreviation);
  w.string(book.osis);
  w.u8(book.chapters);
}

}  // namespace kavro::ffi
