// The hand-written book-name scanner against the three patterns it stands
// for, compiled by the regex engine from the same names: both must find the
// same matches, on random names and texts in many scripts built to hit every
// fold and boundary case, and on prose.
#include "data/name_scanner.h"

#include <gtest/gtest.h>

#include <optional>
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

// The three patterns of a name list, compiled by the engine.
struct Compiled {
  std::shared_ptr<const Regex> candidate;
  std::shared_ptr<const Regex> whole_name;
  std::shared_ptr<const Regex> reference;
};

Compiled compile(const std::vector<std::string>& names) {
  const auto texts = detail::book_pattern_texts(BookRegexes::create(names).alternation,
                                                detail::ascii_boundary(names));
  return {Regex::compile(texts[0]).value(), Regex::compile(texts[1]).value(),
          Regex::compile(texts[2]).value()};
}

// Checks every pattern of `names` on `text`: all candidates, all whole names
// and the first reference name.
void expect_same(const NameScanner& scanner, const Compiled& patterns,
                 const std::vector<std::string>& names, std::string_view text) {
  const auto where = [&] {
    return testing::PrintToString(names) + " in " + testing::PrintToString(std::string(text));
  };
  ASSERT_EQ(
      test_support::all_matches(
          text, [&](std::string_view t, std::size_t at) { return scanner.find_candidate(t, at); }),
      patterns.candidate->find_all(text))
      << where();
  std::vector<Span> whole;
  for (const Captures& c : patterns.whole_name->captures_all(text)) whole.push_back(*c.group(1));
  ASSERT_EQ(
      test_support::all_matches(
          text, [&](std::string_view t, std::size_t at) { return scanner.find_whole_name(t, at); }),
      whole)
      << where();
  const auto caps = patterns.reference->captures(text);
  ASSERT_EQ(scanner.find_reference_name(text, 0), caps ? caps->group(1) : std::nullopt) << where();
}

// Random name lists (normalised as the book table normalises them) and
// random texts from the same kind of pieces, in upper and lower case.
void run_random(std::uint32_t seed, int rounds, const std::vector<std::string>& name_pieces,
                const std::vector<std::string>& text_pieces) {
  std::mt19937 rng(seed);
  for (int round = 0; round < rounds; ++round) {
    std::set<std::string> name_set;
    const std::size_t count = 1 + rng() % 12;
    for (int tries = 0; name_set.size() < count && tries < 100; ++tries) {
      std::string name = Books::normalize_book_name(random_text(rng, name_pieces, 1 + rng() % 4));
      if (!name.empty()) name_set.insert(std::move(name));
    }
    const std::vector<std::string> names(name_set.begin(), name_set.end());
    const NameScanner scanner(names);
    const Compiled patterns = compile(names);
    for (int t = 0; t < 5; ++t) {
      expect_same(scanner, patterns, names, random_text(rng, text_pieces, rng() % 200));
      if (testing::Test::HasFatalFailure()) return;
    }
  }
}

TEST(NameScanner, AsciiNamesFindWhatThePatternsFind) {
  // Texts add upper case, the Kelvin sign and the long s (which fold to k
  // and s but are no ASCII word characters), characters one byte away from
  // them, other letters beyond ASCII and line breaks.
  run_random(61, 400, {"k", "s", "a", "1", "_", " ", ".", "-"},
             {"k",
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
              "\xE2\x80\x83"});
}

// A name's single space between two characters that are not white space
// reads any word space (a space separator, or a line break with blanks
// beside it); other white space in a name stands for itself. Names with
// both kinds share prefixes, so that the two readings meet at one place.
TEST(NameScanner, WordSpacesFindWhatThePatternsFind) {
  run_random(35, 800, {"a", "b", " ", " ", "\t", "\xC2\xA0", "\n"},
             {"a", "A", "b", " ", " ", "\t", "\n", "\r\n", "\r", "\xC2\xA0", "\xE2\x80\xAF",
              "\xE2\x80\x89", ".", "\xC2\xA0 "});
}

