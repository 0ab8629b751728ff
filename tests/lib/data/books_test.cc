#include "data/books.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "util/regex.h"

namespace kavro {
namespace {

Book book(BookId id, std::string name, std::string abbrev, std::optional<std::string> osis,
          std::vector<std::string> names, std::vector<std::string> ambiguous = {}) {
  return Book{id,
              std::move(name),
              std::move(abbrev),
              std::move(osis),
              std::move(names),
              std::move(ambiguous)};
}

// A small table in the shape of the default one.
BooksInput sample_books() {
  return {
      book(1, "Genesis", "Gn", "Gen", {"gen", "ge", "gn"}),
      book(7, "Judges", "Jgs", "Judg", {"judg", "jdg"}),
      book(23, "Isaiah", "Is", "Isa", {"isa", "is"}, {"is"}),
      book(30, "Amos", "Am", "Amos", {"amos", "am"}, {"am"}),
      book(43, "John", "Jn", "John", {"john", "jn"}),
      book(44, "Acts", "Acts", "Acts", {"acts", "act"}, {"act"}),
      book(45, "Romans", "Rom", "Rom", {"rom", "ro"}),
      book(57, "Philemon", "Phlm", "Phlm", {"philem"}),
      book(62, "1 John", "1 Jn", "1John", {"1 john", "1 j", "1john"}),
  };
}

const Books& sample() {
  static const Books table = Books::create(sample_books()).value();
  return table;
}

TEST(Books, NormalizeBookName) {
  const struct {
    const char* in;
    const char* want;
  } kRows[] = {
      {"Gen.", "gen"},
      {"  gen \t", "gen"},
      {"GEN", "gen"},
      {"Gen . .", "gen ."},       // only the full stops at the very end go
      {"Gen.. \xC2\xA0", "gen"},  // trim, strip stops, trim again
      {"\tGen.. \n", "gen"},      // the same in ASCII
      {"1  John", "1  john"},     // inner white space is kept
      {"\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3", "\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x82"},  // final sigma
      {"\xC4\xB0", "i\xCC\x87"},  // capital I with dot: two characters
      {"...", ""},
  };
  for (const auto& r : kRows) EXPECT_EQ(Books::normalize_book_name(r.in), r.want) << r.in;
}

TEST(Books, SearchAndLookups) {
  const Books& t = sample();
  const struct {
    const char* name;
    std::optional<BookId> want;
  } kRows[] = {
      {"Gen.", 1},
      {" gen ", 1},
      {"GEN", 1},
      {"Genesis", 1},
      {"Gen . .", std::nullopt},
      {"judg", 7},
      {"Jgs", std::nullopt},   // display abbreviation only
      {"Phlm", std::nullopt},  // OSIS code only
      {"philem", 57},
      {"1 JOHN", 62},
      {"1", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& r : kRows) EXPECT_EQ(t.search(r.name), r.want) << r.name;

  EXPECT_EQ(*t.get_name(62), "1 John");
  EXPECT_EQ(*t.get_abbrev(62), "1 Jn");
  EXPECT_EQ(*t.get_osis(62), "1John");
  for (const BookId none : {0, 2, 66, 255}) {
    EXPECT_EQ(t.get_name(none), nullptr);
    EXPECT_EQ(t.get_abbrev(none), nullptr);
    EXPECT_EQ(t.get_osis(none), nullptr);
  }
  EXPECT_EQ(t.ambiguous, (std::set<std::string>{"act", "am", "is"}));
  EXPECT_EQ(t.id_by_osis.at("1John"), 62);
}

TEST(Books, CreateFailures) {
  const Book john = book(43, "John", "Jn", "John", {"john", "jn"});
  const Book lev = book(3, "Leviticus", "Lv", "Lev", {"lev"});
  const struct {
    BooksInput in;
    const char* text;
  } kRows[] = {
      {{john, book(32, "Jonah", "Jon", "Jonah", {"Jn"})}, "`Jn` would mean both John and Jonah"},
      {{john, book(32, "Jonah", "Jon", "Jonah", {"jnh", "jn."})},
       "`jn.` would mean both John and Jonah"},
      {{john, book(32, "JOHN", "Jon", "Jonah", {})}, "`JOHN` would mean both John and JOHN"},
      {{lev, book(3, "Leviticus", "Lv", "Lev", {})},
       "book id 3 is used more than once (by Leviticus)"},
      {{lev, book(3, "Numbers", "Nm", "Num", {"lev"})},
       "book id 3 is used more than once (by Numbers)"},
      // With both faults the name collision is the one reported.
      {{john, book(43, "Jonah", "Jon", "Jonah", {}), book(32, "X", "X", "X", {"jn"})},
       "`jn` would mean both John and X"},
  };
  for (const auto& r : kRows) {
    const auto t = Books::create(r.in);
    ASSERT_FALSE(t.ok()) << r.text;
    EXPECT_EQ(t.error(), KavroError::InvalidData(r.text));
  }
}

TEST(Books, AcceptedOddities) {
  // A shared OSIS code: both books keep it, the later one owns the look-up.
  // An ambiguous entry that is no name is still stored. A name that
  // normalises to nothing is no search name.
  const auto t = Books::create(
      {book(1, "Alpha", "A", "X", {" . "}, {"zz"}), book(2, "Beta", "B", "X", {"."})});
  ASSERT_TRUE(t.ok());
  EXPECT_EQ(*t->get_osis(1), "X");
  EXPECT_EQ(*t->get_osis(2), "X");
  EXPECT_EQ(t->id_by_osis.at("X"), 2);
  EXPECT_TRUE(t->ambiguous.count("zz"));
  EXPECT_EQ(t->id_by_name.size(), 2u);
  EXPECT_TRUE(t->candidates("a 1 b 2").empty());
}

TEST(Books, EmptyTable) {
  const auto t = Books::create({});
  ASSERT_TRUE(t.ok());
  EXPECT_EQ(t->regexes.alternation, "");
  EXPECT_EQ(t->search("gen"), std::nullopt);
  EXPECT_EQ(t->split_reference("Gen 1:1"), std::nullopt);
}

TEST(Books, AlternationIsLongestFirstThenByteOrder) {
  // A space between two characters of a name reads any word space.
  const std::string space = "(?-i:\\p{Zs}|(?: |\\t)*\\r?\\n(?: |\\t)*)";
  EXPECT_EQ(sample().regexes.alternation,
            "philemon|genesis|1" + space + "john|isaiah|judges|philem|romans|1john|acts|amos|"
            "john|judg|1" + space + "j|act|gen|isa|jdg|rom|am|ge|gn|is|jn|ro");
  EXPECT_EQ(detail::escape_book_name("a.b c#(x)-1+?"),
            "a\\.b" + space + "c\\#\\(x\\)\\-1\\+\\?");
  // Other white space in a name stands for itself.
  EXPECT_EQ(detail::escape_book_name("a  b\tc"), "a  b\tc");
  const auto t = Books::create({book(1, "a+b", "A", "A", {"c|d", "(e)"})});
  ASSERT_TRUE(t.ok());
  EXPECT_EQ(t->search("A+B"), 1);
  EXPECT_EQ(t->split_reference("see C|D 4")->first, 1);
  EXPECT_EQ(t->split_reference("c 4"), std::nullopt);
}

TEST(Books, SplitReference) {
  const struct {
    const char* text;
    std::optional<BookId> book;
    const char* rest;
  } kRows[] = {
      {"see Gen 1:1", 1, " 1:1"},
      {"Gen. 1:1", 1, " 1:1"},
      {"Gen.. 1:1", 1, ". 1:1"},
      {"John 3:16\nmore", 43, " 3:16"},
      {"John 3:16\r\nmore", 43, " 3:16\r"},
      {"1 John 3:16", 62, " 3:16"},  // the longest name wins
      {"1John", 62, ""},
      {"Note\nGen 1:1", 1, " 1:1"},
      {"Johnny 3:16", std::nullopt, ""},
      {"hello", std::nullopt, ""},
      {"Jgs 1:1", std::nullopt, ""},
      {"GENESIS", 1, ""},
  };
  for (const auto& r : kRows) {
    const auto got = sample().split_reference(r.text);
    if (!r.book) {
      EXPECT_EQ(got, std::nullopt) << r.text;
      continue;
    }
    ASSERT_TRUE(got) << r.text;
    EXPECT_EQ(got->first, *r.book) << r.text;
    EXPECT_EQ(got->second, r.rest) << r.text;
  }
}

std::vector<std::string> candidate_texts(const Books& t, std::string_view text) {
  std::vector<std::string> out;
  for (const auto& c : t.candidates(text)) out.emplace_back(text.substr(c.start, c.end - c.start));
  return out;
}

TEST(Books, Candidates) {
  using V = std::vector<std::string>;
  const struct {
    const char* text;
    V want;
  } kRows[] = {
      {"Acts", {}},       // nothing follows
      {"Is it", {"Is"}},  // i starts a Roman numeral
      {"Am done", {}},    // d does not
      {"Am 3", {"Am"}},
      {"Rom. 8", {"Rom."}},   // one full stop belongs to the candidate
      {"Gen\n1:1", {"Gen"}},  // line breaks are white space
      {"Gen1:1", {"Gen"}},    // no boundary needed after the name
      {"Johnx", {"John"}},
      {"Johnny 3", {}},
      {"This 3", {}},  // "is" inside a word
      {"1 John 3; gen 4", {"1 John", "gen"}},
      {"Gen \xD9\xA3", {}},           // a non-ASCII digit rejects
      {"Gen\xE2\x80\x83V", {"Gen"}},  // em space is white space
      {"Gen \xFF 1", {}},             // invalid UTF-8: no candidates
  };
  for (const auto& r : kRows) EXPECT_EQ(candidate_texts(sample(), r.text), r.want) << r.text;
  EXPECT_EQ(sample().candidates("Gen 1")[0].end, 3u);
}

TEST(Books, NonAsciiNameSwitchesToTheUnicodeBoundary) {
  const auto ascii = Books::create({book(1, "x", "X", "X", {})});
  const auto mixed = Books::create({book(1, "x", "X", "X", {"g\xC3\xA9nesis"})});
  ASSERT_TRUE(ascii.ok() && mixed.ok());
  EXPECT_EQ(candidate_texts(*ascii, "\xC3\xA9x 1"), (std::vector<std::string>{"x"}));
  EXPECT_TRUE(candidate_texts(*mixed, "\xC3\xA9x 1").empty());
  EXPECT_EQ(mixed->split_reference("G\xC3\x89NESIS 1")->first, 1);
}

TEST(Books, CopiesShareThePatterns) {
  const Books copy = sample();
  EXPECT_EQ(copy.regexes.scanner, sample().regexes.scanner);
  EXPECT_EQ(copy.id_by_name, sample().id_by_name);
}

TEST(Books, PathologicalTextsEndQuickly) {
  std::string text;
  for (int i = 0; text.size() < (4u << 20); ++i) text += i % 7 ? "Gen 1 " : "1 John. v ";
  const auto pattern = Regex::compile(
      detail::book_pattern_texts(sample().regexes.alternation, true)[0]).value();
  EXPECT_EQ(sample().candidates(text).size(), pattern->find_all(text).size());
  text[text.size() - 3] = '\xC0';
  EXPECT_TRUE(sample().candidates(text).empty());
  EXPECT_EQ(sample().split_reference(text), std::nullopt);
  const auto empty = Books::create({});
  EXPECT_EQ(empty->split_reference(std::string(1 << 20, ' ')), std::nullopt);
}

}  // namespace
}  // namespace kavro
