/*
 * Tests the calling thread's last-error slot and the `guarded` wrapper. `set_last_error` and its
 * variants fill the slot with exact formatted text, and `take_message` reads it and empties it.
 * `boltffi_last_error_message` hands the message out as an `FfiString`. `guarded` turns exceptions
 * into a caller-chosen failure value. The slot keeps its text across calls on the same thread, so
 * each test clears or reads it before checking what a step left behind.
 */
#include "status.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>

#include "ffi/last_error.h"
#include "kavro.h"

namespace kavro::ffi {
namespace {

using testing::take_message;

TEST(LastError, MessagesAreFormattedExactly) {
  set_last_error("__boltffi_receiver: null class handle");
  EXPECT_EQ(take_message(), "__boltffi_receiver: null class handle");
  set_last_error_len("text", "null pointer with non-zero length", 3);
  EXPECT_EQ(take_message(), "text: null pointer with non-zero length (buf_len=3)");
  // The detail follows a second colon and the length is printed in full, so 2^64 - 1 appears as
  // all twenty digits.
  set_last_error_display("text", "wire decode failed", "BufferTooSmall", 18446744073709551615u);
  EXPECT_EQ(take_message(),
            "text: wire decode failed: BufferTooSmall (buf_len=18446744073709551615)");
}

TEST(LastError, SlotOutlivesSuccessfulCallsAndEmptiesWhenRead) {
  set_last_error("first");
  set_last_error("second");                   // replaces
  const FfiBuf ok = boltffi_buf_with_len(2);  // a successful call leaves it alone
  boltffi_free_buf(ok);
  EXPECT_EQ(take_message(), "second");

  // An empty slot still succeeds (returns 0) and gives the placeholder pointer 1 with zero length
  // and capacity, not a null pointer.
  FfiString s{};
  EXPECT_EQ(boltffi_last_error_message(&s), 0);
  EXPECT_EQ(s.ptr, reinterpret_cast<std::uint8_t*>(1));
  EXPECT_EQ(s.len, 0u);
  EXPECT_EQ(s.cap, 0u);

  set_last_error("gone");
  boltffi_clear_last_error();
  EXPECT_EQ(take_message(), "");
}

TEST(LastError, NullOutChangesNothing) {
  set_last_error("kept");
  // A null out pointer returns 1 and leaves the message in the slot for a later read.
  EXPECT_EQ(boltffi_last_error_message(nullptr), 1);
  EXPECT_EQ(take_message(), "kept");
}

TEST(LastError, AStringAlreadyInOutIsFreed) {
  set_last_error("one");
  FfiString s{};
  ASSERT_EQ(boltffi_last_error_message(&s), 0);
  set_last_error("two");
  ASSERT_EQ(boltffi_last_error_message(&s), 0);  // frees "one" (the leak checker would see it)
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.ptr), s.len), "two");
  boltffi_free_string(s);
}

// Each thread reads only its own slot, so the other thread starts empty and its messages never
// reach the main thread.
TEST(LastError, EachThreadHasItsOwnSlot) {
  set_last_error("main thread");
  std::string seen_there;
  std::thread other([&] {
    seen_there = take_message();  // nothing from the main thread
    set_last_error("other thread");
    set_last_error("left behind at thread end");  // freed with the thread
  });
  other.join();
  EXPECT_EQ(seen_there, "");
  EXPECT_EQ(take_message(), "main thread");
}

// The first argument is returned whenever the body throws. Only `std::bad_alloc` leaves a message
// ("out of memory"); other exceptions leave the slot empty. The void form still runs the body
// before catching.
TEST(Guarded, ExceptionsBecomeTheFailureResult) {
  boltffi_clear_last_error();
  EXPECT_EQ(guarded(7, [] { return 1; }), 1);
  EXPECT_EQ(take_message(), "");

  EXPECT_EQ(guarded(7, []() -> int { throw std::bad_alloc(); }), 7);
  EXPECT_EQ(take_message(), "out of memory");

  EXPECT_EQ(guarded(7, []() -> int { throw std::runtime_error("x"); }), 7);
  EXPECT_EQ(take_message(), "");

  bool ran = false;
  guarded([&] {
    ran = true;
    throw std::bad_alloc();
  });
  EXPECT_TRUE(ran);
  EXPECT_EQ(take_message(), "out of memory");
}

}  // namespace
}  // namespace kavro::ffi
