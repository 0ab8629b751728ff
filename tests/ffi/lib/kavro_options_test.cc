#include "lib/kavro_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/data_json.h"
#include "data/patch_json.h"

namespace kavro::ffi {
namespace {

// "name text@start-end" for each hit of a search in bytes.
std::vector<std::string> hits(const Kavro& k, std::string_view text) {
  std::vector<std::string> out;
  const auto found = k.search(text, OffsetUnit::Bytes);
  for (const Match& m : found.value()) {
    out.push_back(m.passage.name + " " + m.passage.text + "@" + std::to_string(m.start) + "-" +
                  std::to_string(m.end));
  }
  return out;
}

std::string build_error(const KavroOptions& options) {
  auto built = options.build();
  if (built.ok()) return "(built)";
  EXPECT_EQ(built.error().kind, KavroError::Kind::Config);
  return built.error().message;
}

std::string data_json_error(std::string_view text) {
  auto read = bible_data_input_from_json(text);
  return read.ok() ? "(read)" : read.error().text();
}

std::string patch_json_error(std::string_view text) {
  auto read = data_patch_from_json(text);
  return read.ok() ? "(read)" : read.error().text();
}

const KavroOptions kNone = KavroOptions::create();

TEST(KavroOptions, SettersCopyAndLeaveTheReceiver) {
  const KavroOptions a = kNone.data("{}");
  EXPECT_EQ(kNone, KavroOptions::create());
  EXPECT_NE(a, kNone);
  // A second data text replaces the first; the context setters keep each
  // other's value.
  EXPECT_EQ(a.data("[]"), kNone.data("[]"));
  EXPECT_EQ(kNone.context_book("John").context_heading("x").context_book("Mark"),
            kNone.context_heading("x").context_book("Mark"));
  // Patches accumulate, in order.
  EXPECT_NE(kNone.merge_data("1").merge_data("2"), kNone.merge_data("2").merge_data("1"));
  EXPECT_NE(kNone.merge_data("1"), kNone.remove_data("1"));
}

TEST(KavroOptions, BuildFailuresAreConfigErrorsInStepOrder) {
  const std::string bad_patch = R"({"books": null})";
  const struct {
    KavroOptions options;
    std::string message;
  } rows[] = {
      {kNone.data("{"), data_json_error("{")},
      {kNone.data(R"({"books": [{"id": 1}]})"), data_json_error(R"({"books": [{"id": 1}]})")},
      {kNone.merge_data(bad_patch).remove_data("["), patch_json_error(bad_patch)},
      {kNone.remove_data("["), patch_json_error("[")},
      // A bad data text is reported before any patch is read.
      {kNone.merge_data(bad_patch).data("nope"), data_json_error("nope")},
      {kNone.merge_data(R"({"books": [{"book": "Enoch"}]})"),
       "invalid book data: book `Enoch` isn't in the data: give it an `id` and a `book` name to "
       "add it"},
      {kNone.remove_data(R"({"genres": [{"title": "Apocrypha"}]})"),
       "invalid book data: can't remove genre `Apocrypha`: it isn't in the data"},
      {kNone.data(R"({"books": [{"id": 1, "book": "A", "abbreviation": "A"},
                               {"id": 1, "book": "B", "abbreviation": "B"}]})"),
       "invalid book data: book id 1 is used more than once (by B)"},
      // The context book as the host gave it, capitals and full stop kept.
      {kNone.context_book("Nowhere."), "unknown book `Nowhere.`"},
      {kNone.remove_data(R"({"books": [{"book": "Ruth"}]})").context_book("ruth"),
       "unknown book `ruth`"},
  };
  for (const auto& r : rows) EXPECT_EQ(build_error(r.options), r.message) << r.message;

  // The compiler's own text, not compared word for word.
  const std::string heading = build_error(kNone.context_heading("^# ({book}"));
  EXPECT_NE(heading, "(built)");
  EXPECT_FALSE(heading.empty());
}

