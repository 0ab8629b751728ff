// The runtime's exported functions, called as a host calls them.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ffi/last_error.h"
#include "ffi/wire/wire_bytes.h"
#include "kavro.h"
#include "pending.h"

namespace kavro::ffi {
namespace {

using testing::Bytes;
using testing::take_message;
using testing::wire;

// Copies the `len` bytes at `ptr`, so a buffer can be compared with a `wire(...)` expectation.
Bytes contents(const FfiBuf& b) { return Bytes(b.ptr, b.ptr + b.len); }
// The empty buffer that refused or empty input yields: null pointer, zero length and capacity, and
// alignment 1; any other field value fails the check.
bool is_empty_buf(const FfiBuf& b) {
  return b.ptr == nullptr && b.len == 0 && b.cap == 0 && b.align == 1;
}

// A null source or a zero length both give the empty buffer. Otherwise the bytes are copied into a
// new allocation whose capacity equals the length, and it must be released with
// `boltffi_free_buf`.
TEST(Runtime, BufFromBytes) {
  const std::uint8_t five[5] = {1, 2, 3, 4, 5};
  EXPECT_TRUE(is_empty_buf(boltffi_buf_from_bytes(nullptr, 5)));
  EXPECT_TRUE(is_empty_buf(boltffi_buf_from_bytes(five, 0)));
  const FfiBuf b = boltffi_buf_from_bytes(five, 5);
  EXPECT_NE(b.ptr, five);
  EXPECT_EQ(contents(b), wire({1, 2, 3, 4, 5}));
  EXPECT_EQ(b.cap, 5u);
  EXPECT_EQ(b.align, 1u);
  boltffi_free_buf(b);
}

// Length zero gives the empty buffer; length 3 gives three zero bytes with capacity 3.
TEST(Runtime, BufWithLen) {
  EXPECT_TRUE(is_empty_buf(boltffi_buf_with_len(0)));
  const FfiBuf b = boltffi_buf_with_len(3);
  EXPECT_EQ(contents(b), wire({0, 0, 0}));
  EXPECT_EQ(b.cap, 3u);
  EXPECT_EQ(b.align, 1u);
  boltffi_free_buf(b);
}

// Clearing first makes sure each message comes from the call just made. A length no allocator can
// serve gives the empty buffer and leaves "out of memory" in the slot; 2^63 + 1 bytes from a
// one-byte source is refused the same way.
TEST(Runtime, UnallocatableLengthsAreRefused) {
  boltffi_clear_last_error();
  EXPECT_TRUE(is_empty_buf(boltffi_buf_with_len(SIZE_MAX)));
  EXPECT_EQ(take_message(), "out of memory");
  const std::uint8_t one = 1;
  EXPECT_TRUE(is_empty_buf(boltffi_buf_from_bytes(&one, (std::size_t{1} << 63) + 1)));
  EXPECT_EQ(take_message(), "out of memory");
}

// The buffer must hold exactly one string: a four-byte little-endian length, then exactly that
// many bytes of valid UTF-8. A prefix of 2 or 4 with three bytes following fails, as do fewer than
// four bytes and a prefix of 0xFFFFFFFF.
TEST(Runtime, BufIntoString) {
  const struct {
    Bytes bytes;
    bool ok;
    std::string text;
  } kRows[] = {
      {wire({3, 0, 0, 0, "abc"}), true, "abc"},
      {wire({2, 0, 0, 0, "abc"}), false, ""},  // not exactly one string
      {wire({4, 0, 0, 0, "abc"}), false, ""},
      {wire({0, 0, 0, 0}), true, ""},
      {wire({0, 0, 0}), false, ""},
      {wire({}), false, ""},
      {wire({0xFF, 0xFF, 0xFF, 0xFF, "abc"}), false, ""},
      {wire({2, 0, 0, 0, 0xC3, 0xA9}), true, "\xC3\xA9"},
      {wire({1, 0, 0, 0, 0xC3}), false, ""},              // invalid UTF-8
      {wire({3, 0, 0, 0, 0xED, 0xA0, 0x80}), false, ""},  // a surrogate
  };
  for (const auto& r : kRows) {
    // The bytes go through `boltffi_buf_from_bytes` so the conversion consumes an allocation made
    // by the runtime itself.
    const FfiBuf b = boltffi_buf_from_bytes(r.bytes.data(), r.bytes.size());
    const FfiString s = boltffi_buf_into_string(b);
    if (r.ok) {
      ASSERT_NE(s.ptr, nullptr) << ::testing::PrintToString(r.bytes);
      EXPECT_EQ(s.ptr, b.ptr);  // the buffer's allocation is reused
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.ptr), s.len), r.text);
      // Because the allocation is reused, the capacity counts the four prefix bytes too: "abc"
      // gives length 3 and capacity 7.
      EXPECT_EQ(s.cap, r.bytes.size());
    } else {
      EXPECT_EQ(s.ptr, nullptr) << ::testing::PrintToString(r.bytes);
      EXPECT_EQ(s.len, 0u);
      EXPECT_EQ(s.cap, 0u);
    }
    boltffi_free_string(s);  // the failure value frees nothing
  }
}

