#include "matcher/complex_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/bible_data.h"

namespace kavro {
namespace {

const BibleData& default_data() {
  static const BibleData data{Books::defaults(), Genres::defaults(), BookChapterVerses::defaults()};
  return data;
}

Passage parsed(const BibleData& data, const std::string& text) {
  const std::optional<Passage> p = data.parse(text);
  EXPECT_TRUE(p) << text;
  return p.value_or(Passage{});
}

// A filter written compactly: each entry is "list:passage", the list being
// inside, any, explicit, exact or exclude.
ComplexFilter filter_of(const BibleData& data, const std::vector<std::string>& entries) {
  ComplexFilter f;
  for (const std::string& e : entries) {
    const std::size_t colon = e.find(':');
    const std::string list = e.substr(0, colon);
    Passage p = parsed(data, e.substr(colon + 1));
    if (list == "inside")
      f.inside.push_back(p);
    else if (list == "any")
      f.any_overlap.push_back(p);
    else if (list == "explicit")
      f.explicit_overlap.push_back(p);
    else if (list == "exact")
      f.exact_overlap.push_back(p);
    else if (list == "exclude")
      f.exclude_overlap.push_back(p);
    else
      ADD_FAILURE() << "unknown list " << e;
  }
  return f;
}

TEST(ComplexFilter, Keep) {
  const struct {
    std::vector<std::string> entries;
    const char* hit;
    bool kept;
  } kRows[] = {
      {{}, "John 3:16", true},
      {{"inside:John 3"}, "John 3:16", true},
      {{"inside:John 3"}, "John 4:1", false},
      {{"inside:John 3"}, "John 3:36-4:1", false},
      {{"any:John 3:16-18"}, "John 3:18-20", true},
      {{"any:John 3:16-18"}, "John 3:19-20", false},
      // A whole chapter has no verse-level part to overlap.
      {{"explicit:John 3:16"}, "John 3", false},
      {{"explicit:John 3:16"}, "John 3:15-17", true},
      {{"explicit:John 3:16"}, "John 3; 3:16", true},
      {{"exact:John 3:16-18"}, "John 3:16-18", true},
      {{"exact:John 3:16-18"}, "John 3:16", false},
      {{"exact:John 3:16-18"}, "John 3:16-19", false},
      // Any one acceptance list is enough; an exclusion still wins.
      {{"inside:Gen 1", "any:John 3:16"}, "John 3:16", true},
      {{"inside:John 3", "exclude:John 3:16"}, "John 3:16-18", false},
      {{"inside:John 3", "exclude:John 3:16"}, "John 3:20", true},
      {{"exclude:John 3:16"}, "John 3:17", true},
      // Entries of another book neither accept nor reject.
      {{"inside:Mark 3"}, "John 3:16", false},
      {{"any:Mark 1", "exact:Mark 1", "explicit:Mark 1:1"}, "Mark 2:1", false},
      {{"exclude:Mark 3"}, "John 3:16", true},
  };
  const BibleData& data = default_data();
  for (const auto& r : kRows) {
    const ComplexFilter f = filter_of(data, r.entries);
    EXPECT_EQ(f.keep(parsed(data, r.hit), data), r.kept)
        << testing::PrintToString(r.entries) << " " << r.hit;
  }
}

TEST(ComplexFilter, BookSetComesFirst) {
  const BibleData& data = default_data();
  const Passage john = parsed(data, "John 3:16");
  ComplexFilter f = filter_of(data, {"inside:John 3"});
  f.books = std::set<BookId>{};
  EXPECT_FALSE(f.keep(john, data));  // present but empty: nothing passes
  f.books = std::set<BookId>{43};
  EXPECT_TRUE(f.keep(john, data));
  f.books = std::set<BookId>{1, 41};
  EXPECT_FALSE(f.keep(john, data));
}

TEST(ComplexFilter, BookWithoutVerseCountsIsTestedWithoutATable) {
  BibleData data{Books::defaults(), Genres::defaults(), BookChapterVerses::defaults()};
  data.chapter_verses.verses_by_id.erase(43);
  // Without a table a whole chapter counts 999 verses, so John 3 reaches
  // past verse 36 and a verse 3:40 lies inside it.
  const Passage chapter{{Segment::full_chapter(3)}, 43};
  const Passage verse_40{{Segment::verse(3, 40)}, 43};
  ComplexFilter f;
  f.inside.push_back(chapter);
  EXPECT_TRUE(f.keep(verse_40, data));
  ComplexFilter g;
  g.exact_overlap.push_back(chapter);
  EXPECT_FALSE(g.keep(Passage{{Segment::from_points({3, 1}, {3, 36})}, 43}, data));
  // With the table the same chapter is exactly verses 1 to 36.
  EXPECT_TRUE(g.keep(Passage{{Segment::from_points({3, 1}, {3, 36})}, 43}, default_data()));
}

}  // namespace
}  // namespace kavro