// Pieces in many scripts: accents (precomposed and combining), Greek with
// its three sigmas and tonos, Cyrillic, scripts without case (Hebrew, Han,
// Devanagari with a spacing mark), the Kelvin sign and long s, dotted and
// dotless i, sharp s, a non-ASCII digit, connector punctuation, a join
// control, a letter newer than the engine's Unicode data, spaces, digits and
// punctuation.
const std::vector<std::string> kUnicodePieces = {"g",
                                                 "e",
                                                 "k",
                                                 "s",
                                                 "i",
                                                 "1",
                                                 " ",
                                                 ".",
                                                 "-",
                                                 "_",
                                                 "\xC3\xA9",
                                                 "\xC3\x89",
                                                 "e\xCC\x81",
                                                 "\xCC\x81",
                                                 "\xC3\xB1",
                                                 "\xCF\x83",
                                                 "\xCF\x82",
                                                 "\xCE\xA3",
                                                 "\xCE\xAC",
                                                 "\xCE\x86",
                                                 "\xCE\xB1",
                                                 "\xD0\xB4",
                                                 "\xD0\x94",
                                                 "\xD1\x8F",
                                                 "\xD0\xAF",
                                                 "\xD7\x90",
                                                 "\xE4\xB8\xAD",
                                                 "\xE0\xA4\x95",
                                                 "\xE0\xA4\xBE",
                                                 "\xE2\x84\xAA",
                                                 "\xC5\xBF",
                                                 "\xC4\xB0",
                                                 "\xC4\xB1",
                                                 "I",
                                                 "\xC3\x9F",
                                                 "\xE1\xBA\x9E",
                                                 "\xD9\xA3",
                                                 "\xE2\x80\xBF",
                                                 "\xE2\x80\x8D",
                                                 "\xF0\x91\xBC\x84",
                                                 "\xC2\xB5",
                                                 "\xCE\xBC",
                                                 "\xE2\x80\x83",
                                                 ",",
                                                 "\n",
                                                 "S",
                                                 "K"};

TEST(NameScanner, UnicodeNamesFindWhatThePatternsFind) {
  run_random(7, 600, kUnicodePieces, kUnicodePieces);
}

// The scan reads sixteen bytes at a time and tells word bytes from others
// with masks, so every kind of byte is put next to names (before, between
// and after them) at every offset of a block and across its edge, under
// both word boundaries, for names that start with a letter, with a
// character that is no word character, and with one beyond ASCII.
TEST(NameScanner, EveryKindOfNeighbourAtEveryOffsetOfABlock) {
  const std::vector<std::string> neighbours = {
      // The ends of the ASCII word ranges and the bytes just outside them.
      "0", "9", "a", "z", "A", "Z", "_", "/", ":", "@", "[", "^", "`", "{", " ", "-",
      // Control bytes: 0x10..0x19 would be digits with 0x20 or-ed in.
      std::string(1, '\0'), "\x09", "\x0A", "\x10", "\x19", "\x1A", "\x1F", "\x7F",
      // Word characters of two to four bytes: é, a combining acute, an
      // Arabic-Indic digit, a Devanagari vowel sign, 中, the undertie
      // (connector punctuation), the zero width joiner, the Kelvin sign, a
      // Deseret letter.
      "\xC3\xA9", "\xCC\x81", "\xD9\xA3", "\xE0\xA4\xBE", "\xE4\xB8\xAD", "\xE2\x80\xBF",
      "\xE2\x80\x8D", "\xE2\x84\xAA", "\xF0\x90\x90\x80",
      // And no word characters: the no-break space, ×, an em dash, the
      // ideographic space, an emoji, a Kawi letter (newer than the engine's
      // data).
      "\xC2\xA0", "\xC3\x97", "\xE2\x80\x94", "\xE3\x80\x80", "\xF0\x9F\x98\x80",
      "\xF0\x91\xBC\x84"};
  const struct {
    std::vector<std::string> names;
    std::vector<std::string> written;  // one way each name stands in a text
  } kTables[] = {
      {{"gen"}, {"Gen"}},
      {{"gen", "-ex"}, {"GEN", "-Ex"}},
      {{"gen", "\xC3\xA9xodo"}, {"gEN", "\xC3\x89XODO"}},
      {{"gen", "-ex", "\xC3\xA9xodo"}, {"Gen", "-EX", "\xC3\x89xodo"}},
  };
  for (const auto& t : kTables) {
    const NameScanner scanner(t.names);
    const Compiled patterns = compile(t.names);
    for (const std::string& name : t.written) {
      for (const std::string& next : neighbours) {
        for (std::size_t at = 0; at <= 17; ++at) {
          const std::string text =
              std::string(at, ' ') + next + name + next + name + next + " 1:1 and more";
          expect_same(scanner, patterns, t.names, text);
          if (HasFatalFailure()) return;
        }
      }
    }
  }
}

