/*
 * Tests BibleFilter by building filters from compact step strings. `apply` turns one step into a
 * push of an include or exclude mode, or a passage filter call. `build` runs the steps in order on
 * a default filter. The tests then read back the allowed books, contradictions, passage lists and
 * the matcher the filter creates. Every error check starts from a fresh default filter, so a
 * failed step can be seen to leave the state untouched.
 */
#include "filter/bible_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "matcher/bible_matcher.h"

namespace kavro {
namespace {

// One step of building a filter, written compactly: "+book:Mark",
// "-genre:Gospels", "+testament:old", "inside:John 3", "exclude:John 3:16".
std::optional<KavroError> apply(BibleFilter& f, const std::string& step) {
  // The argument is everything after the first colon, so "inside:John 3:16" gives op "inside" and
  // arg "John 3:16". With no colon, find returns npos and npos + 1 wraps to 0, so op and arg are
  // both the whole step and no branch matches.
  const std::size_t colon = step.find(':');
  const std::string op = step.substr(0, colon);
  const std::string arg = step.substr(colon + 1);
  if (op == "+book") return f.push(FilterMode::include(BookFilter(arg)));
  if (op == "-book") return f.push(FilterMode::exclude(BookFilter(arg)));
  if (op == "+genre") return f.push(FilterMode::include(GenreFilter(arg)));
  if (op == "-genre") return f.push(FilterMode::exclude(GenreFilter(arg)));
  // Any argument other than "old" selects the New Testament. The value is only used by the two
  // testament steps below.
  const Testament t = arg == "old" ? Testament::Old : Testament::New;
  if (op == "+testament") return f.push(FilterMode::include(TestamentFilter{t}));
  if (op == "-testament") return f.push(FilterMode::exclude(TestamentFilter{t}));
  if (op == "inside") return f.filter_inside(arg);
  if (op == "any") return f.filter_any_overlap(arg);
  if (op == "explicit") return f.filter_explicit_overlap(arg);
  if (op == "exact") return f.filter_exact_overlap(arg);
  if (op == "exclude") return f.filter_exclude_overlap(arg);
  // An unknown step is a test failure, but returning no error lets `build` go on with the
  // remaining steps.
  ADD_FAILURE() << "unknown step " << step;
  return std::nullopt;
}

BibleFilter build(const std::vector<std::string>& steps) {
  BibleFilter f = BibleFilter::defaults();
  for (const auto& s : steps) {
    const auto error = apply(f, s);
    // gtest builds the streamed message only when the expectation fails, so `error` is
    // dereferenced only when it holds a value. The filter is returned even after a failed step.
    EXPECT_FALSE(error) << s << ": " << error->message();
  }
  return f;
}

// Each row checks the size of the ordered allowed set and its smallest and largest ids. For
// example, old testament minus Genesis leaves 38 books, ids 2 through 39.
TEST(BibleFilter, AllowedBooks) {
  const struct {
    std::vector<std::string> steps;
    std::size_t count;
    BookId first, last;
  } kRows[] = {
      {{}, 66, 1, 66},
      {{"+testament:old"}, 39, 1, 39},
      {{"+testament:old", "+testament:new"}, 66, 1, 66},
      {{"+testament:old", "-book:Genesis"}, 38, 2, 39},
      {{"+genre:Gospels"}, 4, 40, 43},
      {{"+genre:Gospels", "+book:Acts"}, 5, 40, 44},
      {{"+genre:Gospels", "+testament:new", "-book:Mark"}, 3, 40, 43},
      {{"-testament:new"}, 39, 1, 39},
      {{"+book:Jn", "-book:John"}, 0, 0, 0},  // an exclusion always wins
  };
  for (const auto& r : kRows) {
    const BibleFilter f = build(r.steps);
    const auto& allowed = f.allowed_books();
    ASSERT_EQ(allowed.size(), r.count) << testing::PrintToString(r.steps);
    // An empty set has no first or last element to dereference, so zero-count rows skip those
    // checks.
    if (r.count) {
      EXPECT_EQ(*allowed.begin(), r.first);
      EXPECT_EQ(*allowed.rbegin(), r.last);
    }
  }
}

// A null message in a row means the filter must report no contradiction at all.
TEST(BibleFilter, Contradictions) {
  const struct {
    std::vector<std::string> steps;
    const char* message;  // null: none
  } kRows[] = {
      {{}, nullptr},
      {{"+testament:old", "+book:John"}, "no included genre or book is in the included testaments"},
      {{"+genre:Gospels", "+testament:new"}, nullptr},
      {{"+book:Mark", "inside:John 3:16"}, "John 3:16 is in books that aren't searched"},
      {{"+book:Mark", "inside:John 3:16", "any:Gen 1:1"},
       "John 3:16, Gen 1:1 are in books that aren't searched"},
      {{"+book:Mark", "inside:John 3:16", "any:Mark 1:1"}, nullptr},
      {{"inside:John 3:16", "exclude:John 3"}, "John 3:16 is within the outside passages (John 3)"},
      {{"inside:John 3:16", "exact:John 3:17", "exclude:John 3", "exclude:Gen 1"},
       "John 3:16, John 3:17 are within the outside passages (John 3, Gen 1)"},
      {{"inside:John 3:16", "inside:John 4:1", "exclude:John 3"}, nullptr},
      // Only allowed entries are quoted in the third message.
      {{"+book:John", "inside:John 3:16", "inside:Gen 1:1", "exclude:John 3"},
       "John 3:16 is within the outside passages (John 3)"},
      // The first rule wins over the second.
      {{"+testament:old", "+book:John", "inside:Mark 1:1"},
       "no included genre or book is in the included testaments"},
      // Excluded books are not looked at, and every book excluded without
      // passages is no contradiction.
      {{"+testament:new", "+book:John", "-book:John"}, nullptr},
      {{"-testament:old", "-testament:new"}, nullptr},
  };
  for (const auto& r : kRows) {
    const std::optional<std::string> got = build(r.steps).contradiction();
    if (r.message) {
      EXPECT_EQ(got, std::optional<std::string>(r.message)) << testing::PrintToString(r.steps);
    } else {
      EXPECT_EQ(got, std::nullopt) << testing::PrintToString(r.steps);
    }
  }
}

TEST(BibleFilter, ErrorsNameTheInputAndChangeNothing) {
  const struct {
    const char* step;
    const char* message;
  } kRows[] = {
      {"+book:Johnny", "unknown book \"Johnny\""},
      {"-book:Jgs", "unknown book \"Jgs\""},
      {"+genre:Poetry Books", "unknown genre \"Poetry Books\""},
      {"inside:hello", "could not parse the passage \"hello\""},
      {"any:John 22", "could not parse the passage \"John 22\""},
      {"exclude:Gen", "could not parse the passage \"Gen\""},
  };
  // Each row gets a new default filter, so the checks below see only what the single failing step
  // might have changed: all 66 books, no passages and an empty complex filter.
  for (const auto& r : kRows) {
    BibleFilter f = BibleFilter::defaults();
    const auto error = apply(f, r.step);
    ASSERT_TRUE(error) << r.step;
    EXPECT_EQ(error->message(), r.message);
    EXPECT_EQ(f.allowed_books().size(), 66u);
    EXPECT_TRUE(f.included_passages().empty());
    EXPECT_TRUE(f.excluded_passages().empty());
    EXPECT_EQ(f.complex_filter(), ComplexFilter{});
  }
}

TEST(BibleFilter, ExcludeManyStopsAtTheFirstUnknownName) {
  BibleFilter f = BibleFilter::defaults();
  const std::vector<std::string> names = {"Gen", "Nowhere", "Exodus"};
  // "Gen" is excluded before "Nowhere" fails, and "Exodus" is never reached, so only book 1 ends
  // up excluded.
  const auto error = f.exclude_many<BookFilter>(names);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->message(), "unknown book \"Nowhere\"");
  EXPECT_EQ(f.excluded_books(), (std::set<BookId>{1}));

