#include "data/patch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/bible_data.h"
#include "data/default_tables.h"
#include "data/list_keys.h"

namespace kavro {
namespace {

enum class Op { Merge, Remove };

// Applies one patch text; the empty text on success, else the message.
std::string apply(BibleDataInput& data, Op op, const std::string& json) {
  auto patch = data_patch_from_json(json);
  if (!patch.ok()) return "unreadable patch: " + patch.error().text();
  const auto e = op == Op::Merge ? bible_data_input_merge(data, std::move(patch).value())
                                 : bible_data_input_remove(data, std::move(patch).value());
  return e ? e->message() : "";
}

std::string join(const std::vector<std::string>& list) {
  std::string out;
  for (const std::string& s : list) out += (out.empty() ? "" : ",") + s;
  return out;
}

// "id name|abbreviation|osis|abbreviations|ambiguous", "-" for no OSIS code.
std::string dump(const Book& b) {
  return std::to_string(b.id) + " " + b.book + "|" + b.abbreviation + "|" +
         (b.osis ? *b.osis : "-") + "|" + join(b.abbreviations) + "|" + join(b.ambiguous);
}

// "title|abbreviations|books|subcategories", "-" for an absent list.
std::string dump(const GenreInput& g) {
  auto list = [](const auto& l) { return l ? join(*l) : std::string("-"); };
  return g.title + "|" + join(g.abbreviations) + "|" + list(g.books) + "|" + list(g.subcategories);
}

std::string book_dump(const BibleDataInput& data, BookId id) {
  for (const Book& b : *data.books) {
    if (b.id == id) return dump(b);
  }
  return "(no book " + std::to_string(id) + ")";
}

std::string genre_dump(const BibleDataInput& data, const std::string& title) {
  for (auto it = data.genres->rbegin(); it != data.genres->rend(); ++it) {
    if (it->title == title) return dump(*it);
  }
  return "(no genre " + title + ")";
}

TEST(BibleDataInputDefaults, AllThreePartsFromTheEmbeddedTexts) {
  const BibleDataInput d = bible_data_input_defaults();
  ASSERT_TRUE(d.books && d.genres && d.chapter_verses);
  EXPECT_EQ(*d.books, default_books_input());
  EXPECT_EQ(*d.genres, default_genres_input());
  EXPECT_EQ(*d.chapter_verses, default_chapter_verses_input());
}

TEST(BibleDataInputPatch, EmptyPatchOnlyFillsMissingParts) {
  for (Op op : {Op::Merge, Op::Remove}) {
    for (const char* json : {"{}", "[]"}) {
      BibleDataInput data;
      EXPECT_EQ(apply(data, op, json), "") << json;
      EXPECT_EQ(data, bible_data_input_defaults()) << json;
    }
    // A part that is present stays as it was, even when empty.
    BibleDataInput data;
    data.genres.emplace();
    EXPECT_EQ(apply(data, op, "{}"), "");
    EXPECT_TRUE(data.genres->empty());
  }
}

TEST(BibleDataInputMerge, Books) {
  const struct {
    const char* patch;
    BookId id;
    const char* want;
  } kRows[] = {
      // Found by id, name of the same key: nothing changes.
      {R"({"books": [{"id": 8, "book": "Ruth"}]})", 8, "8 Ruth|Ru|Ruth|ruth,rth,ru,rut|ru"},
      // Renamed by id; the old name stays a search name and finds the book
      // for a later record of the same patch (which renames it back, keeping
      // every name).
      {R"({"books": [{"id": 1, "book": "Origins"}, {"book": "Genesis", "abbreviations": ["orig"]}]})",
       1, "1 Genesis|Gn|Gen|gen,ge,gn,Genesis,Origins,orig|"},
      {R"({"books": [{"id": 1, "book": "Origins"}, {"book": "origins.", "abbreviation": "Or"}]})",
       1, "1 Origins|Or|Gen|gen,ge,gn,Genesis|"},
      // Found through a listed abbreviation (and the OSIS code): renamed.
      {R"({"books": [{"book": "Gen"}]})", 1, "1 Gen|Gn|Gen|gen,ge,gn,Genesis|"},
      {R"({"books": [{"book": "genesis"}]})", 1, "1 Genesis|Gn|Gen|gen,ge,gn|"},
      // Found through the display abbreviation, which is no search name.
      {R"({"books": [{"book": "Eccl"}]})", 21,
       "21 Eccl|Eccl|Eccl|eccles,eccle,ecc,ec,qoh,Ecclesiastes|ec"},
      {R"({"books": [{"abbreviation": "qoh", "osis": "Qoh"}]})", 21,
       "21 Ecclesiastes|qoh|Qoh|eccles,eccle,ecc,ec,qoh|ec"},
      // New names are added once by key; nothing is removed.
      {R"({"books": [{"id": 8, "abbreviation": "Rt", "osis": "Rth",
                      "abbreviations": ["RUTH", "Rt.", "rt"], "ambiguous": ["Ru", "rt"]}]})",
       8, "8 Ruth|Rt|Rth|ruth,rth,ru,rut,Rt.|ru,rt"},
      // A new book: the display abbreviation defaults to the name; names
      // equal by key to the name or an earlier entry drop out.
      {R"({"books": [{"id": 67, "book": "Enoch", "abbreviations": ["enoch", "En", "en."],
                      "ambiguous": ["en", "EN"]}]})",
       67, "67 Enoch|Enoch|-|En|en"},
      {R"({"books": [[70, "Jubilees", "Jub", "Jub", ["jub"]]]})", 70, "70 Jubilees|Jub|Jub|jub|"},
      // An added book is found by later records of the same patch.
      {R"({"books": [{"id": 67, "book": "Enoch"}, {"book": "ENOCH", "abbreviations": ["1 en"]}]})",
       67, "67 Enoch|Enoch|-|1 en|"},
  };
  for (const auto& r : kRows) {
    BibleDataInput data = bible_data_input_defaults();
    ASSERT_EQ(apply(data, Op::Merge, r.patch), "") << r.patch;
    EXPECT_EQ(book_dump(data, r.id), r.want) << r.patch;
  }
}

