/*
 * Checks that each KavroQuery adder returns a copy with its value appended to one public list, and
 * leaves the receiver equal to a fresh create(). Repeated values are kept as separate entries.
 * old_testament and new_testament give the same query as testament with Old or New.
 */
#include "lib/kavro_query.h"

#include <gtest/gtest.h>

namespace kavro::ffi {
namespace {

TEST(KavroQuery, AddersAppendToACopy) {
  const KavroQuery empty = KavroQuery::create();
  // Testament::Old is added twice through both forms, and John is added twice. Neither list drops
  // the repeat.
  const KavroQuery q = empty.old_testament().testament(Testament::Old).book("John").book("John");
  EXPECT_EQ(empty, KavroQuery::create());
  EXPECT_EQ(q.testaments, (std::vector<Testament>{Testament::Old, Testament::Old}));
  EXPECT_EQ(q.books, (std::vector<std::string>{"John", "John"}));  // duplicates kept
  EXPECT_EQ(empty.new_testament(), empty.testament(Testament::New));

  // Every remaining adder is called once with a distinct string, so the comparison below shows
  // that each one writes only to its own list.
  const KavroQuery all = empty.exclude_testament(Testament::New)
                             .genre("g")
                             .exclude_genre("xg")
                             .exclude_book("xb")
                             .inside("i")
                             .any_overlap("a")
                             .explicit_overlap("e")
                             .exact_overlap("x")
                             .exclude_overlap("o");
  EXPECT_EQ(all.exclude_testaments, std::vector<Testament>{Testament::New});
  // The lists are gathered in the order the adders were called, so one comparison covers all
  // eight.
  const std::vector<std::vector<std::string>> lists = {all.genres,
                                                       all.exclude_genres,
                                                       all.exclude_books,
                                                       all.inside_passages,
                                                       all.any_overlap_passages,
                                                       all.explicit_overlap_passages,
                                                       all.exact_overlap_passages,
                                                       all.exclude_overlap_passages};
  EXPECT_EQ(lists, (std::vector<std::vector<std::string>>{
                       {"g"}, {"xg"}, {"xb"}, {"i"}, {"a"}, {"e"}, {"x"}, {"o"}}));
}

}  // namespace
}  // namespace kavro::ffi
