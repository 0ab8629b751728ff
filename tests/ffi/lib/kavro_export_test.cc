// The exported functions of Kavro, KavroFormat and KavroQuery: argument
// checks in parameter order with their exact messages and failure results,
// the fallible protocol, releases, and one handle shared by many threads.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ffi/exports.h"
#include "ffi/last_error.h"
#include "ffi/wire/wire_bytes.h"
#include "kavro.h"

namespace kavro::ffi {
namespace {

using testing::Bytes;
using testing::empty;
using testing::str;
using testing::take_message;
using testing::wire;

// John 3:16 as a passage record: book 43, empty texts, one Verses segment.
const Bytes kPassage = wire({43, 0, 0, 0, 0, 0,  0, 0, 0, 1, 0, 0, 0,  //
                             0,  0, 0, 0, 3, 16, 0, 0, 0, 0, 0});

// Copies exactly len bytes, so NULs and binary prefixes in the buffer are kept.
std::string text_of(const FfiBuf& buf) {
  return std::string(reinterpret_cast<const char*>(buf.ptr), buf.len);
}

// Each test gets a fresh handle of each of the three classes, so builder and failure tests cannot
// affect one another.
class Exports : public ::testing::Test {
 protected:
  // All three handles are created before any assertion, so TearDown can release them even if one
  // creation fails, since releasing null does nothing.
  void SetUp() override {
    kavro_ = boltffi_init_class_kavro_ffi_kavro_new();
    format_ = boltffi_init_class_kavro_ffi_kavro_format_create();
    query_ = boltffi_init_class_kavro_ffi_kavro_query_create();
    ASSERT_NE(kavro_, nullptr);
    ASSERT_NE(format_, nullptr);
    ASSERT_NE(query_, nullptr);
    // Clears any message left by creation, so each test starts with an empty last-error slot.
    boltffi_clear_last_error();
  }
  // Each handle is released exactly once; handles a test creates itself are released inside that
  // test.
  void TearDown() override {
    boltffi_release_class_kavro_ffi_kavro(kavro_);
    boltffi_release_class_kavro_ffi_kavro_format(format_);
    boltffi_release_class_kavro_ffi_kavro_query(query_);
  }

