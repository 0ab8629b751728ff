/*
 * Tests the Resolver. Text is first lexed by SegmentList::parse into nodes, then resolved against
 * an optional ChapterVerses table, and the result is compared as dumped segments, the number of
 * nodes used and the byte offset where the reference ends. Separate tests cover how
 * next_verse_chapter chooses the chapter for a following bare number. A timing test checks the
 * lexer's invariants and the resolver's bounds on arbitrary bytes, with each verse table and with
 * none.
 */
#include "segments/resolve.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "lib/segments/dump.h"
#include "testing/cpu_time.h"
#include "testing/runs.h"
#include "util/unicode.h"

namespace kavro {
namespace {

using testing::dump;

// Verse counts of the books the rows need.
const ChapterVerses kJohn = {51, 25, 36, 54, 47, 71, 53, 59, 41, 42, 57,
                             50, 38, 31, 27, 33, 26, 40, 42, 31, 25};
// Jude has a single chapter of 25 verses, so a bare number here resolves as a verse of chapter 1.
const ChapterVerses kJude = {25};
// Chapters of the largest verse count, to see "f" stop at 255.
const ChapterVerses kLong = {255, 255};
// A chapter without verses between two with verses.
const ChapterVerses kGap = {3, 0, 5};

// The three results of one resolution. The defaulted == lets a whole row be compared at once, and
// << prints it when a row fails.
struct Outcome {
  std::string segments;
  // How many nodes from the front of the list the resolution used. Nodes after a rejected one are
  // left out.
  std::size_t consumed;
  // Byte offset just past the last consumed node. For example, "4.2-5.3 and more" ends at 7, so "
  // and more" stays outside the reference.
  std::size_t end;
  friend bool operator==(const Outcome&, const Outcome&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Outcome& o) {
    return os << o.segments << " consumed " << o.consumed << " end " << o.end;
  }
};

// A null table is passed straight through, which resolves without any verse table. A fresh
// Resolver is built for each call.
Outcome run(const ChapterVerses* table, std::string_view text) {
  const SegmentList list = SegmentList::parse(text);
  const Resolution r = Resolver{table}.resolve(list.nodes);
  return {dump(r.segments), r.consumed_nodes, r.end};
}

// Worked case: "3:16 ff" against kJohn reaches 3:36 because chapter 3's count, kJohn[2], is 36.
// With no table the same text stays 3:16, and "300" is clamped to 255.
TEST(Resolver, Resolve) {
  const struct {
    const ChapterVerses* table;
    std::string_view text;
    Outcome want;
  } kRows[] = {
      {&kJohn, "3:16-18, 20; 4:1", {"[3:16-18, 3:20, 4:1]", 3, 16}},
      {&kJohn, "3:16-4:2", {"[3:16-4:2]", 1, 8}},
      {&kJohn, "3-4:2", {"[3:1-4:2]", 1, 5}},
      {&kJohn, "4.2-5.3 and more", {"[4:2-5:3]", 1, 7}},
      // ',' carries a verse reference's chapter, ';' never does, and after a
      // whole chapter in digits a bare number is a chapter again.
      {&kJohn, "3, 5", {"[3, 5]", 2, 4}},
      {&kJohn, "3; 5", {"[3, 5]", 2, 4}},
      {&kJohn, "3:16-4:2, 5", {"[3:16-4:2, 4:5]", 2, 11}},
      {&kJohn, "3:16, 18-20", {"[3:16, 3:18-20]", 2, 11}},
      {&kJohn, "3:16; 18", {"[3:16, 18]", 2, 8}},
      {&kJohn, "3-5, 7", {"[3-5, 7]", 2, 6}},
      // Roman numerals are chapters only.
      {&kJohn, "iii, 15", {"[3:15]", 2, 7}},
      {&kJohn, "iii, 15-17", {"[3:15-17]", 2, 10}},
      {&kJohn, "iii, iv", {"[3, 4]", 2, 7}},
      {&kJohn, "iii; 15", {"[3, 15]", 2, 7}},
      {&kJohn, "iii, 5:1", {"[3, 5:1]", 2, 8}},
      {&kJohn, "iii-iv, 5", {"[3-4, 5]", 2, 9}},
      {&kJohn, "iii, 40", {"[3]", 1, 3}},
      {&kJohn, "iv", {"[4]", 1, 2}},
      {&kJohn, "3:iv", {"[]", 0, 0}},
      {&kJohn, "3:16, iv", {"[3:16]", 1, 4}},
      {&kJohn, "3-iv", {"[3-4]", 1, 4}},
      {&kJohn, "3:16-iv", {"[]", 0, 0}},
      {&kJohn, "3-4:v", {"[]", 0, 0}},
      {&kJohn, "xxii", {"[]", 0, 0}},
      // "f" and "ff".
      {&kJohn, "3:16 f", {"[3:16-17]", 1, 6}},
      {&kJohn, "3:16 ff", {"[3:16-36]", 1, 7}},
      {&kJohn, "3:36 f", {"[3:36]", 1, 6}},
      {&kJohn, "3:16-18 ff", {"[3:16-36]", 1, 10}},
      {&kJohn, "3:16-4:2 f", {"[3:16-4:3]", 1, 10}},
      {&kJohn, "3 ff", {"[3]", 1, 4}},
      {&kJohn, "3:40 f", {"[]", 0, 0}},
      {&kLong, "1:254 f", {"[1:254-255]", 1, 7}},
      {&kLong, "1:255 f", {"[1:255]", 1, 7}},
      {&kLong, "1:999 f", {"[1:255]", 1, 7}},
      // Existence, and the node cut before a '.' part or a range to 255.
      {&kJohn, "3.40", {"[3]", 1, 1}},
      {&kJohn, "3:40", {"[]", 0, 0}},
      {&kJohn, "3.16", {"[3:16]", 1, 4}},
      {&kJohn, "21.25-30", {"[21]", 1, 2}},
      {&kJohn, "21:25-30", {"[]", 0, 0}},
      {&kJohn, "3:16-999", {"[3:16]", 1, 4}},
      {&kJohn, "3:16-300, 4:1", {"[3:16]", 1, 4}},
      {&kJohn, "3:16-4.99", {"[]", 0, 0}},  // cut to 3:16-4, which runs backwards
      {&kJohn, "3:", {"[3]", 1, 1}},
      {&kJohn, "3:16-", {"[3:16]", 1, 4}},
      {&kJohn, "3-3", {"[3-3]", 1, 3}},
      {&kJohn, "5-3", {"[]", 0, 0}},
      {&kJohn, "3:18-16", {"[]", 0, 0}},
      {&kJohn, "4:1-3:5", {"[]", 0, 0}},
      {&kJohn, "21", {"[21]", 1, 2}},
      {&kJohn, "22", {"[]", 0, 0}},
      {&kJohn, "0", {"[]", 0, 0}},
      {&kJohn, "0:1", {"[]", 0, 0}},
      {&kJohn, "3:0", {"[]", 0, 0}},
      {&kJohn, "0-3", {"[]", 0, 0}},
      {&kJohn, "300", {"[]", 0, 0}},
      {&kJohn, "3:40, 4:1", {"[]", 0, 0}},
      {&kJohn, "21:25, 26", {"[21:25]", 1, 5}},
      {&kJohn, "", {"[]", 0, 0}},
      // Where the lexer stops, the reference stops.
      {&kJohn, "3:16\n\n4:1", {"[3:16]", 1, 4}},
      {&kJohn, "3:16,\n4:1", {"[3:16, 4:1]", 2, 9}},
      {&kJohn, "3:5%", {"[3]", 1, 1}},
      {&kJohn, "3:1000", {"[3]", 1, 1}},
      {&kJohn, "3:16, 1000", {"[3:16]", 1, 4}},
      {&kJohn, "3:16b-18a", {"[3:16-18]", 1, 9}},
      // A book of one chapter: every bare number is a verse.
      {&kJude, "5", {"[1:5]", 1, 1}},
      {&kJude, "3-5", {"[1:3-5]", 1, 3}},
      {&kJude, "1", {"[1:1]", 1, 1}},
      {&kJude, "3; 5", {"[1:3, 1:5]", 2, 4}},
      {&kJude, "1:5", {"[1:5]", 1, 3}},
      {&kJude, "iv", {"[]", 0, 0}},
      {&kJude, "26", {"[]", 0, 0}},
      // A chapter without verses has no whole chapter either.
      {&kGap, "2", {"[]", 0, 0}},
      {&kGap, "1-3", {"[1-3]", 1, 3}},
      {&kGap, "2-3", {"[]", 0, 0}},
      // Without a verse table nothing is validated.
      {nullptr, "3:16 ff", {"[3:16]", 1, 7}},
      {nullptr, "3:16 f", {"[3:16-17]", 1, 6}},
      {nullptr, "3:255 f", {"[3:255]", 1, 7}},
      {nullptr, "5-3", {"[5-3]", 1, 3}},
      {nullptr, "22", {"[22]", 1, 2}},
      {nullptr, "0", {"[0]", 1, 1}},
      {nullptr, "300", {"[255]", 1, 3}},
      {nullptr, "3:16-999", {"[3:16-255]", 1, 8}},
      {nullptr, "3:40, 4:1", {"[3:40, 4:1]", 2, 9}},
      {nullptr, "5", {"[5]", 1, 1}},
  };
  // Each row's Outcome is compared whole, and the row's text is printed when it fails.
  for (const auto& r : kRows) EXPECT_EQ(run(r.table, r.text), r.want) << r.text;
}

// next_verse_chapter returns the chapter that a bare number after the given separator, node and
// segment belongs to. It returns none when such a number would be a chapter.
TEST(Resolver, NextVerseChapter) {
  // The node pointers in the rows point into these lists, which live until the test ends.
  const SegmentList digits = SegmentList::parse("3");
  const SegmentList roman = SegmentList::parse("iii");
  const SegmentList verse = SegmentList::parse("3:16");
  const Segment chapter = Segment::full_chapter(3);
  const Segment range = Segment::chapter_range(3, 4);
  const Segment verse_segment = Segment::verse(3, 16);
  // Row four passes only this segment: after ',' the end chapter, 4, carries over, not the start
  // chapter.
  const Segment across = Segment::verses_across_chapters(3, 16, 4, 2);
  const struct {
    const ChapterVerses* table;
    std::optional<char32_t> separator;
    const SegmentNode* node;
    const Segment* segment;
    int want;  // 0: none
  } kRows[] = {
      {&kJohn, U',', &verse.nodes[0], &verse_segment, 3},
      {&kJohn, std::nullopt, &verse.nodes[0], &verse_segment, 3},
      {&kJohn, U';', &verse.nodes[0], &verse_segment, 0},
      {&kJohn, U',', nullptr, &across, 4},
      {&kJohn, U',', &roman.nodes[0], &chapter, 3},
      {&kJohn, U',', &roman.nodes[0], &range, 4},
      {&kJohn, U';', &roman.nodes[0], &chapter, 0},
      {&kJohn, std::nullopt, &roman.nodes[0], &chapter, 0},
      {&kJohn, U',', &digits.nodes[0], &chapter, 0},
      {&kJohn, U',', nullptr, nullptr, 0},
      {&kJude, U';', nullptr, nullptr, 1},
      {nullptr, U',', &verse.nodes[0], &verse_segment, 3},
  };
  for (const auto& r : kRows) {
    // value_or(0) turns "no chapter" into the rows' 0.
    EXPECT_EQ(Resolver{r.table}.next_verse_chapter(r.separator, r.node, r.segment).value_or(0),
              r.want);
  }
}

// Any bytes, in long runs or mixed at random, give a result in linear time:
// the grammar's invariants hold and the resolver never reads past them.
TEST(Resolver, AnyBytesInLinearTime) {
  // Texts of about `size` bytes (the random one twice that).
  const auto texts_of = [](std::size_t size) {
    // Each piece, repeated into a long run, stresses one pattern. Examples are endless commas,
    // lone roman digits, invalid bytes or an en dash.
    std::vector<std::string> texts;
    for (std::string_view piece : {"1", "1,", "1:1-2:3; ", "3:16 ff, ", "iii, 15, ", ", ", "-", "i",
                                   " ", "1 ", "\xFF", "1\n", "\xE2\x80\x93"}) {
      texts.push_back(test_support::run_of("", piece, size));
    }
    // A long stretch of spaces between a separator and the next number, and on the next line
    // before a trailing "f". Scanning either gap must stay linear.
    texts.push_back("3:16, " + std::string(size, ' ') + "4");
    texts.push_back("3:16 " + std::string(size, ' ') + "f");
    // The alphabet mixes reference characters with invalid and truncated UTF-8 ("\xFF",
    // "\xE2\x80"), so that the noise hits every lexer state.
    const std::string_view alphabet[] = {
        "0",    "1",        "2", "5", "9",  " ",        ":",
        ";",    ",",        ".", "-", "i",  "v",        "x",
        "C",    "f",        "b", "%", "\n", "\xC2\xA0", "\xE2\x80\x93",
        "\xFF", "\xE2\x80", "a"};
    // A fixed seed gives the same noise on every run.
    std::mt19937 rng(20240601);
    std::string noise;
    while (noise.size() < 2 * size) noise += alphabet[rng() % std::size(alphabet)];
    texts.push_back(noise);
    return texts;
  };
  const auto check = [](const std::string& text) {
    const SegmentList list = SegmentList::parse(text);
    // The lexer must stop inside the text and on a character boundary, never in the middle of a
    // multi-byte sequence.
    ASSERT_LE(list.end(), text.size());
    ASSERT_TRUE(unicode::is_char_boundary(text, list.end()));
    for (std::size_t i = 0; i < list.nodes.size(); ++i) {
      const SegmentNode& node = list.nodes[i];
      // A node that has both a range and a verse part must have the verse number set.
      ASSERT_TRUE(!node.range || !node.verse || node.verse->number);
      // A range verse appears only when the range itself has a number.
      ASSERT_TRUE(!node.range_verse || (node.range && node.range->number));
      // Only the last node of the list may be incomplete.
      ASSERT_TRUE(!node.is_incomplete() || i + 1 == list.nodes.size());
    }
    for (const ChapterVerses* table :
         {&kJohn, &kJude, static_cast<const ChapterVerses*>(nullptr)}) {
      const Resolution r = Resolver{table}.resolve(list.nodes);
      // Whatever the table, the resolver stays within the lexer's nodes and end. It also yields at
      // most one segment per consumed node.
      ASSERT_LE(r.consumed_nodes, list.nodes.size());
      ASSERT_LE(r.end, list.end());
      ASSERT_LE(r.segments.size(), r.consumed_nodes);
    }
  };
  const auto check_all = [&](const std::vector<std::string>& texts) {
    for (const std::string& text : texts) check(text);
  };
  // check_all is timed on the texts built by texts_of. The helper judges from those times whether
  // the growth is linear.
  EXPECT_TRUE(test_support::takes_linear_time(1 << 20, texts_of, check_all));
}

}  // namespace
}  // namespace kavro