// A book found through its OSIS code alone, in any letter case: neither
// the code nor its key form is one of the book's names.
TEST(BibleDataInputPatch, FindsABookByItsOsisCode) {
  const struct {
    Op op;
    const char* patch;
    const char* want;  // the books after the patch, "; " between them
  } kRows[] = {
      // The patch's `book` also renames the book it finds.
      {Op::Merge, R"({"books": [{"book": "xyz", "abbreviations": ["Al"]}]})",
       "1 xyz|A|Xyz|Alpha,Al|"},
      {Op::Merge, R"({"books": [{"abbreviation": "XYZ.", "ambiguous": ["al"]}]})",
       "1 Alpha|XYZ.|Xyz||al"},
      {Op::Remove, R"({"books": [{"book": "XYZ"}]})", ""},
  };
  for (const auto& r : kRows) {
    BibleDataInput data;
    data.books = BooksInput{{1, "Alpha", "A", "Xyz", {}, {}}};
    EXPECT_EQ(apply(data, r.op, r.patch), "") << r.patch;
    std::string books;
    for (const Book& b : *data.books) books.append(books.empty() ? "" : "; ").append(dump(b));
    EXPECT_EQ(books, r.want) << r.patch;
  }
}

TEST(BibleDataInputMerge, Genres) {
  const struct {
    const char* patch;
    const char* title;
    const char* want;
  } kRows[] = {
      // "Jb" resolves to Job, already listed; subcategories become present.
      {R"({"genres": [{"title": "wis", "books": ["Jb", "Song of Solomon", "song"]}]})", "Wisdom",
       "Wisdom|w,wis|Job,Proverbs,Ecclesiastes,Song of Solomon|"},
      // A name that resolves to no book is appended by every patch.
      {R"({"genres": [{"title": "Wisdom", "books": ["Enoch"]},
                      {"title": "Wisdom", "books": ["Enoch", "enoch"]}]})",
       "Wisdom", "Wisdom|w,wis|Job,Proverbs,Ecclesiastes,Enoch,Enoch,enoch|"},
      {R"({"genres": [{"title": "Wisdom", "abbreviations": ["WIS", "wisdom.", "sap"],
                       "subcategories": ["Poetry", "poetry"]}]})",
       "Wisdom", "Wisdom|w,wis,sap|Job,Proverbs,Ecclesiastes|Poetry"},
      // Titles compare as book names: hyphens are not spaces here.
      {R"({"genres": [{"title": "Minor-Prophets", "books": ["Hosea", "Hosea"]}]})",
       "Minor-Prophets", "Minor-Prophets||Hosea,Hosea|"},
      {R"({"genres": [["Apocalyptic", ["apoc", "apoc"], [], ["Prophets"]]]})", "Apocalyptic",
       "Apocalyptic|apoc,apoc||Prophets"},
  };
  for (const auto& r : kRows) {
    BibleDataInput data = bible_data_input_defaults();
    ASSERT_EQ(apply(data, Op::Merge, r.patch), "") << r.patch;
    EXPECT_EQ(genre_dump(data, r.title), r.want) << r.patch;
  }
}

