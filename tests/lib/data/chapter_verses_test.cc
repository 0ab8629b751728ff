/*
 * Tests that BookChapterVerses::create keys its input by book name. Each key is resolved through
 * the books table's search names, unmatched keys are dropped, and where several keys name one
 * book, the last in byte order wins.
 */
#include "data/chapter_verses.h"

#include <gtest/gtest.h>

namespace kavro {
namespace {

const Books& books() {
  // Built once on first use. A failed create would throw from value().
  static const Books t = Books::create({
                                           {1, "Genesis", "Gn", "Gen", {"gen"}, {}},
                                           {19, "Psalm", "Ps", "Ps", {"ps", "psalms"}, {}},
                                           {57, "Philemon", "Phlm", "Phlm", {"philem"}, {}},
                                       })
                             .value();
  return t;
}

TEST(BookChapterVerses, KeysResolveThroughSearchNames) {
  const struct {
    BookChapterVersesInput in;
    BookId book;
    std::optional<ChapterVerses> want;
  } kRows[] = {
      {{{"Psalms", {6, 12}}}, 19, ChapterVerses{6, 12}},
      {{{"Psalm", {1}}, {"Psalms", {2}}}, 19, ChapterVerses{2}},   // the later name in byte order
      {{{"Psalms", {1}}, {"psalms", {2}}}, 19, ChapterVerses{2}},  // capitals sort first
      {{{"Phlm", {25}}}, 57, std::nullopt},                        // an OSIS code is no search name
      {{{"Genesys", {31}}}, 1, std::nullopt},
      {{{"GEN.", {}}}, 1, ChapterVerses{}},  // no chapters differs from no entry
      {{}, 1, std::nullopt},
  };
  for (const auto& r : kRows) {
    const auto t = BookChapterVerses::create(books(), r.in);
    const ChapterVerses* got = t.get_chapter_verses(r.book);
    // Checks whether an entry exists before comparing contents, since an empty ChapterVerses is a
    // valid entry.
    ASSERT_EQ(got != nullptr, r.want.has_value()) << int(r.book);
    if (got) {
      EXPECT_EQ(*got, *r.want);
    }
    // Each row names at most one known book, so the map never holds more than one entry.
    EXPECT_LE(t.verses_by_id.size(), 1u);
  }
}

}  // namespace
}  // namespace kavro
