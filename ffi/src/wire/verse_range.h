// ffi::VerseRange: a verse range as the host sees it (start chapter, start
// verse, end chapter, end verse; an end verse of 0 ends a chapter whose verse
// count is unknown), and its wire codec: the four bytes in that order.
#pragma once

#include <cstdint>

#include "segments/coverage.h"
#include "wire/writer.h"

namespace kavro::ffi {

// The host sees the library's own verse range unchanged.
using VerseRange = kavro::VerseRange;

void encode_to(Writer& w, const VerseRange& range);

}  // namespace kavro::ffi
