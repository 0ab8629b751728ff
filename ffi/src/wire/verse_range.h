// ffi::VerseRange: a verse range as the host sees it (start chapter, start
// verse, end chapter, end verse; an end verse of 0 ends a chapter whose verse
// count is unknown), and its wire codec: the four bytes in that order.
#pragma once

#include <cstdint>

#include "wire/writer.h"

namespace kavro::ffi {

struct VerseRange {
  std::uint8_t start_chapter = 0;
  std::uint8_t start_verse = 0;
  std::uint8_t end_chapter = 0;
  std::uint8_t end_verse = 0;

  friend bool operator==(const VerseRange&, const VerseRange&) = default;
};

void encode_to(Writer& w, const VerseRange& range);

}  // namespace kavro::ffi
