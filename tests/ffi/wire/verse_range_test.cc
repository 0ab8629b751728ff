/*
 * Checks that a verse-range list encodes as a u32 count followed by four single bytes per range,
 * in field order.
 */
#include "wire/verse_range.h"

#include <gtest/gtest.h>

#include <vector>

#include "ffi/wire/wire_bytes.h"

namespace kavro::ffi {
namespace {

using testing::encoded;
using testing::wire;

TEST(VerseRangeWire, ListsEncodeByteExact) {
  EXPECT_EQ(encoded(std::vector<VerseRange>{{3, 16, 3, 18}, {4, 1, 5, 0}}),
            wire({2, 0, 0, 0, 3, 16, 3, 18, 4, 1, 5, 0}));
  EXPECT_EQ(encoded(std::vector<VerseRange>{}), wire({0, 0, 0, 0}));
}

}  // namespace
}  // namespace kavro::ffi
