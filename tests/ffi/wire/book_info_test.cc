/*
 * Checks a `BookInfo` list's wire bytes exactly: a four-byte count, then per book a one-byte id,
 * three length-prefixed strings and a one-byte last field. The second book shows an empty string
 * encodes as a bare zero length.
 */
#include "wire/book_info.h"

#include <gtest/gtest.h>

#include <vector>

#include "ffi/wire/wire_bytes.h"

namespace kavro::ffi {
namespace {

using testing::encoded;
using testing::wire;

TEST(BookInfoWire, ListsEncodeByteExact) {
  const std::vector<BookInfo> books = {{1, "Genesis", "Gen", "Gen", 50}, {200, "X", "", "", 0}};
  EXPECT_EQ(encoded(books),
            wire({2,   0, 0, 0,                                                          //
                  1,   7, 0, 0, 0, "Genesis", 3, 0, 0, 0, "Gen", 3, 0, 0, 0, "Gen", 50,  //
                  200, 1, 0, 0, 0, "X",       0, 0, 0, 0, 0,     0, 0, 0, 0}));
}

}  // namespace
}  // namespace kavro::ffi
