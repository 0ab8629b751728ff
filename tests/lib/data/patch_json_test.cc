/*
 * Tests that data_patch_from_json turns JSON text into a DataPatch. The whole patch and each book
 * or genre patch can be written as an object with named fields or as an array read by position,
 * and missing parts keep their empty defaults. Object keys are matched case-sensitively, and
 * unknown keys are skipped. Several keys can name one field; writing the same field twice under
 * any of its names is an error. Each failure is checked against its exact message, including the
 * line and column.
 */
#include "data/patch_json.h"

#include <gtest/gtest.h>

#include <string>

namespace kavro {
namespace {

// A successful read becomes a fixed text, so a row that should fail but does not shows up as a
// readable mismatch, and error() is never called on a success.
std::string error_text(const Result<DataPatch, json::JsonError>& result) {
  return result.ok() ? std::string("(read without error)") : result.error().text();
}

TEST(DataPatchFromJson, EmptyPatches) {
  // "Books" and "BOOKS" are not the books field. They are skipped, so their values, even null, are
  // never read; "[[], [], {}]" is the positional form: books, genres, then chapter verses.
  for (const char* text :
       {"{}", "[]", "{\"books\": []}", "[[], [], {}]", "{\"Books\": [{}]}", "{\"BOOKS\": null}"}) {
    const auto patch = data_patch_from_json(text);
    ASSERT_TRUE(patch.ok()) << text << ": " << patch.error().text();
    EXPECT_EQ(*patch, DataPatch{}) << text;
  }
}

// Each row parses to exactly one book patch; in the array form the positions are id, book,
// abbreviation, osis, abbreviations, ambiguous, and trailing positions may be left out.
TEST(DataPatchFromJson, BookPatches) {
  const struct {
    const char* text;
    BookPatch want;
  } kRows[] = {
      {R"({"books": [{}]})", {}},
      {R"({"books": [{"id": null, "name": "Ruth"}]})", {std::nullopt, "Ruth", {}, {}, {}, {}}},
      {R"({"books": [{"osis": null}]})", {}},
      {R"({"books": [[8, "Ruth", "Ru"]]})", {8, "Ruth", "Ru", std::nullopt, {}, {}}},
      {R"({"books": [[7]]})", {7, std::nullopt, std::nullopt, std::nullopt, {}, {}}},
      {R"({"books": [[null, null, null, null, ["x"], ["y"]]]})",
       {std::nullopt, std::nullopt, std::nullopt, std::nullopt, {"x"}, {"y"}}},
      {R"({"books": [{"number": 0, "display_name": "A", "abbrev": "a", "osis": "A",
                      "abbrvs": ["a", "a"], "ambiguous": ["a"], "note": {"x": [1]}}]})",
       {0, "A", "a", "A", {"a", "a"}, {"a"}}},
  };
  // The last row reads "number", "display_name", "abbrev" and "abbrvs" as id, book, abbreviation
  // and abbreviations, keeps the repeated "a", and ignores "note" with its nested value.
  for (const auto& r : kRows) {
    const auto patch = data_patch_from_json(r.text);
    ASSERT_TRUE(patch.ok()) << r.text << ": " << patch.error().text();
    ASSERT_EQ(patch->books.size(), 1u) << r.text;
    EXPECT_EQ(patch->books[0], r.want) << r.text;
  }
}

// In the first row, "abbrs" is not read for a genre, since the expected abbreviations are empty. A
// genre's array form is title, abbreviations, books, subcategories, and only the title is
// required.
TEST(DataPatchFromJson, GenrePatches) {
  const struct {
    const char* text;
    GenrePatch want;
  } kRows[] = {
      {R"({"genres": [{"title": "Wisdom", "abbrs": ["wis"]}]})", {"Wisdom", {}, {}, {}}},
      {R"({"genres": [["Wisdom"]]})", {"Wisdom", {}, {}, {}}},
      {R"({"genres": [["Wisdom", ["wis"], ["Job"], ["Poetry"]]]})",
       {"Wisdom", {"wis"}, {"Job"}, {"Poetry"}}},
      {R"({"genres": [{"subcategories": ["Poetry"], "books": [], "title": "w"}]})",
       {"w", {}, {}, {"Poetry"}}},
  };
  // ASSERT stops the row before indexing genres[0] when parsing failed or gave another count.
  for (const auto& r : kRows) {
    const auto patch = data_patch_from_json(r.text);
    ASSERT_TRUE(patch.ok()) << r.text << ": " << patch.error().text();
    ASSERT_EQ(patch->genres.size(), 1u) << r.text;
    EXPECT_EQ(patch->genres[0], r.want) << r.text;
  }
}

// Repeated map keys are no error: the later "Ruth" replaces [22] with [1, 2], and "ruth" stays a
// separate key because keys are compared exactly.
TEST(DataPatchFromJson, ChapterVerses) {
  const auto patch = data_patch_from_json(
      R"({"chapter_verses": {"Ruth": [22], "ruth": [], "Ruth": [1, 2]}, "books": [[8]]})");
  ASSERT_TRUE(patch.ok()) << patch.error().text();
  EXPECT_EQ(patch->chapter_verses, (BookChapterVersesInput{{"Ruth", {1, 2}}, {"ruth", {}}}));
  EXPECT_EQ(patch->books.size(), 1u);
}

