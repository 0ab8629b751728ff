/*
 * Tests Genres::normalize_key and Genres::create against a six-book table. Genre book names
 * resolve through the book table's search names, and unknown names are ignored. Records are keyed
 * from 1 in input order. Subcategories are resolved in one forward pass: an earlier genre
 * contributes its full set, while a later genre contributes only its own books. When a title is
 * reused, lookup by that title finds the later record.
 */
#include "data/genres.h"

#include <gtest/gtest.h>

namespace kavro {
namespace {

const Books& books() {
  // Built once on first call; only ids 1, 2 and 18 to 21 exist, so genre book names can resolve
  // only to these.
  static const Books t = Books::create({
                                           {1, "Genesis", "Gn", "Gen", {"gen"}, {}},
                                           {2, "Exodus", "Ex", "Exod", {"ex"}, {}},
                                           {18, "Job", "Jb", "Job", {"job"}, {}},
                                           {19, "Psalm", "Ps", "Ps", {"ps", "psalms"}, {}},
                                           {20, "Proverbs", "Prv", "Prov", {"prov"}, {}},
                                           {21, "Ecclesiastes", "Eccl", "Eccl", {"eccles"}, {}},
                                       })
                             .value();
  return t;
}

using Ids = std::set<BookId>;
using Names = std::vector<std::string>;

GenreInput genre(std::string title, Names abbrevs, std::optional<Names> book_names,
                 std::optional<Names> subs = std::nullopt) {
  return {std::move(title), std::move(abbrevs), std::move(book_names), std::move(subs)};
}

TEST(Genres, NormalizeKey) {
  const struct {
    const char* in;
    const char* want;
  } kRows[] = {
      {"OT Narrative", "ot-narrative"},
      {"ot narrative.", "ot-narrative"},
      {"OT-Narrative", "ot-narrative"},
      {"ot  narrative", "ot--narrative"},
      {" W&P ", "w&p"},
      {"a\tb", "a\tb"},  // only ASCII spaces become hyphens
  };
  // Rows show the rules: lower-case, trim, drop a trailing dot, and turn each ASCII space into one
  // hyphen, so two spaces give two hyphens.
  for (const auto& r : kRows) EXPECT_EQ(Genres::normalize_key(r.in), r.want) << r.in;
}

TEST(Genres, CompositesTakeOverOneLevelInOneForwardPass) {
  // Wisdom names Job twice and still yields three ids; Wisdom And Poetry also reaches Poetry
  // through its abbreviation "poe" and ignores "none".
  const Genres g = Genres::create(
      books(),
      {
          genre("Wisdom", {"wis"}, Names{"Job", "Proverbs", "Ecclesiastes", "Job"}),
          genre("Poetry", {"poe"}, Names{"Psalms"}),
          genre("Wisdom And Poetry", {"w&p"}, std::nullopt, Names{"Wisdom", "poe", "none"}),
          // Names a composite that comes later: only its own books.
          genre("Early", {}, Names{"Gen"}, Names{"Late"}),
          genre("Late", {}, Names{"Exodus"}, Names{"Poetry"}),
          // Names a composite that came earlier: its full set.
          genre("All", {}, std::nullopt, Names{"wisdom and poetry", "Late"}),
          genre("Unknown", {}, Names{"Nowhere"}),
          genre("Self", {}, Names{"Job"}, Names{"Self"}),
      });
  const struct {
    const char* name;
    Ids want;
  } kRows[] = {
      {"wisdom", {18, 20, 21}},
      {"Poetry", {19}},  // through the search name "psalms"
      {"W&P", {18, 19, 20, 21}},
      {"wisdom-and-poetry", {18, 19, 20, 21}},
      {"early", {1, 2}},
      {"late", {2, 19}},
      {"all", {2, 18, 19, 20, 21}},
      {"unknown", {}},  // an empty set, not none
      {"self", {18}},
  };
  for (const auto& r : kRows) {
    const auto* ids = g.genre_ids(r.name);
    ASSERT_NE(ids, nullptr) << r.name;
    EXPECT_EQ(*ids, r.want) << r.name;
  }
  EXPECT_EQ(g.genre_ids("gen"), nullptr);  // a book name, not a genre name
  // search returns the record's key, and Wisdom And Poetry is the third input, so its key is 3.
  EXPECT_EQ(g.search("Wisdom And Poetry"), 3u);
  EXPECT_EQ(g.get("poe")->title, "Poetry");
  EXPECT_EQ(g.genres.size(), 8u);
  EXPECT_EQ(g.genres.begin()->first, 1u);
}

TEST(Genres, AReusedNameNamesTheLaterGenre) {
  const Genres g =
      Genres::create(books(), {
                                  genre("Law", {"x"}, Names{"Genesis"}, Names{"Other"}),
                                  genre("Other", {}, Names{"Job"}),
                                  genre("Law", {}, Names{"Exodus"}),
                              });
  // Both records exist; the title finds the later one, which also receives
  // the earlier record's subcategories.
  EXPECT_EQ(g.genres.at(1).books, (Ids{1}));
  // The first Law keeps only Genesis, since Other came later; the second Law has Exodus plus Job
  // from Other.
  EXPECT_EQ(g.genres.at(3).books, (Ids{2, 18}));
  EXPECT_EQ(g.search("law"), 3u);
  // The earlier record's abbreviation still finds it, because only the reused title moves to the
  // later record.
  EXPECT_EQ(g.search("x"), 1u);
}

}  // namespace
}  // namespace kavro
