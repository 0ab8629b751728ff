// The hand-written bare-reference scanner against the compiled pattern: both
// must find the same matches.
#include "matcher/bare_reference.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "matcher/context.h"
#include "testing/scans.h"

namespace kavro {
namespace {

using test_support::random_text;

std::vector<Span> scanner_matches(std::string_view text) {
  return test_support::all_matches(text, detail::next_bare_reference);
}

TEST(BareReferenceScanner, FindsWhatThePatternFinds) {
  // ASCII digits and digits of other scripts (Arabic-Indic, fullwidth, and
  // a Kawi digit, newer than some engines' tables), word and non-word
  // characters on both sides, blanks and other white space.
  const std::vector<std::string> pieces = {"1",
                                           "9",
                                           "0",
                                           ":",
                                           ":",
                                           " ",
                                           "\t",
                                           "\n",
                                           "a",
                                           "_",
                                           "-",
                                           "\xD9\xA3",
                                           "\xEF\xBC\x91",
                                           "\xF0\x91\xBD\x90",
                                           "\xE2\x84\xAA",
                                           "\xC3\xA9",
                                           "\xC2\xA0"};
  std::mt19937 rng(11);
  for (int round = 0; round < 20000; ++round) {
    const std::string text = random_text(rng, pieces, rng() % 24);
    ASSERT_EQ(scanner_matches(text), bare_reference_regex().find_all(text))
        << testing::PrintToString(text);
  }
}

TEST(BareReferenceScanner, Prose) {
  const std::vector<std::string> pieces = {
      "see ", "3:16", "12 : 4", "1234:5",     "v3:1",        "at 10:30 ",    "John ", "x",
      "\n",   ", ",   "3:\t4",  "ratio 2:1.", "\xD9\xA3:1 ", "3\xD9\xA3:1 ", "::",    ": 5"};
  std::mt19937 rng(12);
  for (int round = 0; round < 20; ++round) {
    const std::string text = random_text(rng, pieces, 3000);
    ASSERT_EQ(scanner_matches(text), bare_reference_regex().find_all(text));
  }
}

// Arbitrary bytes are not valid text, but the scan must stay inside them
// and move forward.
TEST(BareReferenceScanner, ArbitraryBytesStayInBounds) {
  const std::vector<std::string> pieces = {"1", ":", " ", "\xD9", "\xA3", "\xF0", "\x91", "\xFF"};
  std::mt19937 rng(13);
  for (int round = 0; round < 5000; ++round) {
    const std::string text = random_text(rng, pieces, rng() % 12);
    EXPECT_TRUE(test_support::stay_in_bounds(scanner_matches(text), text.size()))
        << testing::PrintToString(text);
  }
}

}  // namespace
}  // namespace kavro
