// The hand-written hyphenation scanner (matcher/text.cc) against the
// compiled form of the same pattern: both must find the same matches.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "matcher/text.h"
#include "testing/scans.h"
#include "util/regex.h"

namespace kavro {
namespace {

std::vector<Span> scanner_matches(std::string_view text) {
  return test_support::all_matches(text, detail::next_hyphenation);
}

TEST(Hyphenation, ScannerFindsWhatThePatternFinds) {
  auto regex = Regex::compile(detail::kHyphenationPattern);
  ASSERT_TRUE(regex.ok());
  // Pieces that make every alternative and its near misses likely.
  const std::vector<std::string> pieces = {
      "-", "\xE2\x80\x90", "\xC2\xAD", " ", "\t", "\r", "\n", "a", "1", "\xC3\xA9", "\xE2\x80\x91"};
  std::mt19937 rng(7);
  std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
  std::uniform_int_distribution<int> length(0, 40);  // past one 16-byte block
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    for (int i = length(rng); i > 0; --i) text += pieces[pick(rng)];
    ASSERT_EQ(scanner_matches(text), (*regex)->find_all(text)) << testing::PrintToString(text);
  }
}

}  // namespace
}  // namespace kavro