  // Sole owner of the handle, which is passed as the receiver or second handle in the tests.
  KavroHandle* kavro_ = nullptr;
  KavroFormatHandle* format_ = nullptr;
  KavroQueryHandle* query_ = nullptr;
};

// Each row pairs a call with the exact message it must store, and the rows are grouped so that
// later arguments are valid or irrelevant. That way each row shows which argument is checked first
// when several are bad.
TEST_F(Exports, ArgumentFailuresStoreTheirMessageAndReturnTheFailureResult) {
  const Bytes text = str("John 3:16");
  const Bytes bad_utf8 = wire({1, 0, 0, 0, 0xFF});
  const Bytes short_text = wire({10, 0, 0, 0, "abcd"});
  const Bytes huge_prefix = wire({0xFF, 0xFF, 0xFF, 0xFF, "ab"});
  // A 20-byte passage record that the decoder rejects with InvalidValue(EnumTag), as its row below
  // expects; bad_flag is the same length but draws OptionTag.
  const Bytes bad_tag = wire({43, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 16, 0});
  const Bytes bad_flag = wire({43, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 3, 16, 2});
  // The record stops after 17 bytes, so the decoder runs out of input rather than meeting a bad
  // value.
  const Bytes cut_after_tag = wire({43, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0});
  // Passing this to verses must yield BufferTooSmall for buf_len=30, so a huge declared count is
  // rejected against the bytes actually present.
  Bytes millions(30, 0);  // a segment count of 4,000,000 in 30 bytes
  millions[9] = 0x00, millions[10] = 0x09, millions[11] = 0x3D;
  const Bytes bad_passage_text = wire({43, 1, 0, 0, 0, 0xC3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  // Sentinel values: rows that fail check that ptr or len still reads 8, proving the call wrote
  // nothing through its out pointer.
  FfiBuf untouched{reinterpret_cast<std::uint8_t*>(8), 8, 8, 8};
  // no_kavro and no_format hold the same sentinel address so constructor and with_json rows can
  // show the out handle was left unchanged.
  KavroHandle* no_kavro = reinterpret_cast<KavroHandle*>(8);
  KavroFormatHandle* no_format = reinterpret_cast<KavroFormatHandle*>(8);
  // A typed null, so each lambda passes nullptr as const uint8_t* for the bytes parameters.
  const uint8_t* null = nullptr;
  const struct {
    std::function<bool()> call;  // true when the call gave its failure result
    std::string message;
  } rows[] = {
      // Receivers come first, whatever the other arguments hold.
      {[&] { return empty(boltffi_method_class_kavro_ffi_kavro_search(nullptr, null, 3, 9)); },
       "__boltffi_receiver: null class handle"},
      {[&] { return !boltffi_method_class_kavro_ffi_kavro_contains(nullptr, null, 1, null, 1); },
       "__boltffi_receiver: null class handle"},
      {[&] { return !boltffi_method_class_kavro_ffi_kavro_format_join_adjacent(nullptr, true); },
       "__boltffi_receiver: null class handle"},
      {[&] { return !boltffi_method_class_kavro_ffi_kavro_query_old_testament(nullptr); },
       "__boltffi_receiver: null class handle"},
      {[&] {
         // The null receiver is reported even though the json bytes are also null; no_format must
         // keep its sentinel, so nothing was written on failure.
         return empty(boltffi_method_class_kavro_ffi_kavro_format_with_json(nullptr, null, 0,
                                                                            &no_format)) &&
                no_format == reinterpret_cast<KavroFormatHandle*>(8);
       },
       "__boltffi_receiver: null class handle"},
      {[&] { return empty(boltffi_method_class_kavro_ffi_kavro_books(nullptr)); },
       "__boltffi_receiver: null class handle"},
      // Bytes arguments.
      {[&] { return empty(boltffi_method_class_kavro_ffi_kavro_search(kavro_, null, 3, 0)); },
       "text: null pointer with non-zero length (buf_len=3)"},
      {[&] { return empty(boltffi_method_class_kavro_ffi_kavro_search(kavro_, null, 0, 0)); },
       "text: wire decode failed: BufferTooSmall (buf_len=0)"},
      {[&] {
         // Only 8 bytes are offered, fewer than short_text's prefix declares, so decoding fails as
         // too small.
         return empty(boltffi_method_class_kavro_ffi_kavro_search(kavro_, short_text.data(), 8, 0));
       },
       "text: wire decode failed: BufferTooSmall (buf_len=8)"},
      {[&] {
         return empty(boltffi_method_class_kavro_ffi_kavro_search(kavro_, bad_utf8.data(), 5, 0));
       },
       "text: invalid UTF-8 (buf_len=5)"},
      {[&] {
         // A maximal length prefix with 2 bytes behind it is reported as BufferTooSmall over the
         // whole 6 bytes.
         return empty(boltffi_method_class_kavro_ffi_kavro_search(kavro_, huge_prefix.data(),
                                                                  huge_prefix.size(), 0));
       },
       "text: wire decode failed: BufferTooSmall (buf_len=6)"},
      {[&] {
         return empty(boltffi_method_class_kavro_ffi_kavro_parse(kavro_, bad_utf8.data(), 5, 0));
       },
       "reference: invalid UTF-8 (buf_len=5)"},
      {[&] {
         // with_config has no receiver, so its bytes argument is the first one checked, and the
         // out handle must keep its sentinel.
         return empty(boltffi_init_class_kavro_ffi_kavro_with_config(null, 2, &no_kavro)) &&
                no_kavro == reinterpret_cast<KavroHandle*>(8);
       },
       "config_json: null pointer with non-zero length (buf_len=2)"},
      {[&] {
         return empty(boltffi_method_class_kavro_ffi_kavro_complete(kavro_, null, 1, 0, 0, 0, 0));
       },
       "text: null pointer with non-zero length (buf_len=1)"},
      {[&] {
         return empty(boltffi_method_class_kavro_ffi_kavro_format_passage(kavro_, bad_tag.data(),
                                                                          bad_tag.size(), format_));
       },
       "passage: wire decode failed: InvalidValue(EnumTag) (buf_len=20)"},
      {[&] {
         return empty(boltffi_method_class_kavro_ffi_kavro_verse_ranges(kavro_, bad_flag.data(),
                                                                        bad_flag.size()));
       },
       "passage: wire decode failed: InvalidValue(OptionTag) (buf_len=20)"},
      {[&] {
         return empty(boltffi_method_class_kavro_ffi_kavro_verses(kavro_, cut_after_tag.data(),
                                                                  cut_after_tag.size()));
       },
       "passage: wire decode failed: BufferTooSmall (buf_len=17)"},
      {[&] {
         return empty(
             boltffi_method_class_kavro_ffi_kavro_verses(kavro_, millions.data(), millions.size()));
       },
       "passage: wire decode failed: BufferTooSmall (buf_len=30)"},
      {[&] {
         return empty(boltffi_method_class_kavro_ffi_kavro_verses(kavro_, bad_passage_text.data(),
                                                                  bad_passage_text.size()));
       },
       "passage: invalid UTF-8 (buf_len=18)"},
      {[&] {
         return !boltffi_method_class_kavro_ffi_kavro_contains(kavro_, kPassage.data(),
                                                               kPassage.size(), null, 5);
       },
       "inner: null pointer with non-zero length (buf_len=5)"},
      {[&] { return !boltffi_method_class_kavro_ffi_kavro_contains(kavro_, null, 4, null, 5); },
       "outer: null pointer with non-zero length (buf_len=4)"},
      {[&] {
         // Likewise overlaps reports a before looking at the valid b; the next row shows b is
         // checked once a decodes.
         return !boltffi_method_class_kavro_ffi_kavro_overlaps(kavro_, null, 0, kPassage.data(),
                                                               kPassage.size());
       },
       "a: wire decode failed: BufferTooSmall (buf_len=0)"},
      {[&] {
         return !boltffi_method_class_kavro_ffi_kavro_overlaps(
             kavro_, kPassage.data(), kPassage.size(), bad_tag.data(), bad_tag.size());
       },
       "b: wire decode failed: InvalidValue(EnumTag) (buf_len=20)"},
      {[&] { return empty(boltffi_method_class_kavro_ffi_kavro_find_book(kavro_, null, 7)); },
       "name: null pointer with non-zero length (buf_len=7)"},
      {[&] {
         return empty(
             boltffi_method_class_kavro_ffi_kavro_find_genre(kavro_, short_text.data(), 6));
       },
       "name: wire decode failed: BufferTooSmall (buf_len=6)"},
      {[&] { return !boltffi_method_class_kavro_ffi_kavro_format_range(format_, null, 1); },
       "separator: null pointer with non-zero length (buf_len=1)"},
      {[&] {
         return empty(boltffi_method_class_kavro_ffi_kavro_format_with_json(
                    format_, bad_utf8.data(), 5, &no_format)) &&
                no_format == reinterpret_cast<KavroFormatHandle*>(8);
       },
       "json: invalid UTF-8 (buf_len=5)"},
      {[&] { return !boltffi_method_class_kavro_ffi_kavro_query_exclude_genre(query_, null, 2); },
       "genre: null pointer with non-zero length (buf_len=2)"},
      {[&] {
         return !boltffi_method_class_kavro_ffi_kavro_query_book(query_, short_text.data(), 3);
       },
       "book: wire decode failed: BufferTooSmall (buf_len=3)"},
      {[&] {
         return !boltffi_method_class_kavro_ffi_kavro_query_exact_overlap(query_, bad_utf8.data(),
                                                                          5);
       },
       "passage: invalid UTF-8 (buf_len=5)"},
      // Enumerations out of range, after the arguments before them.
      {[&] {
         // The text is valid, so discriminant 3 is the only fault and its enum's message is
         // stored.
         return empty(
             boltffi_method_class_kavro_ffi_kavro_search(kavro_, text.data(), text.size(), 3));
       },
       "invalid enum discriminant for OffsetUnit"},
      {[&] {
         return empty(
             boltffi_method_class_kavro_ffi_kavro_parse(kavro_, text.data(), text.size(), 3));
       },
       "invalid enum discriminant for BookStyle"},
      {[&] {
         // With the same 7 in both rows, changing the earlier 1 to 4 switches the message to
         // OffsetUnit. That argument is checked first even though 7 is still out of range for
         // BookStyle.
         return empty(boltffi_method_class_kavro_ffi_kavro_complete(kavro_, text.data(),
                                                                    text.size(), 0, 1, 7, 0));
       },
       "invalid enum discriminant for BookStyle"},
      {[&] {
         return empty(boltffi_method_class_kavro_ffi_kavro_complete(kavro_, text.data(),
                                                                    text.size(), 0, 4, 7, 0));
       },
       "invalid enum discriminant for OffsetUnit"},
      {[&] { return !boltffi_method_class_kavro_ffi_kavro_format_book(format_, 3); },
       "invalid enum discriminant for BookStyle"},
      {[&] { return !boltffi_method_class_kavro_ffi_kavro_query_testament(query_, 2); },
       "invalid enum discriminant for Testament"},
      {[&] {
         // The largest 32-bit value is rejected as an out-of-range discriminant, not wrapped to a
         // valid one.
         return !boltffi_method_class_kavro_ffi_kavro_query_exclude_testament(query_, 0xFFFFFFFF);
       },
       "invalid enum discriminant for Testament"},
      // Second handles.
      {[&] {
         // A null second handle is named by its parameter, and the sentinel out buffer must stay
         // unwritten.
         return empty(boltffi_method_class_kavro_ffi_kavro_search_with(
                    kavro_, text.data(), text.size(), 0, nullptr, &untouched)) &&
                untouched.ptr == reinterpret_cast<std::uint8_t*>(8);
       },
       "query: null class handle"},
      {[&] {
         return empty(boltffi_method_class_kavro_ffi_kavro_contradiction(kavro_, nullptr,
                                                                         &untouched)) &&
                untouched.len == 8;
       },
       "query: null class handle"},
      {[&] {
         return empty(boltffi_method_class_kavro_ffi_kavro_complete_with(
             kavro_, text.data(), text.size(), 0, 0, nullptr, 0));
       },
       "format: null class handle"},
      {[&] {
         // The passage decodes, so the null format handle is the first fault found.
         return empty(boltffi_method_class_kavro_ffi_kavro_format_passage(
             kavro_, kPassage.data(), kPassage.size(), nullptr));
       },
       "format: null class handle"},
  };
  // The streamed message names the failing row; take_message must then return that exact text.
  for (const auto& r : rows) {
    EXPECT_TRUE(r.call()) << r.message;
    EXPECT_EQ(take_message(), r.message);
  }
}

TEST_F(Exports, SuccessLeavesTheLastErrorAlone) {
  // Stores a last error that the following successful search must not clear.
  EXPECT_TRUE(empty(boltffi_method_class_kavro_ffi_kavro_search(kavro_, nullptr, 1, 0)));
  const Bytes text = str("John 3:16");
  // A non-empty result confirms this call succeeded.
  FfiBuf found = boltffi_method_class_kavro_ffi_kavro_search(kavro_, text.data(), text.size(), 0);
  EXPECT_NE(found.len, 0u);
  boltffi_free_buf(found);
  // The message from the earlier failure survives the success; the second take shows taking it
  // empties the slot.
  EXPECT_EQ(take_message(), "text: null pointer with non-zero length (buf_len=1)");
  EXPECT_EQ(take_message(), "");
}

TEST_F(Exports, FallibleCallsReturnErrorsAndDeliverResultsThroughOut) {
  // A domain failure: the error record, *out untouched, no last error.
  const Bytes jo = str("Nope");
  // query_book accepts an unknown name and returns a handle. The failure only surfaces when that
  // query is used by contradiction.
  KavroQueryHandle* unknown =
      boltffi_method_class_kavro_ffi_kavro_query_book(query_, jo.data(), jo.size());
  // Sentinel out buffer, checked afterwards to confirm a domain failure writes no result.
  FfiBuf out{reinterpret_cast<std::uint8_t*>(8), 8, 8, 8};
  FfiBuf error = boltffi_method_class_kavro_ffi_kavro_contradiction(kavro_, unknown, &out);
  // The error record is returned as the call's buffer. The 19 ahead of the message is the byte
  // count of "unknown book \"Nope\"".
  EXPECT_EQ(Bytes(error.ptr, error.ptr + error.len),
            wire({1, 0, 0, 0, 19, 0, 0, 0, "unknown book \"Nope\""}));
  // The error buffer is sized exactly, with no spare capacity.
  EXPECT_EQ(error.cap, error.len);
  boltffi_free_buf(error);
  EXPECT_EQ(out.len, 8u);
  // Domain failures travel in the returned buffer only, never through the last-error slot.
  EXPECT_EQ(take_message(), "");

  // Success: the empty buffer, the result in *out.
  out = FfiBuf{};
  // On success the returned buffer is empty and the result goes into *out.
  EXPECT_TRUE(empty(boltffi_method_class_kavro_ffi_kavro_contradiction(kavro_, query_, &out)));
  EXPECT_EQ(Bytes(out.ptr, out.ptr + out.len), wire({0}));
  boltffi_free_buf(out);
  // Without out the result is dropped.
  EXPECT_TRUE(empty(boltffi_method_class_kavro_ffi_kavro_contradiction(kavro_, query_, nullptr)));

  const Bytes config = str("{}");
  KavroHandle* built = nullptr;
  EXPECT_TRUE(
      empty(boltffi_init_class_kavro_ffi_kavro_with_config(config.data(), config.size(), &built)));
  ASSERT_NE(built, nullptr);
  boltffi_release_class_kavro_ffi_kavro(built);
  // A null out pointer is accepted here too; the built handle is dropped.
  EXPECT_TRUE(
      empty(boltffi_init_class_kavro_ffi_kavro_with_config(config.data(), config.size(), nullptr)));

  const Bytes malformed = str("{");
  built = nullptr;
  // Malformed JSON gives an error record of at least 8 bytes whose first four bytes are zero.
  // built stays null and no last error is stored.
  FfiBuf config_error =
      boltffi_init_class_kavro_ffi_kavro_with_config(malformed.data(), malformed.size(), &built);
  ASSERT_GE(config_error.len, 8u);
  EXPECT_EQ(Bytes(config_error.ptr, config_error.ptr + 4), wire({0, 0, 0, 0}));
  boltffi_free_buf(config_error);
  EXPECT_EQ(built, nullptr);
  EXPECT_EQ(take_message(), "");

  const Bytes text = str("John 3:16");
  out = FfiBuf{};
  // Reusing the unknown-book query makes search_with fail. out was zeroed beforehand, so its null
  // ptr shows no result was written.
  EXPECT_TRUE(empty(boltffi_method_class_kavro_ffi_kavro_search_with(
                  kavro_, text.data(), text.size(), 0, unknown, &out)) == false);
  EXPECT_EQ(out.ptr, nullptr);
  // A fresh default query must filter nothing: the result equals the plain search's bytes.
  EXPECT_TRUE(empty(boltffi_method_class_kavro_ffi_kavro_search_with(
      kavro_, text.data(), text.size(), 0, query_, &out)));
  FfiBuf plain = boltffi_method_class_kavro_ffi_kavro_search(kavro_, text.data(), text.size(), 0);
  EXPECT_EQ(Bytes(out.ptr, out.ptr + out.len), Bytes(plain.ptr, plain.ptr + plain.len));
  boltffi_free_buf(out);
  boltffi_free_buf(plain);
  // The query built from the unknown name is released here, as the fixture owns only its own three
  // handles.
  boltffi_release_class_kavro_ffi_kavro_query(unknown);
}

TEST_F(Exports, BuildersLeaveTheirReceiverAsItWas) {
  const Bytes sep = str(" ~ ");
  // The builder returns a new handle; the test then formats with both to show format_ kept its old
  // separator.
  KavroFormatHandle* changed =
      boltffi_method_class_kavro_ffi_kavro_format_book_separator(format_, sep.data(), sep.size());
  ASSERT_NE(changed, nullptr);
  FfiBuf before = boltffi_method_class_kavro_ffi_kavro_format_passage(kavro_, kPassage.data(),
                                                                      kPassage.size(), format_);
  FfiBuf after = boltffi_method_class_kavro_ffi_kavro_format_passage(kavro_, kPassage.data(),
                                                                     kPassage.size(), changed);
  // The explicit length keeps the embedded NUL bytes, which the C-string constructor would stop
  // at. 14 is the 5 leading bytes plus the 9 characters of "John 3:16".
  EXPECT_EQ(text_of(before), std::string("\x01\x09\0\0\0John 3:16", 14));
  // Here 16 is the 5 leading bytes plus the 11 characters of "John ~ 3:16".
  EXPECT_EQ(text_of(after), std::string("\x01\x0B\0\0\0John ~ 3:16", 16));
  boltffi_free_buf(before);
  boltffi_free_buf(after);
  boltffi_release_class_kavro_ffi_kavro_format(changed);
}

TEST_F(Exports, FlagBytesOtherThanOneAreTrue) {
  // A host in another language may pass any byte; C++ cannot hold such a
  // bool, so the call goes through the byte-sized form of the same ABI.
  const auto join_adjacent =
      reinterpret_cast<KavroFormatHandle* (*)(const KavroFormatHandle*, uint8_t)>(
          reinterpret_cast<void (*)()>(&boltffi_method_class_kavro_ffi_kavro_format_join_adjacent));
  // Byte 2 must act as true, so the two verses below are written as one joined range.
  KavroFormatHandle* joined = join_adjacent(format_, 2);
  // John 3:16 and 3:17 written joined.
  const Bytes two = wire({43, 0, 0, 0, 0, 0,  0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 3, 16, 0,  //
                          0,  0, 0, 0, 3, 17, 0, 0, 0, 0, 0});
  FfiBuf text =
      boltffi_method_class_kavro_ffi_kavro_format_passage(kavro_, two.data(), two.size(), joined);
  EXPECT_EQ(text_of(text), std::string("\x01\x0C\0\0\0John 3:16-17", 17));
  boltffi_free_buf(text);
  boltffi_release_class_kavro_ffi_kavro_format(joined);
}

// verses returns the passage's verses as raw byte pairs with no length prefix.
TEST_F(Exports, VersesAreBarePairs) {
  FfiBuf pairs =
      boltffi_method_class_kavro_ffi_kavro_verses(kavro_, kPassage.data(), kPassage.size());
  EXPECT_EQ(Bytes(pairs.ptr, pairs.ptr + pairs.len), wire({3, 16}));
  // Verse pairs are plain bytes, so the buffer reports alignment 1.
  EXPECT_EQ(pairs.align, 1u);
  boltffi_free_buf(pairs);
  // A passage record with no segments, so verses has nothing to list.
  const Bytes none = wire({43, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  FfiBuf empty_list = boltffi_method_class_kavro_ffi_kavro_verses(kavro_, none.data(), none.size());
  EXPECT_EQ(empty_list.len, 0u);
  EXPECT_EQ(empty_list.cap, 0u);
  // An empty result still carries a non-null pointer, and it is freed like any other buffer.
  EXPECT_NE(empty_list.ptr, nullptr);
  boltffi_free_buf(empty_list);
}

TEST_F(Exports, ReleasingNullDoesNothing) {
  boltffi_release_class_kavro_ffi_kavro(nullptr);
  boltffi_release_class_kavro_ffi_kavro_format(nullptr);
  boltffi_release_class_kavro_ffi_kavro_query(nullptr);
  // Releasing null stores no message either.
  EXPECT_EQ(take_message(), "");
}

// Eight threads share one handle; every answer equals the one-thread answer.
// Run under -DKAVRO_TSAN=ON to check for races.
TEST_F(Exports, OneHandleServesManyThreads) {
  const Bytes reference = str("John 3:16");
  // A newline and a four-byte UTF-8 character come before the references, so offsets in the unit
  // chosen by discriminant 2 are exercised beyond plain ASCII.
  const Bytes text = str("\n\xF0\x9F\x98\x80 John 3:16; see also Gen 1:1-3 and Rom 8.");
  const Bytes partial = str("Gen 1:");
  // Runs three different calls on the shared kavro_ handle. Each result is copied into a Bytes and
  // freed at once, so nothing leaks when the answers are compared.
  const auto answers = [&] {
    std::vector<Bytes> out;
    // The initializer list holds copies of the three FfiBuf values; each copy is freed exactly
    // once inside the loop.
    for (FfiBuf buf :
         {boltffi_method_class_kavro_ffi_kavro_parse(kavro_, reference.data(), reference.size(), 0),
          boltffi_method_class_kavro_ffi_kavro_search(kavro_, text.data(), text.size(), 2),
          boltffi_method_class_kavro_ffi_kavro_complete(kavro_, partial.data(), partial.size(), 6,
                                                        1, 1, 5)}) {
      // The bytes are copied before the free so the comparison never reads released memory.
      out.emplace_back(buf.ptr, buf.ptr + buf.len);
      boltffi_free_buf(buf);
    }
    return out;
  };
  const std::vector<Bytes> expected = answers();
  // Every baseline answer must exceed 4 bytes, so the threads compare real results rather than
  // empty failure buffers.
  for (const Bytes& answer : expected) EXPECT_GT(answer.size(), 4u);
  std::vector<std::thread> threads;
  // One counter per thread, so each thread writes only its own element and the counters themselves
  // share no writes.
  std::vector<int> mismatches(8, 0);
  for (int t = 0; t < 8; ++t) {
    // t is captured by value so each thread keeps its own index while the loop variable moves on.
    threads.emplace_back([&, t] {
      // The bool from the comparison adds 0 or 1, counting mismatching rounds out of 50.
      for (int i = 0; i < 50; ++i) mismatches[t] += answers() != expected;
    });
  }
  // Joining before reading mismatches ensures every thread's writes are complete and visible.
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < 8; ++t) EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}

}  // namespace
}  // namespace kavro::ffi
