/*
 * Checks genre encoding: a length-prefixed title, then a u32 count and one byte per book id. A
 * list adds a leading u32 count, and an optional adds a one-byte flag, 1 when present and 0 when
 * absent.
 */
#include "wire/genre_info.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "ffi/wire/wire_bytes.h"

namespace kavro::ffi {
namespace {

using testing::encoded;
using testing::wire;

TEST(GenreInfoWire, ListsAndOptionsEncodeByteExact) {
  const GenreInfo law{"Law", {1, 2, 3, 4, 5}};
  EXPECT_EQ(encoded(std::vector<GenreInfo>{law, {"", {}}}),
            wire({2, 0, 0, 0, 3, 0, 0, 0, "Law", 5, 0, 0, 0, 1, 2, 3, 4, 5,  //
                  0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(encoded(std::optional<GenreInfo>(law)),
            wire({1, 3, 0, 0, 0, "Law", 5, 0, 0, 0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(encoded(std::optional<GenreInfo>()), wire({0}));
}

}  // namespace
}  // namespace kavro::ffi
