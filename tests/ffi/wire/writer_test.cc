/*
 * Tests the Writer and the encode-to-buffer export path. A Writer built without a buffer only
 * counts bytes, and one built over a buffer writes them. Encoded results must be exact-size
 * buffers aligned to 1. A result too large to encode yields an empty buffer and sets the last
 * error message.
 */
#include "wire/writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "ffi/wire/wire_bytes.h"
#include "kavro.h"

namespace kavro::ffi {
namespace {

using testing::Bytes;
using testing::encoded;
using testing::wire;

TEST(Writer, PrimitivesAreLittleEndianAndUnaligned) {
  // The same writes run twice: first on a counting Writer to size the buffer, then on a Writer
  // over that buffer. The two sizes must agree.
  const auto write = [](Writer& w) {
    w.u8(7);
    w.u32(0x04030201);
    w.i32(-2);
    w.string("ab");
    w.bytes(std::vector<std::uint8_t>{9});
  };
  Writer counter;
  write(counter);
  Bytes out(counter.size());
  Writer w(out);
  write(w);
  EXPECT_EQ(w.size(), out.size());
  // 0x04030201 is written low byte first as 1, 2, 3, 4, and -2 in two's complement as FE FF FF FF.
  // Strings and byte vectors both take a u32 length prefix, and nothing is padded.
  EXPECT_EQ(out, wire({7, 1, 2, 3, 4, 0xFE, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0, "ab", 1, 0, 0, 0, 9}));
}

TEST(Writer, InlineResultsEncodeByteExact) {
  EXPECT_EQ(encoded(std::optional<std::uint8_t>(19)), wire({1, 19}));
  EXPECT_EQ(encoded(std::optional<std::uint8_t>()), wire({0}));
  EXPECT_EQ(encoded(std::optional<std::string>("ab")), wire({1, 2, 0, 0, 0, "ab"}));
  // A present empty string is flag 1 plus a zero length, which is distinct from the absent form,
  // the single byte 0.
  EXPECT_EQ(encoded(std::optional<std::string>("")), wire({1, 0, 0, 0, 0}));
  EXPECT_EQ(encoded(std::optional<std::string>()), wire({0}));
  EXPECT_EQ(encoded(std::vector<std::string>{}), wire({0, 0, 0, 0}));
}

// Lengths go on the wire as u32, so 2^32-1 still fits, while 2^32 marks the writer as too large.
TEST(Writer, LengthsBeyond32BitsAreFlagged) {
  Writer counter;
  counter.count(std::numeric_limits<std::uint32_t>::max());
  EXPECT_FALSE(counter.too_large());
  counter.count(std::size_t{1} << 32);
  EXPECT_TRUE(counter.too_large());
}

TEST(Writer, TooLargeResultSetsTheLastError) {
  // Clears any earlier error so that the message checked below can only come from this call.
  boltffi_clear_last_error();
  // nullopt stands for a result that could not be encoded. The buffer comes back null with zero
  // length and capacity, and alignment stays 1.
  const FfiBuf buf = into_result_buf(std::nullopt);
  EXPECT_EQ(buf.ptr, nullptr);
  EXPECT_EQ(buf.len, 0u);
  EXPECT_EQ(buf.cap, 0u);
  EXPECT_EQ(buf.align, 1u);
  FfiString msg{};
  ASSERT_EQ(boltffi_last_error_message(&msg), 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(msg.ptr), msg.len),
            "result too large to encode");
  // The message string is freed through the library's own free call.
  boltffi_free_string(msg);
}

}  // namespace
}  // namespace kavro::ffi