// The columns count from 1 and point just past the offending token. For example, in {"books": [7]}
// the 7 is the eleventh character, and the message reports column 12.
TEST(DataPatchFromJson, Messages) {
  const struct {
    const char* text;
    const char* error;
  } kRows[] = {
      {"{\"books\": null}", "invalid type: null, expected a sequence at line 1 column 14"},
      {"{\"genres\": null}", "invalid type: null, expected a sequence at line 1 column 15"},
      {"{\"chapter_verses\": null}", "invalid type: null, expected a map at line 1 column 23"},
      {"[null]", "invalid type: null, expected a sequence at line 1 column 5"},
      {"5", "invalid type: integer `5`, expected struct DataPatch at line 1 column 1"},
      {"{\"books\": [7]}",
       "invalid type: integer `7`, expected struct BookPatch at line 1 column 12"},
      {"{\"genres\": [\"Wisdom\"]}",
       "invalid type: string \"Wisdom\", expected struct GenrePatch at line 1 column 20"},
      {"{\"books\": [], \"books\": []}", "duplicate field `books` at line 1 column 21"},
      {"{\"genres\": [], \"genres\": []}", "duplicate field `genres` at line 1 column 23"},
      {"{\"chapter_verses\": {}, \"chapter_verses\": {}}",
       "duplicate field `chapter_verses` at line 1 column 39"},
      {"{\"books\": [{\"name\": \"Ruth\", \"book\": \"Ruth\"}]}",
       "duplicate field `book` at line 1 column 34"},
      {"{\"books\": [{\"id\": null, \"number\": 8}]}", "duplicate field `id` at line 1 column 32"},
      {"{\"books\": [{\"abbr\": \"Ru\", \"abbreviation\": \"Ru\"}]}",
       "duplicate field `abbreviation` at line 1 column 40"},
      {"{\"books\": [{\"osis\": null, \"osis\": null}]}",
       "duplicate field `osis` at line 1 column 32"},
      {"{\"books\": [{\"abbrevs\": [], \"abbrs\": []}]}",
       "duplicate field `abbreviations` at line 1 column 34"},
      {"{\"books\": [{\"ambiguous\": [], \"ambiguous\": []}]}",
       "duplicate field `ambiguous` at line 1 column 40"},
      {"{\"genres\": [{\"title\": \"W\", \"title\": \"W\"}]}",
       "duplicate field `title` at line 1 column 34"},
      {"{\"genres\": [{\"title\": \"W\", \"subcategories\": [], \"subcategories\": []}]}",
       "duplicate field `subcategories` at line 1 column 63"},
      {"{\"books\": [{\"abbreviations\": null}]}",
       "invalid type: null, expected a sequence at line 1 column 33"},
      {"{\"books\": [{\"ambiguous\": \"ru\"}]}",
       "invalid type: string \"ru\", expected a sequence at line 1 column 29"},
      {"{\"books\": [{\"id\": 256}]}",
       "invalid value: integer `256`, expected u8 at line 1 column 21"},
      {"{\"books\": [{\"id\": -3}]}",
       "invalid value: integer `-3`, expected u8 at line 1 column 20"},
      {"{\"books\": [{\"id\": 8.0}]}",
       "invalid type: floating point `8.0`, expected u8 at line 1 column 21"},
      {"{\"books\": [{\"book\": 8}]}",
       "invalid type: integer `8`, expected a string at line 1 column 21"},
      {"{\"books\": [[8, \"Ruth\", \"Ru\", null, [], [], 1]]}",
       "trailing characters at line 1 column 44"},
      {"{\"genres\": [{\"books\": [\"Job\"]}]}", "missing field `title` at line 1 column 30"},
      {"{\"genres\": [{\"abbrs\": [\"wis\"]}]}", "missing field `title` at line 1 column 30"},
      {"{\"genres\": [[]]}",
       "invalid length 0, expected struct GenrePatch with 4 elements at line 1 column 14"},
      {"{\"genres\": [{\"title\": null}]}",
       "invalid type: null, expected a string at line 1 column 26"},
      {"{\"genres\": [{\"title\": \"W\", \"books\": null}]}",
       "invalid type: null, expected a sequence at line 1 column 40"},
      {"{\"genres\": [[\"W\", null]]}",
       "invalid type: null, expected a sequence at line 1 column 22"},
      {"{\"genres\": [[\"W\", [], [], [], []]]}", "trailing characters at line 1 column 31"},
      {"{\"chapter_verses\": {\"Ruth\": [300]}}",
       "invalid value: integer `300`, expected u8 at line 1 column 32"},
      {"{\"chapter_verses\": []}", "invalid type: sequence, expected a map at line 1 column 19"},
      {"[[], [], {}, null]", "trailing characters at line 1 column 14"},
      {"{} x", "trailing characters at line 1 column 4"},
  };
  // The whole message text is compared, so a change to its wording, to the field name it reports
  // (the main name even when an alias was written), or to its position fails here.
  for (const auto& r : kRows)
    EXPECT_EQ(error_text(data_patch_from_json(r.text)), r.error) << r.text;
}

}  // namespace
}  // namespace kavro