TEST(NameScanner, NamesThatArePrefixesOfOthers) {
  // Few pieces, so that names share prefixes and whole names end inside
  // longer ones.
  run_random(
      11, 300, {"\xCE\xB1", "\xCF\x83", "\xCF\x82", "a", " "},
      {"\xCE\xB1", "\xCE\x91", "\xCF\x83", "\xCF\x82", "\xCE\xA3", "a", "A", " ", "1", "\xCC\x81"});
}

TEST(NameScanner, IndexOfIsExactMembership) {
  // "σοφος" and "σοφοσ" have one caseless form but are two names.
  const NameScanner scanner({"gen", "1 john", "john", "k",
                             "\xCF\x83\xCE\xBF\xCF\x86\xCE\xBF\xCF\x82",
                             "\xCF\x83\xCE\xBF\xCF\x86\xCE\xBF\xCF\x83", "g\xC3\xA9nesis"});
  const struct {
    const char* name;
    std::optional<std::size_t> want;
  } kRows[] = {
      {"gen", 0},
      {"1 john", 1},
      {"john", 2},
      {"joh", {}},  // a prefix of a name only
      {"johns", {}},
      {"", {}},
      {"Gen", {}},           // names are lower case; upper case never matches
      {"\xE2\x84\xAA", {}},  // the Kelvin sign folds to k but is not "k"
      {"k", 3},
      {"\xCF\x83\xCE\xBF\xCF\x86\xCE\xBF\xCF\x82", 4},
      {"\xCF\x83\xCE\xBF\xCF\x86\xCE\xBF\xCF\x83", 5},
      {"\xCF\x83\xCE\xBF\xCF\x86\xCE\xBF\xCE\xA3", {}},
      {"g\xC3\xA9nesis", 6},
      {"g\xC3\x89nesis", {}},
  };
  for (const auto& r : kRows) EXPECT_EQ(scanner.index_of(r.name), r.want) << r.name;
}

TEST(NameScanner, DefaultNamesInProse) {
  const Books books = Books::defaults();
  std::vector<std::string> names;
  for (const auto& [name, id] : books.id_by_name) names.push_back(name);
  const Compiled patterns = compile(names);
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
                                           "\xE2\x84\xAAings",
                                           "I\xC5\xBF"
                                           "a",
                                           "Ma\xC5\xBFs",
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
  const NameScanner& scanner = *books.regexes.scanner;
  std::mt19937 rng(5);
  for (int round = 0; round < 50 && !HasFatalFailure(); ++round) {
    const std::string text = random_text(rng, pieces, 2000);
    expect_same(scanner, patterns, names, text);
    // The first name from every line start as well, so that most lines
    // give one.
    for (std::size_t from = 0;;) {
      const std::string_view rest = std::string_view(text).substr(from);
      const auto caps = patterns.reference->captures(rest);
      ASSERT_EQ(scanner.find_reference_name(rest, 0), caps ? caps->group(1) : std::nullopt)
          << testing::PrintToString(std::string(rest));
      const std::size_t feed = text.find('\n', from);
      if (feed == std::string::npos) break;
      from = feed + 1;
    }
  }
}

