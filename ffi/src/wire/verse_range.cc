/*
 * Serializes a library verse range as four bare bytes with no length prefix.
 */
#include "wire/verse_range.h"

namespace kavro::ffi {

void encode_to(Writer& w, const VerseRange& range) {
  w.u8(range.start_chapter);
  w.u8(range.start_verse);
  w.u8(range.end_chapter);
  w.u8(range.end_verse);
}

}  // namespace kavro::ffi
