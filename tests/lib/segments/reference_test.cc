/*
 * Checks that BibleData::parse, built from the default data, finds the first book reference in
 * free text and returns its book number and segments, or no passage when the text holds none. Each
 * row gives the input, the expected book and the dumped segments.
 */
#include <gtest/gtest.h>

#include "data/bible_data.h"
#include "lib/segments/dump.h"

namespace kavro {
namespace {

// Built once, on first use, and shared by every row. value() assumes that create succeeds with
// empty options.
const BibleData& defaults() {
  static const BibleData data = BibleData::create({}).value();
  return data;
}

// A reference to a verse that does not exist yields nothing. "John 3:40" finds no passage, but
// "John 3.40" still yields chapter 3 alone, as the resolver rows show.
TEST(BibleDataParse, ReadsTheFirstReference) {
  const struct {
    const char* text;
    int book;  // 0: no passage
    const char* segments;
  } kRows[] = {
      {"John 3:16", 43, "[3:16]"},
      {"see John 3:16 here", 43, "[3:16]"},
      {"John 3:16-18, 20; 4:1", 43, "[3:16-18, 3:20, 4:1]"},
      {"John iii, 15", 43, "[3:15]"},
      {"Jude 5", 65, "[1:5]"},
      {"Note\nGen 1:1", 1, "[1:1]"},
      {"1 John 3:16", 62, "[3:16]"},
      // A name's space as any word space: no-break, narrow no-break, a
      // wrapped line; a tab, two spaces and a blank line are none.
      {"1\u00A0John 3:16", 62, "[3:16]"},
      {"see 1\u202FCor 13:4", 46, "[13:4]"},
      {"1 \r\n\tJohn 3:16", 62, "[3:16]"},
      {"1\tJohn 3:16", 43, "[3:16]"},
      {"1  John 3:16", 43, "[3:16]"},
      {"1\n\nJohn 3:16", 43, "[3:16]"},
      {"Gen", 0, ""},
      {"Gen 51:1", 0, ""},
      {"hello", 0, ""},
      {"Johnny 3:16", 0, ""},
      {"John 3:40", 0, ""},
      {"John 3.40", 43, "[3]"},
  };
  for (const auto& r : kRows) {
    const auto passage = defaults().parse(r.text);
    if (r.book == 0) {
      EXPECT_FALSE(passage.has_value()) << r.text;
      continue;
    }
    ASSERT_TRUE(passage.has_value()) << r.text;
    EXPECT_EQ(passage->book, r.book) << r.text;
    EXPECT_EQ(testing::dump(passage->segments), r.segments) << r.text;
  }
}

}  // namespace
}  // namespace kavro