TEST(BibleDataInputMerge, GenreBooksResolveAgainstTheMergedBooks) {
  BibleDataInput data = bible_data_input_defaults();
  ASSERT_EQ(apply(data, Op::Merge,
                  R"({"books": [{"id": 67, "book": "Enoch"}],
                      "genres": [{"title": "Wisdom", "books": ["enoch", "Enoch."]}]})"),
            "");
  EXPECT_EQ(genre_dump(data, "Wisdom"), "Wisdom|w,wis|Job,Proverbs,Ecclesiastes,enoch|");
}

TEST(BibleDataInputMerge, ChapterVersesKeepOneEntryPerBook) {
  BibleDataInput data = bible_data_input_defaults();
  const std::size_t before = data.chapter_verses->size();
  ASSERT_EQ(apply(data, Op::Merge, R"({"chapter_verses": {"gen": [3, 4], "Enoch": [9]}})"), "");
  const auto& v = *data.chapter_verses;
  EXPECT_FALSE(v.contains("Genesis"));
  EXPECT_EQ(v.at("gen"), (ChapterVerses{3, 4}));
  EXPECT_EQ(v.at("Enoch"), (ChapterVerses{9}));  // resolves to no book: only added
  EXPECT_EQ(v.size(), before + 1);

  // The same name as written replaces its entry.
  ASSERT_EQ(apply(data, Op::Merge, R"({"chapter_verses": {"gen": [5]}})"), "");
  EXPECT_EQ(data.chapter_verses->at("gen"), (ChapterVerses{5}));
}

TEST(BibleDataInputPatch, Errors) {
  const struct {
    Op op;
    const char* patch;
    const char* message;
  } kRows[] = {
      {Op::Merge, R"({"books": [{"book": "Enoch"}]})",
       "invalid book data: book `Enoch` isn't in the data: give it an `id` and a `book` name to "
       "add it"},
      {Op::Merge, R"({"books": [{"id": 67, "abbreviation": "En"}]})",
       "invalid book data: book `En` isn't in the data: give it an `id` and a `book` name to add "
       "it"},
      {Op::Merge, R"({"books": [{}]})",
       "invalid book data: book `` isn't in the data: give it an `id` and a `book` name to add it"},
      // Added, then refused by the book table: the name means two books.
      {Op::Merge, R"({"books": [{"id": 67, "book": "Job"}]})",
       "invalid book data: `Job` would mean both Job and Job"},
      // A rename onto a name another book uses.
      {Op::Merge, R"({"books": [{"id": 1, "book": "Exod"}]})",
       "invalid book data: `exod` would mean both Exod and Exodus"},
      {Op::Remove, R"({"books": [{"book": "Enoch"}]})",
       "invalid book data: can't remove book `Enoch`: it isn't in the data"},
      {Op::Remove, R"({"books": [{"id": 99, "abbreviation": "X"}]})",
       "invalid book data: can't remove book `X`: it isn't in the data"},
      {Op::Remove, R"({"books": [{}]})",
       "invalid book data: can't remove book ``: it isn't in the data"},
      {Op::Remove, R"({"genres": [{"title": "Minor-Prophets"}]})",
       "invalid book data: can't remove genre `Minor-Prophets`: it isn't in the data"},
      // The first record that fails ends the operation.
      {Op::Remove, R"({"books": [{"book": "Ruth"}, {"book": "Ruth"}], "genres": [{"title": "x"}]})",
       "invalid book data: can't remove book `Ruth`: it isn't in the data"},
  };
  for (const auto& r : kRows) {
    BibleDataInput data = bible_data_input_defaults();
    EXPECT_EQ(apply(data, r.op, r.patch), r.message) << r.patch;
  }
}

TEST(BibleDataInputPatch, BooksThatFormNoTableFailBeforeAnythingElse) {
  for (Op op : {Op::Merge, Op::Remove}) {
    BibleDataInput data;
    data.books = BooksInput{{1, "Alpha", "A", {}, {}, {}}, {1, "Beta", "B", {}, {}, {}}};
    EXPECT_EQ(apply(data, op, R"({"genres": [{"title": "Nothing"}], "chapter_verses": {"x": []}})"),
              "invalid book data: book id 1 is used more than once (by Beta)");
    EXPECT_FALSE(data.genres);
    EXPECT_FALSE(data.chapter_verses);
  }
}

