// The hand-written candidate scanner against the compiled candidate pattern
// of the same names: both must find the same matches, on random names and
// texts built to hit every fold and boundary case, and on prose with the
// default names.
#include "data/name_scanner.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "data/book_regexes.h"
#include "data/books.h"
#include "testing/scans.h"

namespace kavro {
namespace {

using test_support::random_text;

std::vector<Span> scanner_matches(const NameScanner& scanner, std::string_view text) {
  return test_support::all_matches(
      text, [&](std::string_view t, std::size_t pos) { return scanner.find(t, pos); });
}

TEST(NameScanner, OnlyForNonEmptyAsciiNames) {
  const struct {
    std::vector<std::string> names;
    bool built;
  } kRows[] = {
      {{"gen", "1 john"}, true},
      {{}, true},
      {{"gen", ""}, false},
      {{"g\xC3\xA9nesis"}, false},
  };
  for (const auto& r : kRows) {
    EXPECT_EQ(NameScanner::create(r.names).has_value(), r.built) << testing::PrintToString(r.names);
  }
}

TEST(NameScanner, FindsWhatTheCandidatePatternFinds) {
  // Names (normalised, so lower case) may hold word and non-word
  // characters; texts add upper case,
  // the Kelvin sign and the long s (which fold to k and s), characters one
  // byte away from them, other non-ASCII letters and line breaks.
  const std::vector<std::string> name_pieces = {"k", "s", "a", "1", "_", " ", ".", "-"};
  const std::vector<std::string> text_pieces = {"k",
                                                "s",
                                                "K",
                                                "S",
                                                "a",
                                                "A",
                                                "1",
                                                "_",
                                                " ",
                                                ".",
                                                "-",
                                                "\n",
                                                "\xE2\x84\xAA",
                                                "\xC5\xBF",
                                                "\xC3\xA9",
                                                "\xC4\xB0",
                                                "\xC4\xB1",
                                                "\xE2\x84\xAB",
                                                "\xC5\xBE",
                                                "\xE2\x80\x83"};
  std::mt19937 rng(61);
  for (int round = 0; round < 400; ++round) {
    std::set<std::string> name_set;
    const std::size_t count = 1 + rng() % 12;
    while (name_set.size() < count) name_set.insert(random_text(rng, name_pieces, 1 + rng() % 4));
    const std::vector<std::string> names(name_set.begin(), name_set.end());
    const auto built = BookRegexes::create(names);
    ASSERT_TRUE(built.ok());
    ASSERT_NE(built->candidate_scanner, nullptr);
    for (int t = 0; t < 5; ++t) {
      const std::string text = random_text(rng, text_pieces, rng() % 300);
      ASSERT_EQ(scanner_matches(*built->candidate_scanner, text),
                built->candidate_regex->find_all(text))
          << testing::PrintToString(names) << " in " << testing::PrintToString(text);
    }
  }
}

TEST(NameScanner, DefaultNamesInProse) {
  const Books books = Books::defaults();
  ASSERT_NE(books.regexes.candidate_scanner, nullptr);
  const std::vector<std::string> pieces = {"John",
                                           "JOHN",
                                           "jOhn",
                                           "1 Cor",
                                           "1Cor.",
                                           "ii kings",
                                           "Kings",
                                           "Song of Songs",
                                           "Is",
                                           "is",
                                           "this",
                                           "Gen.",
                                           "gen1:1",
                                           "Jude",
                                           "Re",
                                           "Phil",
                                           "phm",
                                           "\xE2\x84\xAA"
                                           "ings",
                                           "I\xC5\xBF"
                                           "a",
                                           "Ma\xC5\xBF"
                                           "s",
                                           "caf\xC3\xA9",
                                           " ",
                                           " ",
                                           " ",
                                           "\n",
                                           "3:16",
                                           "-",
                                           ".",
                                           ",",
                                           "_",
                                           "x",
                                           "12"};
  std::mt19937 rng(5);
  for (int round = 0; round < 50; ++round) {
    const std::string text = random_text(rng, pieces, 2000);
    ASSERT_EQ(scanner_matches(*books.regexes.candidate_scanner, text),
              books.regexes.candidate_regex->find_all(text));
  }
}

// Arbitrary bytes are not valid text, but reading them must stay inside the
// text and move forward: a truncated Kelvin sign or long s at the very end
// is the case to watch.
TEST(NameScanner, ArbitraryBytesStayInBounds) {
  const auto scanner = NameScanner::create({"k", "ks", "s"});
  ASSERT_TRUE(scanner.has_value());
  std::mt19937 rng(3);
  const std::vector<std::string> pieces = {"k",    " ",    "\xE2", "\x84",
                                           "\xAA", "\xC5", "\xBF", "\xFF"};
  for (int round = 0; round < 2000; ++round) {
    const std::string text = random_text(rng, pieces, rng() % 12);
    EXPECT_TRUE(test_support::stay_in_bounds(scanner_matches(*scanner, text), text.size()))
        << testing::PrintToString(text);
  }
}

}  // namespace
}  // namespace kavro