  BibleFilter g = BibleFilter::defaults();
  EXPECT_FALSE(g.exclude_many<GenreFilter>(std::vector<std::string>{"Pentateuch", "Gospels"}));
  // 66 - 5 - 4 = 57, with the Pentateuch taking 5 books and the Gospels 4, both excluded without
  // error.
  EXPECT_EQ(g.allowed_books().size(), 66u - 5 - 4);
}

TEST(BibleFilter, PassageTextsAreKeptAsWritten) {
  BibleFilter f = BibleFilter::defaults();
  // The leading and trailing spaces and the lowercase "jn" are kept in `.first`. The parsed
  // passage still resolves to book 43, verse 3:16.
  ASSERT_FALSE(f.filter_inside("  jn 3:16 "));
  ASSERT_FALSE(f.filter_exclude_overlap("Gen 1"));
  ASSERT_EQ(f.included_passages().size(), 1u);
  EXPECT_EQ(f.included_passages()[0].first, "  jn 3:16 ");
  EXPECT_EQ(f.included_passages()[0].second, (Passage{{Segment::verse(3, 16)}, 43}));
  ASSERT_EQ(f.excluded_passages().size(), 1u);
  EXPECT_EQ(f.complex_filter().inside.size(), 1u);
  EXPECT_EQ(f.complex_filter().exclude_overlap.size(), 1u);
}

TEST(BibleFilter, MatcherKeepsOnlyAllowedBooks) {
  const std::string text = "Gen 1:1 and John 3:16 and Mark 1:1";
  // Each call builds a new filter and matcher from the steps and counts the references found in
  // the three-reference text. "inside:John 3" leaves only John 3:16.
  const auto count = [&](const std::vector<std::string>& steps) {
    return build(steps).create_matcher().search(text).size();
  };
  EXPECT_EQ(count({}), 3u);
  EXPECT_EQ(count({"+testament:new"}), 2u);
  EXPECT_EQ(count({"-testament:old", "-testament:new"}), 0u);
  EXPECT_EQ(count({"inside:John 3"}), 1u);
  EXPECT_EQ(BibleMatcher::defaults().search(text).size(), 3u);
}

// BibleMatcher::defaults builds its matcher without a BibleFilter; it must
// be the matcher that an unrestricted default filter hands over.
TEST(BibleFilter, DefaultMatcherIsTheUnrestrictedFiltersMatcher) {
  // The two matchers must agree on the filter and on the book names by id, and the defaults
  // matcher must carry no context.
  const BibleMatcher from_filter = BibleFilter::defaults().create_matcher();
  const BibleMatcher defaults = BibleMatcher::defaults();
  EXPECT_EQ(defaults.filter(), from_filter.filter());
  EXPECT_EQ(defaults.data().books.name_by_id, from_filter.data().books.name_by_id);
  EXPECT_FALSE(defaults.context());
}

}  // namespace
}  // namespace kavro
