// ffi::BookInfo: one book of the data as the host sees it, and its wire
// codec: id (byte), name, abbreviation, osis (strings, empty when the book
// lacks one) and the number of chapters (byte).
#pragma once

#include <cstdint>
#include <string>

#include "data/ids.h"
#include "wire/writer.h"

namespace kavro::ffi {

struct BookInfo {
  BookId id = 0;
  std::string name;
  std::string abbreviation;
  std::string osis;
  std::uint8_t chapters = 0;

  friend bool operator==(const BookInfo&, const BookInfo&) = default;
};

void encode_to(Writer& w, const BookInfo& book);

}  // namespace kavro::ffi
