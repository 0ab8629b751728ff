// ffi::GenreInfo: one genre as the host sees it, and its wire codec: the
// title (string), then its books as a byte list of BookIds.
#pragma once

#include <string>
#include <vector>

#include "data/ids.h"
#include "wire/writer.h"

namespace kavro::ffi {

struct GenreInfo {
  std::string title;
  std::vector<BookId> books;

  friend bool operator==(const GenreInfo&, const GenreInfo&) = default;
};

void encode_to(Writer& w, const GenreInfo& genre);

}  // namespace kavro::ffi
