#include "matcher/bible_matcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "filter/bible_filter.h"
#include "match_dump.h"
#include "testing/cpu_time.h"
#include "testing/runs.h"

namespace kavro {
namespace {

std::string search(const BibleMatcher& m, const std::string& text) {
  return testing_dump::hits(m.search(text), m.data().books);
}

// The default matcher, plain and with the context book John.
const BibleMatcher& plain_matcher() {
  static const BibleMatcher m = BibleMatcher::defaults();
  return m;
}
const BibleMatcher& john_matcher() {
  static const BibleMatcher m = BibleMatcher::defaults().with_context(BookContext::book(43));
  return m;
}

struct MatcherRow {
  const BibleMatcher& matcher;
  std::string text;
  std::string want;
};

void expect_rows(std::span<const MatcherRow> rows) {
  for (const MatcherRow& r : rows) EXPECT_EQ(search(r.matcher, r.text), r.want) << r.text;
}

TEST(BibleMatcher, Search) {
  const BibleMatcher m = BibleMatcher::defaults();
  const struct {
    std::string text;
    std::string want;
  } kRows[] = {
      {"", ""},
      {"no book names here", ""},
      {"Gen-\nesis 1:1", "Genesis 1:1 @0..13 L1"},  // hyphen and line feed lie inside
      {"Gen\xC2\xAD"
       "esis 1:1",
       "Genesis 1:1 @0..13 L1"},
      {"x Gen\xC2\xAD\n"
       "esis 1:1",
       "Genesis 1:1 @2..16 L1"},
      {"John 3:16\r\n\nMark 1:1", "John 3:16 @0..9 L1 | Mark 1:1 @12..20 L3"},
      {"Rom 1:1\nGen-\nesis 1:1\nJohn 3:16",
       "Romans 1:1 @0..7 L1 | Genesis 1:1 @8..21 L2 | John 3:16 @22..31 L4"},
      {"3:16", ""},                                            // bare, without a context
      {"\xC3\xA9t\xC3\xA9 John 3:16", "John 3:16 @6..15 L1"},  // offsets stay in bytes
  };
  for (const auto& r : kRows) EXPECT_EQ(search(m, r.text), r.want) << r.text;
}

TEST(BibleMatcher, BareReferenceBetweenNamedOnesKeepsTextOrder) {
  const BibleMatcher m = BibleMatcher::defaults().with_context(BookContext::book(43));
  EXPECT_EQ(search(m, "Gen 1:1, see 3:16 and Mark 1:1"),
            "Genesis 1:1 @0..7 L1 | John 3:16 @13..17 L1 | Mark 1:1 @22..30 L1");
}

// Every book-name match ends the reference before it, candidate or not,
// giving a reference or not, unless it is that reference's own number: a
// name that starts with a digit and runs into a letter ("1 Sa" of "said"),
// right after the reference's book name, ':' or '.', or a name that is
// itself a Roman numeral ("lv"). A name glued to a letter hides no name
// inside it, and a capital I before a lower-case word is the pronoun.
TEST(BibleMatcher, EveryBookNameEndsTheReferenceBeforeItButItsOwnNumber) {
  const BibleMatcher& plain = plain_matcher();
  const BibleMatcher& john = john_matcher();
  const MatcherRow kRows[] = {
      // The reference's own chapter or verse, followed by a word.
      {plain, "John 3:1 said that", "John 3:1 @0..8 L1"},
      {plain, "John 3:1 SAID that", "John 3:1 @0..8 L1"},
      {plain, "John 1 said", "John 1 @0..6 L1"},
      {plain, "John 3.1 said", "John 3:1 @0..8 L1"},
      {plain, "John 3. 1 said", "John 3:1 @0..9 L1"},  // white space after the '.'
      {plain, "John 3:1 s\u00E9ance", "John 3:1 @0..8 L1"},  // glued to a letter beyond ASCII
      {plain, "Rom 8:2 since", "Romans 8:2 @0..7 L1"},
      {plain, "Gen 1:1 simply", "Genesis 1:1 @0..7 L1"},
      {plain, "John 3:1 Christ says", "John 3:1 @0..8 L1"},
      {plain, "2 Cor 3:2 cover", "2 Corinthians 3:2 @0..9 L1"},
      {john, "see 3:1 said that", "John 3:1 @4..7 L1"},
      {john, "see 3:2 SINCE", "John 3:2 @4..7 L1"},
      // After ',', ';' or a dash a numbered name ends the list, glued to a
      // letter or not, followed by a number or not.
      {plain, "Rom 8:28; 1 Corinthian 13:4", "Romans 8:28 @0..8 L1"},
      {plain, "John 3:16, 2 Kingsley said", "John 3:16 @0..9 L1"},
      {plain, "Jn 3:16\u20132 Kingsley", "John 3:16 @0..7 L1"},
      {plain, "Rom 8:28, 29-1 Coly 13:4", "Romans 8:28,8:29 @0..12 L1"},
      {plain, "Gen 1:1; 2 Kingdoms 7:14", "Genesis 1:1 @0..7 L1"},
      {plain, "John 3:16, 2 John, 3 John", "John 3:16 @0..9 L1"},
      {plain, "John 3:16, 1 John 4:8", "John 3:16 @0..9 L1 | 1 John 4:8 @11..21 L1"},
      {john, "see 3:16\u20132Peterian 13:4", "John 3:16 @4..8 L1 | John 13:4 @21..25 L1"},
      {john, "see 3:16, 2 Kingsley", "John 3:16 @4..8 L1"},
      // A numeral word starts a name wherever it stands.
      {plain, "John 3:16, II Kingsley", "John 3:16 @0..9 L1"},
      // Not glued to a letter, the number stays the reference's too, and
      // the name is read from its next word.
      {plain, "John 3:1 Sam 99", "John 3:1 @0..8 L1"},
      {plain, "John 3:1 Sam3", "John 3:1 @0..8 L1"},    // glued to a digit
      {plain, "John 3:1 Sa.xyz", "John 3:1 @0..8 L1"},  // a full stop between
      {john, "see 3:1 Sam 99 and Mark 1:1", "John 3:1 @4..7 L1 | Mark 1:1 @19..27 L1"},
      {plain, "John 3:16 Mark 1:1", "John 3:16 @0..9 L1 | Mark 1:1 @10..18 L1"},
      {plain, "Gen 1:1 John 3:16", "Genesis 1:1 @0..7 L1 | John 3:16 @8..17 L1"},
      {plain, "Gen 1:1 John3:16", "Genesis 1:1 @0..7 L1 | John 3:16 @8..16 L1"},
      {plain, "John 3:1 Sa.xi", "John 3:1 @0..8 L1"},
      // A name that is a Roman numeral is one.
      {plain, "Ps lv", "Psalm 55 @0..5 L1"},
      {plain, "Ps lvi, 3", "Psalm 56:3 @0..9 L1"},
      {plain, "Ps. LV. 3", "Leviticus 3 @4..9 L1"},  // a name followed by a number
      // A footnote number glued to a name hides no name after it.
      {plain, "1 Ps 23:1; Ezek 34:11-16.", "Psalm 23:1 @2..9 L1 | Ezekiel 34:11-16 @11..24 L1"},
      {plain, "note 1 Job 3:1", "Job 3:1 @7..14 L1"},
      {plain, "1 Col 1:1", "Colossians 1:1 @2..9 L1"},
      {plain, "Ps 23:1 1 Ps 24:1", "Psalm 23:1 @0..7 L1 | Psalm 24:1 @10..17 L1"},
      {plain, "Am 4:1 Psalm 99.1", "Amos 4:1 @0..6 L1 | Psalm 99:1 @7..17 L1"},
      {john, "see 3:1 Psalm 2:1", "John 3:1 @4..7 L1 | Psalm 2:1 @8..17 L1"},
      // The pronoun I.
      {plain, "Romans 8, I think so.", "Romans 8 @0..8 L1"},
      {plain, "Romans 8:1; I think", "Romans 8:1 @0..10 L1"},
      {plain, "Luke 2, I came", "Luke 2 @0..6 L1"},
      {plain, "In John I read that", ""},
      {plain, "John I, 5 and Ps. I. 3", "John 1:5 @0..9 L1 | Psalm 1:3 @14..22 L1"},
      {plain, "Acts I\n\nthe end; Matthew V", "Acts 1 @0..6 L1 | Matthew 5 @17..26 L3"},
      {john, "see 3:1, I think", "John 3:1 @4..7 L1"},
  };
  expect_rows(kRows);
}

// Text as it is typed and typeset. A space inside a book name reads any
// word space: one space separator (no-break, narrow, thin) or one wrapped
// line break with blanks beside it, never a tab alone, two spaces or a
// blank line. A numbered name never takes the number that the reference
// before it reads as its own; it is read from its next word. The pronoun I
// in its contractions is no numeral.
TEST(BibleMatcher, NamesAsTypedAndTypeset) {
  const BibleMatcher& plain = plain_matcher();
  const BibleMatcher& john = john_matcher();
  const MatcherRow kRows[] = {
      // Word spaces inside a name.
      {plain, "1\u00A0John 3:16", "1 John 3:16 @0..12 L1"},
      {plain, "see 1\nJohn 3:16", "1 John 3:16 @4..15 L1"},
      {plain, "see 1 \r\n\t John 3:16", "1 John 3:16 @4..19 L1"},
      {plain, "First\u00A0John 1:9 / III\u00A0John 4",
       "1 John 1:9 @0..15 L1 | 3 John 1:4 @18..29 L1"},
      {plain, "2\u00A0Tim 3:16 / Song of\u00A0Solomon 2:1 / 1\u202FCor 13:4",
       "2 Timothy 3:16 @0..11 L1 | Song of Solomon 2:1 @14..34 L1 | "
       "1 Corinthians 13:4 @37..49 L1"},
      {plain, "1\u2009John 3:16", "1 John 3:16 @0..13 L1"},  // thin space
      {plain, "Gen-\nesis 1:1 and 1\u00A0Jn 2:1", "Genesis 1:1 @0..13 L1 | 1 John 2:1 @18..27 L2"},
      // No word space: a tab, two spaces, a blank line, a space and a tab.
      {plain, "1\tJohn 3:16", "John 3:16 @2..11 L1"},
      {plain, "Day 1   John 1", "John 1 @8..14 L1"},
      {plain, "1  John 1:1", "John 1:1 @3..11 L1"},
      {plain, "1\n\nJohn 3:16", "John 3:16 @3..12 L3"},
      {plain, "1 \tJohn 3:16", "John 3:16 @3..12 L1"},
      {plain, "1\u00A0 John 3:16", "John 3:16 @4..13 L1"},
      // A numbered name and the reference's own number.
      {plain, "Gen 1:1 John 3:16", "Genesis 1:1 @0..7 L1 | John 3:16 @8..17 L1"},
      {plain, "Gen 1 John 3:16", "Genesis 1 @0..5 L1 | John 3:16 @6..15 L1"},
      {plain, "Gen 1.1 John 3:16", "Genesis 1:1 @0..7 L1 | John 3:16 @8..17 L1"},
      {plain, "Rom 8:1 John Stott wrote", "Romans 8:1 @0..7 L1"},
      {plain, "Acts 13:1 Samuel anointed", "Acts 13:1 @0..9 L1"},
      {plain, "Read John 3:1 Peter.", "John 3:1 @5..13 L1"},
      {plain, "Ps I John 3:16", "Psalm 1 @0..4 L1 | John 3:16 @5..14 L1"},
      {plain, "Gen 1:1\u00A0John 3:16", "Genesis 1:1 @0..7 L1 | John 3:16 @9..18 L1"},
      {john, "see 3:1 John 3:16", "John 3:1 @4..7 L1 | John 3:16 @8..17 L1"},
      // The number is the name's where the reference does not read it.
      {plain, "Is 1 John 3:16", "1 John 3:16 @3..14 L1"},
      {plain, "John 3. 1 John 4:8", "John 3 @0..6 L1 | 1 John 4:8 @8..18 L1"},
      {plain, "Gen 1:1. 2 Tim 3:16", "Genesis 1:1 @0..7 L1 | 2 Timothy 3:16 @9..19 L1"},
      {plain, "Gen 99:1 John 3:16", "1 John 3:16 @7..18 L1"},
      {plain, "John 3:16 1 John 4:8", "John 3:16 @0..9 L1 | 1 John 4:8 @10..20 L1"},
      {plain, "John 3:16, 1 John 4:8", "John 3:16 @0..9 L1 | 1 John 4:8 @11..21 L1"},
      {plain, "Gen 1:1 2 Tim 3:16", "Genesis 1:1 @0..7 L1 | 2 Timothy 3:16 @8..18 L1"},
      {plain, "see 1\u00A0John 3:16", "1 John 3:16 @4..16 L1"},
      {john, "Note: 1 John 3:16", "1 John 3:16 @6..17 L1"},
      {john, "see 99:1 John 3:16", "1 John 3:16 @7..18 L1"},
      // Lists one reference a line, and tables with a row number.
      {plain, "Gen 1:1\nJohn 3:16\n1 John 4:8\n",
       "Genesis 1:1 @0..7 L1 | John 3:16 @8..17 L2 | 1 John 4:8 @18..28 L3"},
      {plain, "Gen 1:1\tJohn 3:16", "Genesis 1:1 @0..7 L1 | John 3:16 @8..17 L1"},
      {plain, "Gen 1:1  John 3:16", "Genesis 1:1 @0..7 L1 | John 3:16 @9..18 L1"},
      {plain, "1\tJohn 3:16\n2\tMark 1:1",
       "John 3:16 @2..11 L1 | Mark 1:1 @14..22 L2"},
      // Kept: names and numbers as they read before.
      {plain, "1 John 3:16", "1 John 3:16 @0..11 L1"},
      {plain, "1John 3:16", "1 John 3:16 @0..10 L1"},
      {plain, "1 Ps 23:1", "Psalm 23:1 @2..9 L1"},
      {plain, "John 3:1 said", "John 3:1 @0..8 L1"},
      // White space other than a space between a name and its number.
      {plain, "John\u00A03:16 and John\t3:1 said", "John 3:16 @0..10 L1 | John 3:1 @15..23 L1"},
      {plain, "John\n1 said and John\u00A01 said", "John 1 @0..6 L1 | John 1 @16..23 L2"},
      {plain, "Ps lv. and Ps. lv", "Psalm 55 @0..5 L1 | Psalm 55 @11..17 L1"},
      // The pronoun I and its contractions.
      {plain, "Luke 2, I'm sure", "Luke 2 @0..6 L1"},
      {plain, "Mark 4, I\u2019d say", "Mark 4 @0..6 L1"},
      {plain, "Luke 2, I've and Luke 3, I'll", "Luke 2 @0..6 L1 | Luke 3 @17..23 L1"},
      {plain, "John I' and John I'5", "John 1 @0..6 L1 | John 1 @12..18 L1"},
      {plain, "Luke 2, I\nread", "Luke 2 @0..6 L1"},
      {plain, "Luke 2, i came", "Luke 2,1 @0..9 L1"},  // a lower-case numeral
      {plain, "Ps I 3 and Ps I (x)", "Psalm 1 @0..4 L1 | Psalm 1 @11..15 L1"},
      {plain, "Ps I 'of David'", "Psalm 1 @0..4 L1"},  // the apostrophe after a space
      {john, "see 3:1; I read", "John 3:1 @4..7 L1"},
      {john, "see 3:1; I'm here", "John 3:1 @4..7 L1"},
  };
  expect_rows(kRows);
}

// A heading's name reads word spaces as the search does.
TEST(BibleMatcher, HeadingNamesReadWordSpaces) {
  const BibleMatcher defaults = BibleMatcher::defaults();
  const auto context =
      BookContext::headings(defaults.data().books.regexes.alternation, "^# {book}");
  ASSERT_TRUE(context.ok());
  const BibleMatcher m = defaults.with_context(*context);
  EXPECT_EQ(search(m, "# 1\u00A0John\nsee 3:16\n# 2\nJohn\nsee 1:1"),
            "1 John 3:16 @14..18 L2 | 2 John 1:1 @32..35 L5");
  // Above the first heading no bare reference owns the number after it.
  EXPECT_EQ(search(m, "see 3:1 John 3:16\n# Mark\nsee 3:1 John 3:16"),
            "1 John 3:16 @6..17 L1 | Mark 3:1 @29..32 L3 | John 3:16 @33..42 L3");
}

// A bare reference ends at the first name after it, wherever the names
// after that one stand.
TEST(BibleMatcher, BareReferenceEndsAtTheFirstNameAfterIt) {
  const BibleMatcher john = BibleMatcher::defaults().with_context(BookContext::book(43));
  EXPECT_EQ(search(john, "see 3:16, 2 Kingsley, 4:1 Jobs; 5 Mark 1:1"),
            "John 3:16 @4..8 L1 | John 4:1 @22..25 L1 | Mark 1:1 @34..42 L1");
  EXPECT_EQ(search(john, "3:16, 2 Kings, 4 Kings, 5 Kings, 6"), "John 3:16 @0..4 L1");
}

TEST(BibleMatcher, FilteredHitsLeaveNoTrace) {
  BibleFilter filter = BibleFilter::defaults();
  ASSERT_FALSE(filter.push(FilterMode::exclude(BookFilter("Mark"))));
  const BibleMatcher m = std::move(filter).create_matcher();
  EXPECT_EQ(search(m, "John 3:16 Mark 1:1\nGen 1:1"),
            "John 3:16 @0..9 L1 | Genesis 1:1 @19..26 L2");
}

// A text of several thousand words with references at known places: the
// expected hits are recorded while the text is built.
TEST(BibleMatcher, FindsEveryReferenceOfALongText) {
  const char* const kWords[] = {
      "grace",    "people", "today",   "we",      "read", "that",  "light", "shines", "in",
      "darkness", "and",    "truth",   "remains", "for",  "all",   "who",   "seek",   "with",
      "hope",     "every",  "morning", "brings",  "new",  "mercy", "here"};
  const struct {
    const char* text;
    const char* dump;  // passage as found
  } kRefs[] = {
      {"John 3:16", "John 3:16"},
      {"Gen 1:1-3", "Genesis 1:1-3"},
      {"1 Cor 13:4-7", "1 Corinthians 13:4-7"},
      {"Rom 8:28; 12:1", "Romans 8:28,12:1"},
      {"Ps 23", "Psalm 23"},
      {"Is 40:3", "Isaiah 40:3"},
      {"Matt 5:3-12", "Matthew 5:3-12"},
      {"Jude 5", "Jude 1:5"},
      {"Rev. 21:1-22:5", "Revelation 21:1-22:5"},
      {"Gen-\nesis 12:1", "Genesis 12:1"},
      {"Acts 2:38, 41", "Acts 2:38,2:41"},
      {"Ex 20:1-17", "Exodus 20:1-17"},
      {"Is 40", nullptr},      // ambiguous: no hit
      {"John 3:5%", nullptr},  // a measurement: no hit
  };
  std::string text;
  std::string want;
  std::size_t line = 1;
  std::uint32_t seed = 12345;
  const auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
  std::size_t ref = 0;
  for (int word = 1; word <= 6000; ++word) {
    text += kWords[next() % std::size(kWords)];
    if (word % 13 == 0) {
      text += '\n';
      ++line;
    } else {
      text += ' ';
    }
    if (word % 47 == 0) {
      const auto& r = kRefs[ref++ % std::size(kRefs)];
      const std::size_t start = text.size();
      text += r.text;
      if (r.dump) {
        if (!want.empty()) want += " | ";
        want += std::string(r.dump) + " @" + std::to_string(start) + ".." +
                std::to_string(text.size()) + " L" + std::to_string(line);
      }
      for (const char* c = r.text; *c; ++c) line += *c == '\n';
      text += ' ';
    }
  }
  const BibleMatcher m = BibleMatcher::defaults();
  EXPECT_EQ(search(m, text), want);
}

TEST(BibleMatcher, BadInputEndsCleanly) {
  const BibleMatcher m = BibleMatcher::defaults().with_context(BookContext::book(43));
  // Invalid UTF-8 has no references (and never crashes).
  for (const std::string& bad :
       {std::string("John 3:16 \xFF"), std::string("\xC3"), std::string("John\xE2\x80 3:16"),
        std::string("Gen-\n\xC2\xAD\xFF"), std::string("3:16\0\xED\xA0\x80", 7)}) {
    EXPECT_TRUE(m.search(bad).empty()) << testing::PrintToString(bad);
  }
  // Megabytes of text that is all candidates, all digits, all hyphens or one
  // endless token: linear work, no crash. In "lvi, lvi, ..." each "lv" is a
  // name that is itself a numeral, which ends no reference; numbered names
  // glued to words, or with no number after them, end lists; footnote
  // numbers glued to names are scanned inside; names with no ':' after
  // them need no look for a bare reference. Numbered names wrapped across
  // lines, each after a name that owns its number or after a bare ':'.
  for (std::string_view unit :
       {"John 3:16; ", "1", "a-\n", "Gen1:1,", "3:16-", "lvi, ", "1 Coly, 2 John; ",
        "1 Ps 23:1 ", "3:1 said, ", "Gen 1 ", "John 1\nJohn ", "3:1 \nJohn ", "1\n \t1 \n"}) {
    const auto text_of = [&](std::size_t size) { return test_support::run_of("", unit, size); };
    const auto search = [&](const std::string& text) {
      const std::vector<BibleMatch> hits = m.search(text);
      EXPECT_TRUE(std::all_of(hits.begin(), hits.end(),
                              [&](const BibleMatch& h) { return h.end <= text.size(); }));
    };
    EXPECT_TRUE(test_support::takes_linear_time(4u << 20, text_of, search)) << unit;
  }
  // Megabytes of spaces and tabs around a line break after a number: one
  // name, read once, which starts at the number unless a reference owns it.
  const struct {
    std::string_view head;
    std::string_view first;
  } kBlanks[] = {{"1", "1 John 3:16"}, {"Gen 1", "Genesis 1"}, {"see 3:1", "John 3:1"}};
  for (const auto& [head, first] : kBlanks) {
    const auto text_of = [&](std::size_t size) {
      const std::string blanks = test_support::run_of("", " \t", size / 2);
      return std::string(head) + blanks + "\n" + blanks + "John 3:16";
    };
    const auto search = [&](const std::string& text) {
      const std::vector<BibleMatch> hits = m.search(text);
      ASSERT_FALSE(hits.empty());
      EXPECT_EQ(testing_dump::passage(hits.front().passage, m.data().books), first);
    };
    EXPECT_TRUE(test_support::takes_linear_time(4u << 20, text_of, search)) << head;
  }
}

TEST(BibleMatcher, OneMatcherServesManyThreads) {
  const BibleMatcher m = BibleMatcher::defaults().with_context(BookContext::book(43));
  const std::string text = "John 3:16 and 4:1; Gen-\nesis 1:1\nsee 3:17";
  const std::string want = search(m, text);
  std::vector<std::thread> threads;
  std::vector<std::string> got(4);
  for (std::size_t t = 0; t < got.size(); ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 50; ++i) got[t] = search(m, text);
    });
  }
  for (auto& th : threads) th.join();
  for (const auto& g : got) EXPECT_EQ(g, want);
}

}  // namespace
}  // namespace kavro
