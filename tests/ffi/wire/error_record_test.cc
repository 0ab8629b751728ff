/*
 * Checks that an error record encodes as a u32 variant tag (Config 0, Query 1) followed by its
 * message as a u32 length and the text.
 */
#include "wire/error_record.h"

#include <gtest/gtest.h>

#include "ffi/wire/wire_bytes.h"

namespace kavro::ffi {
namespace {

using testing::Bytes;
using testing::encoded;
using testing::wire;

TEST(ErrorRecordWire, EncodesByteExact) {
  const struct {
    KavroError error;
    Bytes want;
  } kRows[] = {
      {KavroError::Query("x"), wire({1, 0, 0, 0, 1, 0, 0, 0, "x"})},
      {KavroError::Config("bad"), wire({0, 0, 0, 0, 3, 0, 0, 0, "bad"})},
      {KavroError::Config(""), wire({0, 0, 0, 0, 0, 0, 0, 0})},
  };
  // The empty Config message shows that an empty string is its zero length alone.
  for (const auto& r : kRows) EXPECT_EQ(encoded(r.error), r.want) << r.error.message;
}

}  // namespace
}  // namespace kavro::ffi
