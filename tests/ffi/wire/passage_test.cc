/*
 * Tests the passage wire format in both directions: segment and passage encoding, decoding with
 * its failure cases, bounded memory for large counts, and conversion to and from the library's
 * Segment and Passage. A passage is a book byte, a length-prefixed name and display text, a u32
 * segment count, the segments and a length-prefixed osis. Each segment is a u32 tag (0 Verses, 1
 * Chapters) followed by its bytes.
 */
#include "wire/passage.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ffi/wire/wire_bytes.h"

namespace kavro::ffi {
namespace {

using testing::Bytes;
using testing::encoded;
using testing::wire;
using Verses = PassageSegment::Verses;
using Chapters = PassageSegment::Chapters;

// Builds a Verses segment, narrowing chapter and verse to single bytes with static_cast, so values
// above 255 wrap.
PassageSegment verses(int c, int v, std::optional<Point> end = std::nullopt) {
  return {Verses{static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(v), end}};
}
// Builds a Chapters segment whose optional end chapter is absent by default.
PassageSegment chapters(int c, std::optional<std::uint8_t> end = std::nullopt) {
  return {Chapters{static_cast<std::uint8_t>(c), end}};
}

// Verses encode as tag 0, chapter, verse, an end flag, and the end point's chapter and verse when
// the flag is 1. Chapters encode as tag 1, chapter, a flag, and the end chapter when the flag is
// 1.
TEST(PassageWire, SegmentsEncodeByteExact) {
  const struct {
    PassageSegment segment;
    Bytes want;
  } kRows[] = {
      {verses(3, 16), wire({0, 0, 0, 0, 3, 16, 0})},
      {verses(3, 16, Point{3, 18}), wire({0, 0, 0, 0, 3, 16, 1, 3, 18})},
      {chapters(5), wire({1, 0, 0, 0, 5, 0})},
      {chapters(5, 7), wire({1, 0, 0, 0, 5, 1, 7})},
  };
  for (const auto& r : kRows) {
    // Each segment is encoded inside a one-element vector, so the expected bytes get the list's
    // count 1, 0, 0, 0 in front.
    EXPECT_EQ(encoded(std::vector<PassageSegment>{r.segment}), [&] {
      Bytes list = wire({1, 0, 0, 0});
      list.insert(list.end(), r.want.begin(), r.want.end());
      return list;
    }()) << ::testing::PrintToString(r.want);
  }
}

TEST(PassageWire, PassagesEncodeByteExact) {
  // An empty passage is book 43 followed by 16 zero bytes: four u32 zeros for the name length, the
  // display length, the segment count and the osis length.
  const Passage empty{43, "", "", {}, ""};
  const Bytes empty_bytes = wire({43, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(encoded(empty), empty_bytes);
  Bytes some = empty_bytes;
  // A present optional is the plain encoding with a leading flag byte 1.
  some.insert(some.begin(), 1);
  EXPECT_EQ(encoded(std::optional<Passage>(empty)), some);
  EXPECT_EQ(encoded(std::optional<Passage>()), wire({0}));

  const Passage john{43,
                     "John",
                     "John 3:16-18",
                     {verses(3, 16, Point{3, 18}), chapters(4)},
                     "John.3.16-John.3.18"};
  // Lengths 4, 12 and 19 prefix the three strings. Two segments follow: tag 0 for 3:16 with flag 1
  // and end 3:18, then tag 1 for chapter 4 with flag 0.
  EXPECT_EQ(encoded(john), wire({43,
                                 4,
                                 0,
                                 0,
                                 0,
                                 "John",
                                 12,
                                 0,
                                 0,
                                 0,
                                 "John 3:16-18",  //
                                 2,
                                 0,
                                 0,
                                 0,
                                 0,
                                 0,
                                 0,
                                 0,
                                 3,
                                 16,
                                 1,
                                 3,
                                 18,
                                 1,
                                 0,
                                 0,
                                 0,
                                 4,
                                 0,
                                 19,
                                 0,
                                 0,
                                 0,
                                 "John.3.16-John.3.18"}));
}

// The segments include an all-zero Verses 0:0 and a Verses whose end 4:1 comes before its start
// 5:3. Both come back unchanged, so decoding keeps values as written without reordering them.
TEST(PassageWire, DecodesWhatItEncodes) {
  const Passage p{19,
                  "Psalms",
                  "Ps 23; 1-2",
                  {chapters(23), chapters(1, 2), verses(0, 0), verses(5, 3, Point{4, 1})},
                  "Ps.23"};
  Bytes bytes = encoded(p);
  bytes.push_back(0xEE);  // trailing bytes are ignored
  const auto decoded = decode_passage(bytes);
  ASSERT_TRUE(decoded.ok());
  EXPECT_EQ(decoded->passage, p);
  // consumed counts only the passage's own bytes, which is one less than the buffer because of the
  // appended byte.
  EXPECT_EQ(decoded->consumed, bytes.size() - 1);
}

// The header of a passage with empty strings, then `count` segments follow.
Bytes passage_head(std::uint32_t count) {
  // Book 7, two zero string lengths, then the count split low byte first. For example, 0x01020304
  // becomes 4, 3, 2, 1, making a 13-byte header.
  return wire({7, 0, 0, 0, 0, 0, 0, 0, 0, static_cast<int>(count & 0xFF),
               static_cast<int>((count >> 8) & 0xFF), static_cast<int>((count >> 16) & 0xFF),
               static_cast<int>(count >> 24)});
}
// Takes the left side by value, so the caller's bytes stay unchanged and the result is a new
// concatenation.
Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Every truncation yields BufferTooSmall, including a name length of 2^32-1 that cannot fit. A
// segment tag other than 0 or 1, either 2 or 0xFFFFFFFF, yields an EnumTag error. An end flag
// other than 0 or 1 yields an OptionTag error, and that error is reported even though the osis
// bytes are missing, because the flag is read first.
TEST(PassageWire, DecodeFailures) {
  // Appended after the segments so that the missing osis is never the reason a row fails.
  const Bytes kEmptyOsis = wire({0, 0, 0, 0});
  const struct {
    const char* what;
    Bytes bytes;
    std::string error;
  } kRows[] = {
      {"empty", {}, "BufferTooSmall"},
      {"only the book", wire({1}), "BufferTooSmall"},
      {"name longer than the bytes", wire({1, 9, 0, 0, 0, "abc"}), "BufferTooSmall"},
      {"name length 2^32-1", wire({1, 0xFF, 0xFF, 0xFF, 0xFF, "abc"}), "BufferTooSmall"},
      {"no segment count", wire({1, 0, 0, 0, 0, 0, 0, 0, 0}), "BufferTooSmall"},
      {"no osis", passage_head(0), "BufferTooSmall"},
      {"tag 2", passage_head(1) + wire({2, 0, 0, 0, 1, 1, 0}) + kEmptyOsis,
       "InvalidValue(EnumTag)"},
      {"tag -1", passage_head(1) + wire({0xFF, 0xFF, 0xFF, 0xFF, 1, 0}) + kEmptyOsis,
       "InvalidValue(EnumTag)"},
      {"verses end flag 2", passage_head(1) + wire({0, 0, 0, 0, 3, 16, 2}),
       "InvalidValue(OptionTag)"},
      {"chapters end flag 2", passage_head(1) + wire({1, 0, 0, 0, 3, 2}),
       "InvalidValue(OptionTag)"},
      {"ends after the tag", passage_head(1) + wire({0, 0, 0, 0}), "BufferTooSmall"},
      {"tag cut short", passage_head(1) + wire({0, 0}), "BufferTooSmall"},
      {"verses without the flag", passage_head(1) + wire({0, 0, 0, 0, 3, 16}), "BufferTooSmall"},
      {"verses end cut short", passage_head(1) + wire({0, 0, 0, 0, 3, 16, 1, 3}), "BufferTooSmall"},
      {"chapters end missing", passage_head(1) + wire({1, 0, 0, 0, 3, 1}), "BufferTooSmall"},
      {"count 2^32-1", passage_head(0xFFFFFFFF) + wire({1, 0, 0, 0, 3, 0}) + kEmptyOsis,
       "BufferTooSmall"},
      {"count one more than present", passage_head(2) + wire({1, 0, 0, 0, 3, 0}) + kEmptyOsis,
       "BufferTooSmall"},
  };
  for (const auto& r : kRows) {
    const auto decoded = decode_passage(r.bytes);
    ASSERT_FALSE(decoded.ok()) << r.what;
    EXPECT_EQ(decoded.error().display(), r.error) << r.what;
  }
}

// The header takes 13 bytes, leaving 17. A Verses with no end takes 7 bytes (tag 4, chapter,
// verse, flag), so two fit in 14 bytes and the 3 left over cannot hold the third.
TEST(PassageWire, HugeCountFailsAtTheFirstMissingSegment) {
  // 30 bytes, all zero but a count of 4,000,000: two empty-ended Verses 0:0
  // decode, the third is missing.
  Bytes bytes(30, 0);
  const std::uint32_t count = 4'000'000;
  // Writes the count little-endian into bytes 9 to 12, just after the book byte and the two empty
  // string lengths.
  for (int i = 0; i < 4; ++i) bytes[9 + i] = static_cast<std::uint8_t>(count >> (8 * i));
  Reader r(bytes);
  const std::vector<PassageSegment> segments = [&] {
    // Reads the book and both strings by hand so that read_segments starts at the count. Failures
    // are kept on the Reader rather than returned.
    r.u8();
    r.string();
    r.string();
    return read_segments(r);
  }();
  EXPECT_EQ(r.error(), DecodeError::BufferTooSmall());
  EXPECT_EQ(segments, (std::vector<PassageSegment>{verses(0, 0), verses(0, 0)}));
  // The reserved capacity is bounded by the remaining 17 bytes divided by 6, the size of the
  // smallest segment (Chapters with no end), plus one, which is 3. The claimed count of 4,000,000
  // is therefore never reserved.
  EXPECT_LE(segments.capacity(), 17u / 6u + 1u);
}

TEST(PassageWire, MillionsOfSegmentsDecode) {
  const std::uint32_t count = 3'000'000;
  Bytes bytes = passage_head(count);
  // Each segment is 6 bytes (tag 1, chapter, flag 0), plus 4 bytes for the osis length. With
  // 3,000,000 segments the buffer is about 18 MB.
  bytes.reserve(bytes.size() + count * 6 + 4);
  for (std::uint32_t i = 0; i < count; ++i) {
    // The chapter is i % 251, so it always fits in one byte.
    for (int b : {1, 0, 0, 0, static_cast<int>(i % 251), 0}) bytes.push_back(b);
  }
  const Bytes osis = wire({0, 0, 0, 0});
  bytes.insert(bytes.end(), osis.begin(), osis.end());
  const auto decoded = decode_passage(bytes);
  ASSERT_TRUE(decoded.ok());
  EXPECT_EQ(decoded->passage.segments.size(), count);
  // The last chapter is 2,999,999 % 251.
  EXPECT_EQ(decoded->passage.segments.back(), chapters((count - 1) % 251));
  // Cut the last byte off: the last segment's osis is missing.
  bytes.pop_back();
  EXPECT_FALSE(decode_passage(bytes).ok());
}

// The library's verses_in_chapter takes the start verse, end verse and chapter, and it maps to
// Verses with the end point in the same chapter. Reversed ranges such as 18 to 16, or chapters 7
// to 5, are kept in the order given rather than swapped.
TEST(PassageSegment, ConvertsFromLibrarySegments) {
  const struct {
    Segment library;
    PassageSegment ffi;
  } kRows[] = {
      {Segment::verse(3, 16), verses(3, 16)},
      {Segment::verses_in_chapter(16, 18, 3), verses(3, 16, Point{3, 18})},
      {Segment::verses_in_chapter(18, 16, 3), verses(3, 18, Point{3, 16})},
      {Segment::verses_across_chapters(3, 16, 4, 2), verses(3, 16, Point{4, 2})},
      {Segment::full_chapter(5), chapters(5)},
      {Segment::chapter_range(5, 7), chapters(5, 7)},
      {Segment::chapter_range(7, 5), chapters(7, 5)},
  };
  for (const auto& r : kRows) {
    EXPECT_EQ(PassageSegment::from(r.library), r.ffi);
    EXPECT_EQ(r.ffi.to_segment(), r.library);  // the forms from_points makes round-trip
  }
}

// Going back to the library, a Verses whose end equals its start collapses to a single verse.
// Chapters 2 to 2 stays a chapter range and does not become full_chapter.
TEST(PassageSegment, ConvertsToLibrarySegments) {
  const struct {
    PassageSegment ffi;
    Segment library;
  } kRows[] = {
      {verses(3, 16, Point{3, 16}), Segment::verse(3, 16)},
      {verses(0, 0), Segment::verse(0, 0)},
      {chapters(2, 2), Segment::chapter_range(2, 2)},
  };
  for (const auto& r : kRows) EXPECT_EQ(r.ffi.to_segment(), r.library);
}

// to_passage keeps only the book and segments. The name, display text and osis, whatever the host
// put in them, are dropped.
TEST(Passage, ToPassageKeepsBookAndSegmentsOnly) {
  const Passage p{250, "x", "changed by the host", {chapters(9), verses(1, 2)}, "y"};
  kavro::Passage want;
  want.book = 250;
  want.segments = {Segment::full_chapter(9), Segment::verse(1, 2)};
  EXPECT_EQ(p.to_passage(), want);
}

}  // namespace
}  // namespace kavro::ffi
