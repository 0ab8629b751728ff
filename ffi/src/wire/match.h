// ffi::Match: one search hit as the host sees it, and its wire codec: the
// passage record, then start, end, line and column as 32-bit numbers in the
// offset unit the host asked for.
#pragma once

#include <cstdint>

#include "wire/passage.h"
#include "wire/writer.h"

namespace kavro::ffi {

struct Match {
  Passage passage;
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  std::uint32_t line = 0;
  std::uint32_t column = 0;

  friend bool operator==(const Match&, const Match&) = default;
};

void encode_to(Writer& w, const Match& match);

}  // namespace kavro::ffi