TEST(BibleDataInputRemove, BooksAndGenres) {
  const struct {
    const char* patch;
    BookId id;
    const char* book;
    const char* title;
    const char* genre;
  } kRows[] = {
      {R"({"books": [{"book": "Ruth"}]})", 8, "(no book 8)", "History",
       "History|h,hist|Joshua,Judges,Ruth,1 Samuel,2 Samuel,1 Kings,2 Kings,1 Chronicles,2 "
       "Chronicles,Ezra,Nehemiah,Esther|-"},
      {R"({"books": [{"book": "Ruth", "abbreviations": ["RU"]}]})", 8,
       "8 Ruth|Ru|Ruth|ruth,rth,rut|ru", "Wisdom", "Wisdom|w,wis|Job,Proverbs,Ecclesiastes|-"},
      {R"({"books": [{"id": 8, "ambiguous": ["RU.", "none"]}]})", 8,
       "8 Ruth|Ru|Ruth|ruth,rth,ru,rut|", "Wisdom", "Wisdom|w,wis|Job,Proverbs,Ecclesiastes|-"},
      // The genre's names resolve with the books as they were before.
      {R"({"books": [{"book": "Ruth"}], "genres": [{"title": "History", "books": ["Ruth"]}]})", 8,
       "(no book 8)", "History",
       "History|h,hist|Joshua,Judges,1 Samuel,2 Samuel,1 Kings,2 Kings,1 Chronicles,2 "
       "Chronicles,Ezra,Nehemiah,Esther|-"},
      {R"({"genres": [{"title": "hist"}]})", 8, "8 Ruth|Ru|Ruth|ruth,rth,ru,rut|ru", "History",
       "(no genre History)"},
      {R"({"genres": [{"title": "Wisdom", "abbreviations": ["W"], "books": ["jb", "Enoch"]}]})", 18,
       "18 Job|Jb|Job|job,jb|", "Wisdom", "Wisdom|wis|Proverbs,Ecclesiastes|-"},
      {R"({"genres": [{"title": "Prophets", "subcategories": ["major prophets."]}]})", 18,
       "18 Job|Jb|Job|job,jb|", "Prophets", "Prophets|pr|-|Minor Prophets"},
  };
  for (const auto& r : kRows) {
    BibleDataInput data = bible_data_input_defaults();
    ASSERT_EQ(apply(data, Op::Remove, r.patch), "") << r.patch;
    EXPECT_EQ(book_dump(data, r.id), r.book) << r.patch;
    EXPECT_EQ(genre_dump(data, r.title), r.genre) << r.patch;
  }
}

TEST(BibleDataInputRemove, ChapterVerses) {
  BibleDataInput data = bible_data_input_defaults();
  data.chapter_verses->emplace("enoch.", ChapterVerses{1});
  const std::size_t before = data.chapter_verses->size();
  ASSERT_EQ(
      apply(data, Op::Remove, R"({"chapter_verses": {"Gen": [], "Enoch": [], "Nowhere": []}})"),
      "");
  const auto& v = *data.chapter_verses;
  EXPECT_FALSE(v.contains("Genesis"));
  EXPECT_FALSE(v.contains("enoch."));  // no book: removed by key
  EXPECT_TRUE(v.contains("Exodus"));
  EXPECT_EQ(v.size(), before - 2);
}

TEST(BibleDataInputPatch, RemoveSeesEarlierMergesAndRemoves) {
  BibleDataInput data;
  ASSERT_EQ(apply(data, Op::Merge, R"({"books": [{"id": 67, "book": "Enoch"}]})"), "");
  EXPECT_EQ(apply(data, Op::Remove, R"({"books": [{"book": "enoch"}]})"), "");
  EXPECT_EQ(apply(data, Op::Remove, R"({"books": [{"book": "Enoch"}]})"),
            "invalid book data: can't remove book `Enoch`: it isn't in the data");
}

TEST(BibleDataInputPatch, RemovingEveryBookLeavesValidEmptyData) {
  std::string json = R"({"books": [)";
  for (int id = 1; id <= 66; ++id)
    json.append(id > 1 ? "," : "").append("{\"id\": ").append(std::to_string(id)).append("}");
  json += "]}";
  BibleDataInput data;
  ASSERT_EQ(apply(data, Op::Remove, json), "");
  EXPECT_TRUE(data.books->empty());

  auto built = BibleData::create(std::move(data));
  ASSERT_TRUE(built.ok()) << built.error().message();
  EXPECT_EQ(built->books.search("Genesis"), std::nullopt);
  EXPECT_EQ(built->parse("Genesis 1:1"), std::nullopt);
}

TEST(PatchHelpers, AddUniqueAndRemoveValues) {
  std::vector<std::string> target = {"Gen", "ge"};
  const std::string_view further[] = {"Genesis"};
  patch::add_unique(target, {"GEN.", "genesis", "Gn", "gn", " gen "}, further);
  EXPECT_EQ(target, (std::vector<std::string>{"Gen", "ge", "Gn"}));

  ListKeys keys(target);
  EXPECT_EQ(keys.remove("gen"), 1u);
  EXPECT_EQ(keys.remove("x"), 0u);
  keys.compact(target);
  EXPECT_EQ(target, (std::vector<std::string>{"ge", "Gn"}));
}

}  // namespace
}  // namespace kavro