TEST(NameScanner, NamesInSeveralScriptsInProse) {
  const std::vector<std::string> names = {
      "g\xC3\xA9nesis",
      "\xC3\xA9xodo",
      "1 juan",
      "juan",
      "\xCE\xB9\xCF\x89\xCE\xAC\xCE\xBD\xCE\xBD\xCE\xB7\xCF\x82",  // ιωάννης
      "\xCE\xB9\xCF\x89",                                          // ιω
      "\xD0\xB4\xD0\xB5\xD1\x8F\xD0\xBD\xD0\xB8\xD1\x8F",          // деяния
      "\xD7\x91\xD7\xA8\xD7\x90\xD7\xA9\xD7\x99\xD7\xAA",          // בראשית
      "\xE5\x89\xB5"};                                             // 創
  const NameScanner scanner(names);
  const Compiled patterns = compile(names);
  const std::vector<std::string> pieces = {
      "En ",
      "el libro de ",
      "G\xC3\x89NESIS",
      "G\xC3\xA9nesis ",
      "\xC3\x89xodo",
      "a\xC3\x89xodo",
      "1 Juan",
      "1 JUAN",
      "juanito",
      " 3:16",
      " 2,3",
      "; ",
      ".",
      "\n",
      " ",
      "\xCE\x99\xCE\xA9\xCE\x86\xCE\x9D\xCE\x9D\xCE\x97\xCE\xA3",  // ΙΩΆΝΝΗΣ
      "\xCE\x99\xCF\x89\xCE\xAC\xCE\xBD\xCE\xBD\xCE\xB7\xCF\x83",  // Ιωάννησ
      "\xCE\xBA\xCE\xB1\xCE\xB9 ",
      "\xD0\x94\xD0\x95\xD0\xAF\xD0\x9D\xD0\x98\xD0\xAF",
      "\xD0\xB2 ",
      "\xD7\x91\xD7\xA8\xD7\x90\xD7\xA9\xD7\x99\xD7\xAA",
      "\xE5\x89\xB5\xE4\xB8\x96",
      "\xE2\x80\x9C",
      "\xE2\x80\x94",
      "\xC2\xA0"};
  std::mt19937 rng(29);
  for (int round = 0; round < 200 && !HasFatalFailure(); ++round) {
    expect_same(scanner, patterns, names, random_text(rng, pieces, 300));
  }
}

// Arbitrary bytes are not valid text, but reading them must stay inside the
// text and move forward: a truncated character at the very end is the case
// to watch.
TEST(NameScanner, ArbitraryBytesStayInBounds) {
  const std::vector<std::vector<std::string>> tables = {{"k", "ks", "s"},
                                                        {"\xC3\xA9k", "\xCF\x83", "s"}};
  const std::vector<std::string> pieces = {"k",    " ",    "\xE2", "\x84", "\xAA", "\xC5",
                                           "\xBF", "\xFF", "\xC3", "\xA9", "\xCF", "\x83"};
  for (const auto& names : tables) {
    const NameScanner scanner(names);
    std::mt19937 rng(3);
    for (int round = 0; round < 2000; ++round) {
      const std::string text = random_text(rng, pieces, rng() % 12);
      for (const auto find : {&NameScanner::find_candidate, &NameScanner::find_whole_name}) {
        EXPECT_TRUE(test_support::stay_in_bounds(
            test_support::all_matches(
                text, [&](std::string_view t, std::size_t at) { return (scanner.*find)(t, at); }),
            text.size()))
            << testing::PrintToString(text);
      }
    }
  }
}

}  // namespace
}  // namespace kavro
