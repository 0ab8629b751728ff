/*
 * Serializes a search hit: the nested passage record first, then its four positions.
 */
#include "wire/match.h"

namespace kavro::ffi {

void encode_to(Writer& w, const Match& match) {
  encode_to(w, match.passage);
  w.u32(match.start);
  w.u32(match.end);
  w.u32(match.line);
  w.u32(match.column);
}

}  // namespace kavro::ffi