TEST(KavroOptions, Context) {
  const std::string text = "# Mark\nsee 3:16 and John 1:1, then 4:2";
  const struct {
    KavroOptions options;
    std::vector<std::string> want;
  } rows[] = {
      {kNone, {"John John 1:1@20-28"}},
      {kNone.context_heading("^# {book}$"),
       {"Mark Mark 3:16@11-15", "John John 1:1@20-28", "Mark Mark 4:2@35-38"}},
      // A context book wins, and a bad heading pattern is then not compiled.
      {kNone.context_heading("(").context_book("jn"),
       {"John John 3:16@11-15", "John John 1:1@20-28", "John John 4:2@35-38"}},
      // A book that only a merge patch adds can be the context book.
      {kNone
           .merge_data(R"({"books": [{"id": 70, "book": "Enoch"}],
                            "chapter_verses": {"Enoch": [5, 5, 5, 5]}})")
           .context_book("Enoch"),
       {"John John 1:1@20-28", "Enoch Enoch 4:2@35-38"}},
  };
  for (const auto& r : rows) {
    auto k = r.options.build();
    ASSERT_TRUE(k.ok()) << k.error().message;
    EXPECT_EQ(hits(*k, text), r.want);
  }
}

TEST(KavroOptions, PatchesApplyInOrderMergesBeforeRemovals) {
  // The second merge finds the book only under the name the first gave it.
  const KavroOptions renamed =
      kNone.merge_data(R"({"books": [{"id": 1, "book": "Origins"}]})")
          .merge_data(R"({"books": [{"book": "origins", "abbreviation": "Or"}]})");
  auto k = renamed.build();
  ASSERT_TRUE(k.ok()) << k.error().message;
  EXPECT_EQ(hits(*k, "Origins 1:1, Genesis 2:3"),
            (std::vector<std::string>{"Origins Origins 1:1@0-11", "Origins Origins 2:3@13-24"}));
  EXPECT_EQ(k->books()[0].abbreviation, "Or");
  EXPECT_NE(
      build_error(kNone.merge_data(R"({"books": [{"book": "origins", "abbreviation": "Or"}]})")
                      .merge_data(R"({"books": [{"id": 1, "book": "Origins"}]})")),
      "(built)");

  // A removal sees what the merges added, whatever order they were set in.
  const KavroOptions added_then_removed =
      kNone.remove_data(R"({"books": [{"book": "Enoch"}]})")
          .merge_data(R"({"books": [{"id": 70, "book": "Enoch"}]})");
  auto e = added_then_removed.build();
  ASSERT_TRUE(e.ok()) << e.error().message;
  EXPECT_EQ(e->find_book("Enoch"), std::nullopt);
  EXPECT_EQ(e->books().size(), 66u);
}

TEST(KavroOptions, FormatIsCopied) {
  KavroFormat format = KavroFormat::create().book(BookStyle::Osis).chapter_verse(".");
  const KavroOptions options = kNone.format(format);
  format = KavroFormat::create();  // the options hold their own copy
  auto k = options.build();
  ASSERT_TRUE(k.ok());
  EXPECT_EQ(hits(*k, "John 3:16"), (std::vector<std::string>{"John John 3.16@0-9"}));
}

TEST(KavroOptions, EveryBuildReadsAnewAndStandsAlone) {
  const KavroOptions options = kNone.data(R"({"genres": []})").context_book("Mark");
  auto first = options.build();
  auto second = options.build();
  ASSERT_TRUE(first.ok() && second.ok());
  EXPECT_TRUE(first->genres().empty());
  EXPECT_EQ(hits(*first, "3:16"), hits(*second, "3:16"));
  EXPECT_EQ(hits(*first, "3:16"), (std::vector<std::string>{"Mark Mark 3:16@0-4"}));
}

TEST(KavroOptions, RemovingEveryBookBuildsAnObjectThatFindsNothing) {
  std::string every = R"({"books": [)";
  for (int id = 1; id <= 66; ++id) every += (id > 1 ? ",[" : "[") + std::to_string(id) + "]";
  every += "]}";
  auto k = kNone.remove_data(every).build();
  ASSERT_TRUE(k.ok()) << k.error().message;
  EXPECT_TRUE(k->books().empty());
  EXPECT_TRUE(hits(*k, "John 3:16, Gen 1:1 and 4:5").empty());
  EXPECT_EQ(k->parse("John 3:16", BookStyle::Name), std::nullopt);
  // No book is left to be the context.
  EXPECT_EQ(build_error(kNone.remove_data(every).context_book("John")), "unknown book `John`");
}

}  // namespace
}  // namespace kavro::ffi
