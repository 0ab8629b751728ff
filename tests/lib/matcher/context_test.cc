#include "matcher/context.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "data/data_json.h"
#include "data/default_data.h"
#include "match_dump.h"
#include "matcher/bible_matcher.h"
#include "matcher/instance.h"
#include "testing/cpu_time.h"
#include "testing/name_tables.h"

namespace kavro {
namespace {

std::string search(const BibleMatcher& m, const std::string& text) {
  return testing_dump::hits(m.search(text), m.data().books);
}

BibleMatcher with_headings(const std::string& heading_template) {
  BibleMatcher m = BibleMatcher::defaults();
  auto context = BookContext::headings(m.data().books.regexes.alternation, heading_template);
  EXPECT_TRUE(context.ok()) << heading_template;
  return std::move(m).with_context(*std::move(context));
}

TEST(BookContext, FixedBookGivesBareReferencesTheirBook) {
  BibleMatcher plain = BibleMatcher::defaults();
  const BibleMatcher john = BibleMatcher::defaults().with_context(BookContext::book(43));
  const struct {
    std::string text;
    std::string want;
  } kRows[] = {
      {"see 3:16", "John 3:16 @4..8 L1"},
      {"3 16", ""},
      {"3.16", ""},
      {"1234:5", ""},  // four digits, and no boundary inside the number
      {"3:16-4:2", "John 3:16-4:2 @0..8 L1"},
      {"John 3:16", "John 3:16 @0..9 L1"},  // not reported twice
      {"3:16 Mark 1:1", "John 3:16 @0..4 L1 | Mark 1:1 @5..13 L1"},
      {"3:5%", ""},
      {"3 : 16", "John 3:16 @0..6 L1"},
      {"Mark 1:1 then 3:16 and Gen 1:1",
       "Mark 1:1 @0..8 L1 | John 3:16 @14..18 L1 | Genesis 1:1 @23..30 L1"},
      {"x3:16", ""},  // no word boundary before the digits
      {"3:40", ""},   // John 3 has 36 verses
  };
  for (const auto& r : kRows) EXPECT_EQ(search(john, r.text), r.want) << r.text;
  EXPECT_EQ(search(plain, "3:16"), "");  // bare references need a context
}

TEST(BookContext, HeadingsStartRegions) {
  const struct {
    std::string heading_template;
    std::string text;
    std::string want;
  } kRows[] = {
      {"^# {book}", "# Mark\nsee 1:1\n# John\nsee 3:16",
       "Mark 1:1 @11..14 L2 | John 3:16 @26..30 L4"},
      {"^# {book}", "see 1:1\n# Mark\nsee 1:2",
       "Mark 1:2 @19..22 L3"},  // above the first heading: none
      {"^# {book}", "# John 3\nsee 3:16", "John 3 @2..8 L1 | John 3:16 @13..17 L2"},
      {"^# {book}", "# JOHN\nsee 3:16", "John 3:16 @11..15 L2"},  // names are matched in any case
      // A heading that names no known book starts no region.
      {"^# (?<book>\\w+)$", "# Mark\nsee 1:1\n# Foo\nsee 2:2",
       "Mark 1:1 @11..14 L2 | Mark 2:2 @25..28 L4"},
      // No group `book` at all: no regions, no bare references.
      {"^# \\w+$", "# Mark\nsee 1:1", ""},
      {"^## {book}|^# (?<other>x)", "## Mark\nsee 1:1", "Mark 1:1 @12..15 L2"},
  };
  for (const auto& r : kRows) {
    EXPECT_EQ(search(with_headings(r.heading_template), r.text), r.want) << r.heading_template;
  }
}

// Faults are reported in the template's own terms: PCRE2's message where it
// refuses the template (a second {book} is a duplicate group name), and
// byte offsets of the template for what the linear engine refuses, however
// long the name alternation that {book} stands for.
TEST(BookContext, HeadingTemplatesThatDoNotCompile) {
  using Kind = RegexError::Kind;
  const Books books = Books::defaults();
  const std::string duplicate =
      Regex::compile("(?<book>x)(?<book>y)").error().message;  // PCRE2's own text
  const struct {
    const char* heading_template;
    Kind kind;
    std::string message;  // empty: any
  } kRows[] = {
      {"{book} {book}", Kind::Syntax, duplicate},
      {"(?<book>x) {book}", Kind::Syntax, duplicate},
      {"(", Kind::Syntax, ""},
      {"^# {book}[", Kind::Syntax, ""},
      {"{book}(?=:)", Kind::LookAround, "look-around is not supported: (?= at byte 6"},
      {"^# {book} (\\d+):\\1", Kind::BackReference,
       "back-references are not supported: \\1 at byte 16"},
      {"^# {book}(?>x)", Kind::Syntax, ""},  // what RE2 lacks
      {"\\b{book}(?>x)", Kind::Syntax, ""},  // ... even where PCRE2 would run it
  };
  for (const auto& r : kRows) {
    const auto context = BookContext::headings(books.regexes.alternation, r.heading_template);
    ASSERT_FALSE(context.ok()) << r.heading_template;
    EXPECT_EQ(context.error().kind, r.kind) << r.heading_template;
    if (!r.message.empty()) {
      EXPECT_EQ(context.error().message, r.message) << r.heading_template;
    }
  }
}

// A heading pattern built to backtrack for ages runs on RE2 in linear time
// and finds every heading, with \b too where the text's word characters
// are all ASCII. Over a text with a word character beyond ASCII a pattern
// with \b runs on PCRE2: the runaway line spends the scan's budget, and the
// search fails there, naming the budget and the line's start, instead of
// giving the references before it and the later ones the wrong book.
TEST(BookContext, BacktrackingHeadingPatternEndsInBoundedTime) {
  const BibleMatcher plain = with_headings("^# {book}");
  const std::string text =
      "# John\nsee 3:16\n" + std::string(200000, 'a') + "b\n# Mark\nsee 1:1\n";
  const struct {
    const char* heading_template;
    const char* tail;  // after the text
    double cost;       // at most, in plain searches
    const char* want;  // the references, or the failure
  } kRows[] = {
      {"^(a+)+$|^# {book}", "", 10.0, "John 3:16 @11..15 L2 | Mark 1:1 @200029..200032 L5"},
      {"\\b(a+)+$|^# {book}", "", 10.0, "John 3:16 @11..15 L2 | Mark 1:1 @200029..200032 L5"},
      {"\\b(a+)+$|^# {book}", "\xC3\x89tude", 2000.0,
       "heading pattern: step budget of 112802496 steps spent at byte 16"},
  };
  for (const auto& r : kRows) {
    const BibleMatcher m = with_headings(r.heading_template);
    const std::string searched = text + r.tail;
    std::string got;
    EXPECT_TRUE(test_support::costs_at_most(
        r.cost, [&] { (void)plain.search(searched); },
        [&] {
          const auto found = m.search_checked(searched);
          got = found.ok() ? testing_dump::hits(*found, m.data().books)
                           : heading_limit_message(found.error());
        }))
        << r.heading_template;
    EXPECT_EQ(got, r.want) << r.heading_template;
  }
}

// Each limit that stops a heading scan has its own words, its figure in
// its own unit (steps, or mebibytes of memory), and the byte.
TEST(BookContext, HeadingLimitMessagesNameTheLimitAndItsUnit) {
  using Kind = ScanLimit::Kind;
  const struct {
    ScanLimit limit;
    const char* message;
  } kRows[] = {
      {{Kind::Budget, 112'802'496, 16},
       "heading pattern: step budget of 112802496 steps spent at byte 16"},
      {{Kind::Attempt, 4'294'967'295, 7},
       "heading pattern: match limit of 4294967295 steps for one attempt reached at byte 7"},
      {{Kind::Memory, 67'108'864, 13},
       "heading pattern: backtracking memory limit of 64 MiB reached at byte 13"},
      {{Kind::Memory, 33'554'432, 0},
       "heading pattern: backtracking memory limit of 32 MiB reached at byte 0"},
      {{Kind::Engine, 47, 5}, "heading pattern: engine error 47 at byte 5"},
  };
  for (const auto& r : kRows) EXPECT_EQ(heading_limit_message(r.limit), r.message);
}

TEST(BookContext, HeadingFarDownALongTextIsFound) {
  const BibleMatcher m = with_headings("^# {book}");
  std::string text;
  for (int i = 0; i < 100000; ++i) text += "no heading on this line at all\n";
  text += "# Mark\nsee 1:1";
  const std::vector<BibleMatch> hits = m.search(text);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].passage.book, 41);
}

// A table of 16,500 made-up lower-case Greek names (250 a book) beside the
// English ones. Under (?i) each Greek letter is a class of its case
// partners (σ, Σ and ς; θ, Θ, ϑ and ϴ), and RE2 compiles the heading
// pattern to a program a fifth larger than that of the fifty-language table
// of the same size, beyond what RE2's default memory budget holds (that
// table's program just fits in it): the budget must grow with the pattern.
TEST(BookContext, HeadingsOverALargeTableOfCasedNames) {
  using test_support::name_tables_detail::make_name;
  using test_support::name_tables_detail::scripts;
  BibleDataInput input;
  input.books = books_input_from_json(default_books_json()).value();
  std::mt19937 random(20240614);
  std::set<std::string> taken;
  for (int i = 0; i < 250; ++i) {
    for (Book& book : *input.books) {
      std::string name;
      do {
        name = make_name(random, scripts()[1], 8 + random() % 9);  // Greek
      } while (!taken.insert(name).second);
      book.abbreviations.push_back(std::move(name));
    }
  }
  // A Greek name of the book, the last one given to it.
  const auto greek_name = [&](BookId id) { return (*input.books)[id - 1].abbreviations.back(); };
  const std::string text =
      "# " + greek_name(43) + "\nsee 3:16\n# " + greek_name(41) + "\n# nothing\nsee 1:1";
  const BibleData data = BibleData::create(input).value();
  const auto context = BookContext::headings(data.books.regexes.alternation, "^# {book}");
  ASSERT_TRUE(context.ok()) << context.error().message;
  const std::size_t mark = text.find('#', 1);
  EXPECT_EQ(context->regions(data, text),
            (std::vector<Region>{{greek_name(43).size() + 2, 43},
                                 {mark + greek_name(41).size() + 2, 41}}));
}

// Bare references read one by one, each list read to its end anew: what
// BookContext::find_bare must give, however it shares the work.
std::vector<FoundPassage> bare_one_by_one(const BibleData& data, BookId book, std::string_view text,
                                          const std::vector<std::size_t>& candidate_starts) {
  std::vector<FoundPassage> taken;
  for (const Span& match : bare_reference_regex().find_all(text)) {
    const std::size_t p = match.start;
    if (!taken.empty() && taken.back().start <= p && p < taken.back().end) continue;
    const auto next = std::upper_bound(candidate_starts.begin(), candidate_starts.end(), p);
    const std::size_t end = next == candidate_starts.end() ? text.size() : *next;
    if (auto found = FoundPassage::find_bare(data, book, text, p, end)) taken.push_back(*found);
  }
  return taken;
}

TEST(BookContext, BareReferencesInOneListAgreeWithReadingEachAlone) {
  const BibleMatcher m = BibleMatcher::defaults();
  // Pieces that make lists end in every way: verses that do not exist,
  // ranges across chapters, measurements, trailing separators, Roman
  // numerals, blank lines and the start of another book's name.
  const std::vector<std::string> pieces = {"3:16", "3:99", "4:2", "1:1", ", ",   "; ",   "-",
                                           ":",    " ",    "5",   "ff",  "iii",  "\n\n", "kg",
                                           " %",   "x",    ".",   "2",   "Mark "};
  std::mt19937 random(20240611);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const int length = 1 + static_cast<int>(random() % 24);
    for (int i = 0; i < length; ++i) text += pieces[random() % pieces.size()];
    std::vector<std::size_t> candidate_starts;
    for (std::size_t at = text.find("Mark"); at != std::string::npos;
         at = text.find("Mark", at + 1)) {
      candidate_starts.push_back(at);
    }
    for (const BookId book : {BookId{43}, BookId{65}}) {  // John; Jude has one chapter
      const std::vector<FoundPassage> want =
          bare_one_by_one(m.data(), book, text, candidate_starts);
      const Region whole[] = {Region{0, book}};
      EXPECT_EQ(BookContext::find_bare(m.data(), text, whole, {}, candidate_starts), want)
          << book << " " << text;
    }
  }
}

// The compiled bare-reference pattern: an ASCII boundary, one to three
// digits of any script, blanks, a colon, blanks, a digit.
TEST(BookContext, BareReferencePattern) {
  const struct {
    const char* text;
    bool found;
  } kRows[] = {{"3:1", true},
               {"123 :\t4", true},
               {"1234:5", false},
               {"a3:1", false},
               {"\xD9\xA3:1", false},  // an Arabic-Indic digit is no ASCII
                                       // word character
               {"3\xD9\xA3:1", true},  // but it is a digit: a match the grammar then ignores
               {"3: x", false},
               {"3\n:1", false}};
  for (const auto& r : kRows) {
    EXPECT_EQ(bare_reference_regex().find(r.text).has_value(), r.found) << r.text;
  }
}

}  // namespace
}  // namespace kavro
