/*
 * Tests the host-argument decoders: string_arg and text_arg read a four-byte length followed by
 * that many bytes of UTF-8, passage_arg reads a whole passage, and enum_arg checks a discriminant
 * against a count. A failing decoder returns nullopt and leaves a message that starts with the
 * parameter's name and, for buffer faults, ends with the buffer's length. Each check reads that
 * message with take_message straight after the call, so a row is never judged by an earlier row's
 * message.
 */
#include "args.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ffi/last_error.h"
#include "ffi/wire/wire_bytes.h"
#include "kavro.h"

namespace kavro::ffi {
namespace {

using testing::Bytes;
using testing::take_message;
using testing::wire;

TEST(StringArg, Decodes) {
  const struct {
    Bytes bytes;
    std::string want;
  } kRows[] = {
      {wire({2, 0, 0, 0, "abc"}), "ab"},  // the trailing byte is ignored
      {wire({0, 0, 0, 0}), ""},
      {wire({3, 0, 0, 0, "a", 0, "b"}), std::string("a\0b", 3)},
      {wire({4, 0, 0, 0, 0xF0, 0x9F, 0x98, 0x80}), "\xF0\x9F\x98\x80"},
  };
  // Cleared first so that an error left by another test cannot pass for a message from these rows.
  boltffi_clear_last_error();
  for (const auto& r : kRows) {
    EXPECT_EQ(string_arg("text", r.bytes.data(), r.bytes.size()), r.want);
  }
  // Read once, after all rows: any message left by a successful call would show here.
  EXPECT_EQ(take_message(), "");  // success leaves no message
}

TEST(StringArg, FailuresNameTheParameter) {
  const struct {
    const std::uint8_t* ptr;
    std::size_t len;
    std::string message;
  } kRows[] = {
      {nullptr, 3, "text: null pointer with non-zero length (buf_len=3)"},
      {nullptr, 0, "text: wire decode failed: BufferTooSmall (buf_len=0)"},
  };
  // A null pointer with length 0 counts as an empty buffer, so it fails on the missing length
  // prefix rather than on the null pointer.
  for (const auto& r : kRows) {
    EXPECT_EQ(string_arg("text", r.ptr, r.len), std::nullopt);
    EXPECT_EQ(take_message(), r.message);
  }

  const struct {
    Bytes bytes;
    std::string message;
  } kBytes[] = {
      {wire({5, 0, 0, 0, "ab"}), "name: wire decode failed: BufferTooSmall (buf_len=6)"},
      {wire({10, 0, 0, 0, "abcd"}), "name: wire decode failed: BufferTooSmall (buf_len=8)"},
      {wire({1, 0, 0}), "name: wire decode failed: BufferTooSmall (buf_len=3)"},
      {wire({0xFF, 0xFF, 0xFF, 0xFF, "abcd"}),
       "name: wire decode failed: BufferTooSmall (buf_len=8)"},
      {wire({1, 0, 0, 0, 0xFF}), "name: invalid UTF-8 (buf_len=5)"},
      {wire({2, 0, 0, 0, 0xC0, 0xAF}), "name: invalid UTF-8 (buf_len=6)"},  // overlong
  };
  // In the 0xFF×4 row the length prefix asks for 4294967295 bytes while only 4 follow, which fails
  // as BufferTooSmall like the short rows.
  for (const auto& r : kBytes) {
    EXPECT_EQ(string_arg("name", r.bytes.data(), r.bytes.size()), std::nullopt);
    EXPECT_EQ(take_message(), r.message) << ::testing::PrintToString(r.bytes);
    // text_arg must reject the same bytes with the same message as string_arg.
    EXPECT_EQ(text_arg("name", r.bytes.data(), r.bytes.size()), std::nullopt);
    EXPECT_EQ(take_message(), r.message) << ::testing::PrintToString(r.bytes);
  }
  // An invalid byte beyond the string is ignored like any trailing byte.
  const Bytes trailing = wire({1, 0, 0, 0, "a", 0xFF});
  // The length 1 covers only "a", so the 0xFF after it is never checked as UTF-8.
  EXPECT_EQ(string_arg("name", trailing.data(), trailing.size()), "a");
}

// A text is a view of the host's bytes, not a copy.
TEST(TextArg, ReadsTheHostBytesInPlace) {
  // The length 5 covers "Gen" plus the two bytes of é, so the final x lies outside the text.
  const Bytes bytes = wire({5, 0, 0, 0, "Gen\xC3\xA9x"});
  const std::optional<std::string_view> text = text_arg("text", bytes.data(), bytes.size());
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "Gen\xC3\xA9");
  // The view starts just after the four length bytes, inside the caller's buffer.
  EXPECT_EQ(static_cast<const void*>(text->data()), bytes.data() + 4);
  EXPECT_EQ(text_arg("text", nullptr, 0), std::nullopt);
  EXPECT_EQ(take_message(), "text: wire decode failed: BufferTooSmall (buf_len=0)");
}

TEST(PassageArg, DecodesAndChecksItsTexts) {
  const Bytes good = wire({43, 1, 0, 0, 0, "J", 0, 0, 0, 0, 1, 0, 0, 0,  //
                           0,  0, 0, 0, 3, 16,  0, 0, 0, 0, 0});
  const auto p = passage_arg("passage", good.data(), good.size());
  ASSERT_TRUE(p);
  EXPECT_EQ(p->book, 43);
  EXPECT_EQ(p->name, "J");
  ASSERT_EQ(p->segments.size(), 1u);

  // Each row breaks one part of an otherwise readable passage: a text with bad UTF-8, an unknown
  // enum or option tag, or a buffer cut short. The message carries the name given to the call, not
  // the part that failed.
  const struct {
    const char* name;
    Bytes bytes;
    std::string message;
  } kRows[] = {
      {"outer", wire({43, 1, 0, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
       "outer: invalid UTF-8 (buf_len=18)"},
      {"inner", wire({43, 0, 0, 0, 0, 1, 0, 0, 0, 0xC3, 0, 0, 0, 0, 0, 0, 0, 0}),
       "inner: invalid UTF-8 (buf_len=18)"},
      {"a", wire({43, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0xFE}),
       "a: invalid UTF-8 (buf_len=18)"},
      {"b", wire({43, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 1, 1, 0}),
       "b: wire decode failed: InvalidValue(EnumTag) (buf_len=20)"},
      {"passage", wire({43, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 3, 16, 2}),
       "passage: wire decode failed: InvalidValue(OptionTag) (buf_len=20)"},
      {"passage", wire({43, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}),
       "passage: wire decode failed: BufferTooSmall (buf_len=17)"},
      {"passage", wire({43, 0, 0, 0}), "passage: wire decode failed: BufferTooSmall (buf_len=4)"},
  };
  // Every row must fail and leave exactly its own message.
  for (const auto& r : kRows) {
    EXPECT_EQ(passage_arg(r.name, r.bytes.data(), r.bytes.size()), std::nullopt);
    EXPECT_EQ(take_message(), r.message);
  }
  EXPECT_EQ(passage_arg("inner", nullptr, 5), std::nullopt);
  EXPECT_EQ(take_message(), "inner: null pointer with non-zero length (buf_len=5)");
}

TEST(EnumArg, ChecksTheRange) {
  const struct {
    std::uint32_t value, count;
    const char* name;
    bool ok;
  } kRows[] = {
      {0, 3, "OffsetUnit", true},          {2, 3, "OffsetUnit", true}, {3, 3, "OffsetUnit", false},
      {0xFFFFFFFF, 3, "BookStyle", false}, {1, 2, "Testament", true},  {2, 2, "Testament", false},
  };
  // Cleared because the rows that pass expect no message at all.
  boltffi_clear_last_error();
  for (const auto& r : kRows) {
    EXPECT_EQ(enum_arg(r.value, r.count, r.name), r.ok) << r.value;
    // A value passes only when it is below the count. Rejections give no buffer length, since no
    // buffer is read.
    EXPECT_EQ(take_message(),
              r.ok ? std::string() : std::string("invalid enum discriminant for ") + r.name);
  }
}

}  // namespace
}  // namespace kavro::ffi
