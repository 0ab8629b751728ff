/*
 * Checks the byte-exact encoding of a completion list. It is a u32 count, then for each entry the
 * length-prefixed text, a four-byte kind tag, two u32 numbers and the length-prefixed insert text,
 * all little-endian.
 */
#include "wire/completion.h"

#include <gtest/gtest.h>

#include <vector>

#include "ffi/wire/wire_bytes.h"

namespace kavro::ffi {
namespace {

using testing::encoded;
using testing::wire;

TEST(CompletionWire, ListsEncodeByteExact) {
  const std::vector<Completion> list = {
      {"John", CompletionKind::Book, 0, 2, "John "},
      {"3", CompletionKind::Chapter, 5, 5, "3"},
      {"16", CompletionKind::Verse, 0x010203, 300, ""},
  };
  // 0x010203 comes out low byte first as 3, 2, 1, 0, and 300 comes out as 44, 1, 0, 0 because 300
  // = 256 + 44. The kinds Book, Chapter and Verse show as tags 0, 1 and 2, and the empty insert
  // text is a zero length with no bytes after it.
  EXPECT_EQ(encoded(list), wire({3, 0, 0, 0,                                                //
                                 4, 0, 0, 0, "John",  0, 0, 0, 0, 0, 0, 0, 0, 2,  0, 0, 0,  //
                                 5, 0, 0, 0, "John ",                                       //
                                 1, 0, 0, 0, "3",     1, 0, 0, 0, 5, 0, 0, 0, 5,  0, 0, 0,  //
                                 1, 0, 0, 0, "3",                                           //
                                 2, 0, 0, 0, "16",    2, 0, 0, 0, 3, 2, 1, 0, 44, 1, 0, 0,  //
                                 0, 0, 0, 0}));
}

}  // namespace
}  // namespace kavro::ffi
