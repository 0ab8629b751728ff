/*
 * Checks match-list encoding: a u32 count, then each match as its full passage encoding followed
 * by four little-endian u32 numbers.
 */
#include "wire/match.h"

#include <gtest/gtest.h>

#include <vector>

#include "ffi/wire/wire_bytes.h"

namespace kavro::ffi {
namespace {

using testing::encoded;
using testing::wire;

TEST(MatchWire, ListsEncodeByteExact) {
  // An empty list is just the four-byte zero count.
  EXPECT_EQ(encoded(std::vector<Match>{}), wire({0, 0, 0, 0}));
  const Match m{Passage{43, "J", "J 3", {{PassageSegment::Chapters{3, {}}}}, ""}, 0x0102, 7, 2,
                0x01000000};
  // After the passage come the segment count 1, tag 1 (Chapters), chapter 3, end flag 0 and an
  // empty osis. Then 0x0102 appears as 2, 1, 0, 0 and 0x01000000 as 0, 0, 0, 1. The second match
  // repeats the same bytes.
  EXPECT_EQ(encoded(std::vector<Match>{m, m}),
            wire({2,  0, 0, 0,  //
                  43, 1, 0, 0, 0, "J", 3, 0, 0, 0, "J 3", 1, 0, 0, 0, 1, 0, 0, 0, 3, 0,
                  0,  0, 0, 0, 2, 1,   0, 0, 7, 0, 0,     0, 2, 0, 0, 0, 0, 0, 0, 1,  //
                  43, 1, 0, 0, 0, "J", 3, 0, 0, 0, "J 3", 1, 0, 0, 0, 1, 0, 0, 0, 3, 0,
                  0,  0, 0, 0, 2, 1,   0, 0, 7, 0, 0,     0, 2, 0, 0, 0, 0, 0, 0, 1}));
}

}  // namespace
}  // namespace kavro::ffi
