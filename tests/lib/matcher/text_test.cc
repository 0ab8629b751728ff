#include "matcher/text.h"

#include <gtest/gtest.h>

#include <string>

namespace kavro {
namespace {

// "\xC2\xAD" is U+00AD SOFT HYPHEN, "\xE2\x80\x90" U+2010 HYPHEN.
TEST(SearchText, RemovesHyphenationBetweenLetters) {
  const struct {
    std::string in;
    std::string searched;
  } kRows[] = {
      {"Gen-\nesis 1:1", "Genesis 1:1"},
      {"Gen- \t\r\n  esis", "Genesis"},
      {"Gen\xE2\x80\x90\nesis", "Genesis"},
      {"Gen\xC2\xAD"
       "esis",
       "Genesis"},  // soft hyphen, no line break
      {"Gen\xC2\xAD\n"
       "esis",
       "Genesis"},                                  // soft hyphen with its line break
      {"\xC3\xA9-\n\xC3\xA9", "\xC3\xA9\xC3\xA9"},  // non-ASCII letters
      {"3-\n4", "3-\n4"},                           // digits are no letters
      {"a-\n4", "a-\n4"},
      {"-\nesis", "-\nesis"},            // at the very start
      {"Gen-\n", "Gen-\n"},              // nothing follows
      {"Gen- esis", "Gen- esis"},        // no line feed
      {"Gen-\r esis", "Gen-\r esis"},    // a lone CR is no line break
      {"Gen-\n\nesis", "Gen-\n\nesis"},  // a blank line stays
      {"a\xC2\xAD\xC2\xAD"
       "b",
       "a\xC2\xAD\xC2\xAD"
       "b"},  // each soft hyphen has the other beside it
      {"", ""},
  };
  for (const auto& r : kRows) {
    const SearchText st(r.in);
    EXPECT_EQ(st.text(), r.searched) << r.in;
  }
}

TEST(SearchText, BorrowsTheTextWhenNothingIsRemoved) {
  const std::string text = "John 3:16";
  const SearchText st(text);
  EXPECT_EQ(st.text().data(), text.data());
  EXPECT_TRUE(st.offsets().empty());
}

TEST(SearchText, MapsOffsetsBackPastEachRemoval) {
  // Removals: "-\n" at caller byte 3 (copy position 3), the soft hyphen at
  // caller byte 12 (copy position 10).
  const std::string text =
      "Gen-\nesis Ex\xC2\xAD"
      "od";
  const SearchText st(text);
  ASSERT_EQ(st.text(), "Genesis Exod");
  const struct {
    std::size_t in, out;
  } kRows[] = {{0, 0}, {2, 2}, {3, 5}, {7, 9}, {9, 11}, {10, 14}, {11, 15}, {12, 16}};
  for (const auto& r : kRows) EXPECT_EQ(st.map_back(r.in), r.out) << r.in;
  // The form with a place kept between calls, forwards and backwards.
  std::size_t hint = 0;
  for (const auto& r : kRows) EXPECT_EQ(st.map_back(r.in, hint), r.out) << r.in;
  for (auto r = std::rbegin(kRows); r != std::rend(kRows); ++r) {
    EXPECT_EQ(st.map_back(r->in, hint), r->out) << r->in;
  }
}

}  // namespace
}  // namespace kavro