// A null pointer with a nonzero length fails instead of being read.
TEST(Runtime, BufIntoStringOfANullBufferFails) {
  const FfiString s = boltffi_buf_into_string(FfiBuf{nullptr, 8, 8, 1});
  EXPECT_EQ(s.ptr, nullptr);
}

TEST(Runtime, FreeBufIgnoresWhatItDoesNotOwn) {
  std::uint8_t local[4] = {};
  // None of these reach the deallocator: a null pointer, the placeholder pointer 1 with zero
  // capacity, an alignment of 0 or 3 (not a power of two), and a capacity of 2^63.
  const FfiBuf kIgnored[] = {
      {nullptr, 0, 0, 1},
      {reinterpret_cast<std::uint8_t*>(1), 0, 0, 1},  // the empty verse list's placeholder
      {local, 4, 4, 0},
      {local, 4, 4, 3},
      {local, 4, (std::size_t{1} << 63), 1},  // above 2^63 - align
  };
  for (const FfiBuf& b : kIgnored) boltffi_free_buf(b);  // freeing `local` would crash
  // Strings are ignored under the same rules: a null pointer with nonzero length, a zero capacity,
  // or the placeholder pointer.
  boltffi_free_string(FfiString{nullptr, 3, 3});
  boltffi_free_string(FfiString{local, 4, 0});
  boltffi_free_string(FfiString{reinterpret_cast<std::uint8_t*>(1), 0, 0});
}

TEST(Runtime, CallbackError) {
  const auto callback = [](const std::uint8_t* message, std::size_t len) {
    const FfiBuf b = boltffi_callback_error(message, len);
    EXPECT_EQ(b.cap, b.len);
    EXPECT_EQ(b.align, 1u);
    Bytes out = contents(b);
    boltffi_free_buf(b);
    return out;
  };
  // The error buffer is the 16-byte tag, a byte 1, the text length as four little-endian bytes,
  // then the text. So 16 + 1 + 4 + 23 = 44 bytes for the default message and 23 bytes for "ok".
  const auto expect = [](std::string_view text, int n) {
    return wire({"BOLTFFI_CALLBACK", 1, n, 0, 0, 0, text});
  };
  // A null message ignores the length given and uses the default text.
  EXPECT_EQ(callback(nullptr, 99), expect("foreign callback failed", 23));
  EXPECT_EQ(callback(nullptr, 99).size(), 44u);
  const std::uint8_t ok[] = {'o', 'k'};
  EXPECT_EQ(callback(ok, 2), expect("ok", 2));
  EXPECT_EQ(callback(ok, 2).size(), 23u);
  EXPECT_EQ(callback(ok, 0), expect("", 0));

  // Invalid UTF-8 becomes U+FFFD once per maximal subpart. E2 82 cut short before 'b' is one
  // subpart. F0 80 80 gives three because 80 cannot follow F0, and the encoded surrogate ED A0 80
  // gives three likewise.
  const struct {
    Bytes in;
    std::string want;
  } kRepairs[] = {
      {wire({0xFF}), "\xEF\xBF\xBD"},
      {wire({'a', 0xE2, 0x82, 'b'}),
       "a\xEF\xBF\xBD"
       "b"},  // one maximal subpart
      {wire({0xF0, 0x80, 0x80}), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {wire({0xED, 0xA0, 0x80}), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {wire({0xC3, 0xA9}), "\xC3\xA9"},
      // A four-byte sequence cut short is one maximal subpart, at the end
      // of the message or before more text.
      {wire({0xF0, 0x9F, 0x98}), "\xEF\xBF\xBD"},
      {wire({0xF0, 0x9F, 0x98, 'x'}), "\xEF\xBF\xBDx"},
  };
  for (const auto& r : kRepairs) {
    // The expected length prefix is taken from the repaired text, not the input: the single byte
    // 0xFF yields a prefix of 3.
    EXPECT_EQ(callback(r.in.data(), r.in.size()), expect(r.want, static_cast<int>(r.want.size())))
        << ::testing::PrintToString(r.in);
  }
}

// Cancel and free both accept null. The handle holds a second shared reference to the flag (use
// count 2); cancel sets the flag and free drops the handle's reference.
TEST(Runtime, PendingHandles) {
  boltffi_pending_cancel(nullptr);
  boltffi_pending_free(nullptr);

  auto flag = std::make_shared<std::atomic<bool>>(false);
  auto* handle = new BoltffiPending{flag};
  EXPECT_EQ(flag.use_count(), 2);
  boltffi_pending_cancel(handle);
  EXPECT_TRUE(flag->load());
  boltffi_pending_free(handle);
  EXPECT_EQ(flag.use_count(), 1);  // the block's reference is dropped
}

}  // namespace
}  // namespace kavro::ffi
