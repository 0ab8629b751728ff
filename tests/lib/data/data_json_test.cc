/*
 * Tests the JSON readers that build the bible data input and its three parts. Exact error texts
 * carry the line and column where reading stopped. Each part can be given as an object with named
 * fields or as an array taken by position, and null or missing parts stay absent. Struct fields
 * reject duplicates, including duplicates through aliases. Map keys keep the later value. Numbers
 * must be integers in the u8 range.
 */
#include "data/data_json.h"

#include <gtest/gtest.h>

#include <string>

namespace kavro {
namespace {

// One input and the exact message its read must fail with.
struct ErrorRow {
  const char* text;
  const char* error;
};

// The error text of a read that must fail, or a note that it did not.
template <class T>
std::string error_text(const Result<T, json::JsonError>& result) {
  // A read that succeeds is turned into a fixed text, so a wrongly accepted input shows up as a
  // mismatch instead of a call to error() on a success.
  return result.ok() ? std::string("(read without error)") : result.error().text();
}

TEST(BibleDataInputFromJson, EmptyFormsGiveNoParts) {
  // Accepts an object or an array, explicit nulls, surrounding white space, and unknown keys.
  // "Books" with a capital letter counts as an unknown key, because keys match exactly.
  for (const char* text :
       {"{}", "[]", "{\"books\": null, \"genres\": null, \"chapter_verses\": null}",
        "[null, null, null]", " \t\r\n{}\n  \n ", "{\"Books\": [], \"x\": {\"y\": [1]}}"}) {
    const auto data = bible_data_input_from_json(text);
    ASSERT_TRUE(data.ok()) << text << ": " << data.error().text();
    EXPECT_EQ(*data, BibleDataInput{}) << text;
  }
}

TEST(BibleDataInputFromJson, GivenEmptyPartsAreKept) {
  // A part given as an empty list is kept as present but empty, which differs from a part left
  // out.
  const auto data = bible_data_input_from_json(R"({"books": []})");
  ASSERT_TRUE(data.ok());
  ASSERT_TRUE(data->books.has_value());
  EXPECT_TRUE(data->books->empty());
  EXPECT_FALSE(data->genres.has_value());
  EXPECT_FALSE(data->chapter_verses.has_value());

  // In array form the parts come by position: books, genres, chapter verses.
  const auto all = bible_data_input_from_json(R"([[], [], {}])");
  ASSERT_TRUE(all.ok());
  EXPECT_EQ(*all, (BibleDataInput{BooksInput{}, GenresInput{}, BookChapterVersesInput{}}));
}

TEST(BibleDataInputFromJson, ReadsAllThreeParts) {
  // The object's keys may come in any order. The book here uses the six-element array form: id,
  // name, abbreviation, osis, search names, ambiguous names.
  const auto data = bible_data_input_from_json(R"({
    "chapter_verses": {"Ruth": [22, 23, 18, 22]},
    "genres": [{"title": "Law", "abbreviations": [], "books": ["Ruth"]}],
    "books": [[8, "Ruth", "Ru", "Ruth", ["ruth", "rth"], ["ru"]]]
  })");
  ASSERT_TRUE(data.ok()) << data.error().text();
  const BibleDataInput want{
      BooksInput{{8, "Ruth", "Ru", "Ruth", {"ruth", "rth"}, {"ru"}}},
      GenresInput{{"Law", {}, std::vector<std::string>{"Ruth"}, std::nullopt}},
      BookChapterVersesInput{{"Ruth", {22, 23, 18, 22}}}};
  EXPECT_EQ(*data, want);
}

TEST(BibleDataInputFromJson, TextThatIsNotOneValue) {
  const ErrorRow kRows[] = {
      {"", "EOF while parsing a value at line 1 column 0"},
      {"  \n ", "EOF while parsing a value at line 2 column 1"},
      {"{}x", "trailing characters at line 1 column 3"},
      {"{} {}", "trailing characters at line 1 column 4"},
      {"\xEF\xBB\xBF{}", "expected value at line 1 column 1"},
      {"{\"books\": [", "EOF while parsing a list at line 1 column 11"},
      {"{\"books\": []", "EOF while parsing an object at line 1 column 12"},
      {"{\"books\" []}", "expected `:` at line 1 column 10"},
      {"{\"x\": [}", "expected value at line 1 column 8"},
  };
  for (const auto& r : kRows) {
    EXPECT_EQ(error_text(bible_data_input_from_json(r.text)), r.error) << r.text;
  }
}

TEST(BibleDataInputFromJson, Messages) {
  const ErrorRow kRows[] = {
      {"5", "invalid type: integer `5`, expected struct BibleDataInput at line 1 column 1"},
      {"\"x\"", "invalid type: string \"x\", expected struct BibleDataInput at line 1 column 3"},
      {"true", "invalid type: boolean `true`, expected struct BibleDataInput at line 1 column 4"},
      {"null", "invalid type: null, expected struct BibleDataInput at line 1 column 4"},
      {"{\"books\": null, \"books\": []}", "duplicate field `books` at line 1 column 23"},
      {"{\"genres\": [], \"genres\": []}", "duplicate field `genres` at line 1 column 23"},
      {"{\"chapter_verses\": {}, \"chapter_verses\": null}",
       "duplicate field `chapter_verses` at line 1 column 39"},
      {"{\"books\": {}}", "invalid type: map, expected a sequence at line 1 column 10"},
      {"{\"books\": 1}", "invalid type: integer `1`, expected a sequence at line 1 column 11"},
      {"{\"genres\": \"x\"}",
       "invalid type: string \"x\", expected a sequence at line 1 column 14"},
      {"{\"chapter_verses\": []}", "invalid type: sequence, expected a map at line 1 column 19"},
      {"{\"chapter_verses\": {\"Ruth\": [22, 300]}}",
       "invalid value: integer `300`, expected u8 at line 1 column 36"},
      {"{\"chapter_verses\": {\"Ruth\": [22, -1]}}",
       "invalid value: integer `-1`, expected u8 at line 1 column 35"},
      {"{\"chapter_verses\": {\"Ruth\": [2.5]}}",
       "invalid type: floating point `2.5`, expected u8 at line 1 column 32"},
      {"{\"chapter_verses\": {\"Ruth\": null}}",
       "invalid type: null, expected a sequence at line 1 column 32"},
      {"{\"chapter_verses\": {\"Ruth\": [\"1\"]}}",
       "invalid type: string \"1\", expected u8 at line 1 column 32"},
      {"[null, null, null, null]", "trailing characters at line 1 column 20"},
      {"[[], [], {}, 1]", "trailing characters at line 1 column 14"},
      {"[{}]", "invalid type: map, expected a sequence at line 1 column 1"},
      {"{\"books\": [5]}", "invalid type: integer `5`, expected struct Book at line 1 column 12"},
      {"{\"books\": [null]}", "invalid type: null, expected struct Book at line 1 column 15"},
      {"{\"genres\": [\"Pentateuch\"]}",
       "invalid type: string \"Pentateuch\", expected struct GenreInput at line 1 column 24"},
      {"{\"books\": [{\"id\": 1, \"book\": \"Genesis\", \"abbreviation\": \"Gn\"}, {\"id\": 2, "
       "\"book\": \"Exodus\"}]}",
       "missing field `abbreviation` at line 1 column 90"},
      {"{\"books\": [{\"id\": 1, \"name\": \"Genesis\",\n\"abbr\": \"Gn\", \"osis\": false}]}",
       "invalid type: boolean `false`, expected a string at line 2 column 27"},
      {"{\n  \"books\": [\n    {\"id\": 1, \"book\": \"Genesis\", \"abbreviation\": \"Gn\"},\n    "
       "{\"id\": 1, \"num\": 2}\n  ]\n}",
       "duplicate field `id` at line 4 column 19"},
  };
  for (const auto& r : kRows) {
    EXPECT_EQ(error_text(bible_data_input_from_json(r.text)), r.error) << r.text;
  }
}

TEST(BooksInputFromJson, AliasesAndAbsentFields) {
  // The aliases are: num and number for id; name, book_name and display_name for book; abbr, abbrv
  // and abbrev for abbreviation; abbrs, abbrvs and abbrevs for abbreviations. A null osis means
  // absent. The unknown key "Osis" is skipped whatever its value, and repeated search names are
  // kept.
  const auto books = books_input_from_json(R"([
    {"id": 1, "name": "Genesis", "abbr": "Gn"},
    {"num": 2, "book_name": "Exodus", "abbrv": "Ex", "osis": null, "abbrs": ["ex"]},
    {"number": 3, "display_name": "Leviticus", "abbrev": "Lv", "abbrvs": [], "ambiguous": ["le"]},
    {"abbrevs": ["nu", "nu"], "abbreviation": "Nm", "book": "Numbers", "id": 4, "osis": "Num",
     "Osis": 5, "extra": {"deep": [[[[]]]]}}
  ])");
  ASSERT_TRUE(books.ok()) << books.error().text();
  const BooksInput want{
      {1, "Genesis", "Gn", std::nullopt, {}, {}},
      {2, "Exodus", "Ex", std::nullopt, {"ex"}, {}},
      {3, "Leviticus", "Lv", std::nullopt, {}, {"le"}},
      {4, "Numbers", "Nm", "Num", {"nu", "nu"}, {}},
  };
  EXPECT_EQ(*books, want);
}

TEST(BooksInputFromJson, IdsAtTheEdges) {
  // 0 and 255 are the ends of the u8 range, and both are accepted.
  const auto books = books_input_from_json(
      R"([{"id": 0, "book": "A", "abbreviation": "a"}, {"id": 255, "book": "B", "abbreviation": "b"}])");
  ASSERT_TRUE(books.ok()) << books.error().text();
  EXPECT_EQ((*books)[0].id, 0);
  EXPECT_EQ((*books)[1].id, 255);
}

TEST(BooksInputFromJson, ArrayForms) {
  // Three elements are enough. The osis is then absent and both name lists are empty.
  const auto three = books_input_from_json(R"([[1, "Genesis", "Gn"]])");
  ASSERT_TRUE(three.ok()) << three.error().text();
  EXPECT_EQ(*three, (BooksInput{{1, "Genesis", "Gn", std::nullopt, {}, {}}}));

  const auto six = books_input_from_json(R"([[1, "Genesis", "Gn", "Gen", ["gen"], []]])");
  ASSERT_TRUE(six.ok()) << six.error().text();
  EXPECT_EQ(*six, (BooksInput{{1, "Genesis", "Gn", "Gen", {"gen"}, {}}}));

  const auto null_osis = books_input_from_json(R"([[1, "Genesis", "Gn", null, [], ["gn"]]])");
  ASSERT_TRUE(null_osis.ok()) << null_osis.error().text();
  EXPECT_EQ(*null_osis, (BooksInput{{1, "Genesis", "Gn", std::nullopt, {}, {"gn"}}}));
}

TEST(BooksInputFromJson, StringsAreUnescapedAndKeptAsWritten) {
  const auto books = books_input_from_json(
      R"([{"i\u0064": 1, "book": "  G\u00e9n\u00C8se.\n\"x\"\/", "abbreviation": "\ud834\udd1e"}])");
  ASSERT_TRUE(books.ok()) << books.error().text();
  EXPECT_EQ((*books)[0].id, 1);
  EXPECT_EQ((*books)[0].book, "  G\xC3\xA9n\xC3\x88se.\n\"x\"/");
  EXPECT_EQ((*books)[0].abbreviation, "\xF0\x9D\x84\x9E");
}

TEST(BooksInputFromJson, Messages) {
  // "name" and "book" are aliases of one field, so giving both fails in either order.
  const ErrorRow kRows[] = {
      {"[{\"id\": 1, \"book\": \"Genesis\", \"name\": \"Genesis\", \"abbreviation\": \"Gn\"}]",
       "duplicate field `book` at line 1 column 36"},
      {"[{\"id\": 1, \"name\": \"Genesis\", \"book\": \"Genesis\", \"abbreviation\": \"Gn\"}]",
       "duplicate field `book` at line 1 column 36"},
      {"[{\"num\": 1, \"id\": 1, \"book\": \"Genesis\", \"abbreviation\": \"Gn\"}]",
       "duplicate field `id` at line 1 column 16"},
      {"[{\"id\": 1, \"id\": 1}]", "duplicate field `id` at line 1 column 15"},
      {"[{\"id\": 1, \"book\": \"G\", \"abbreviation\": \"G\", \"abbrev\": \"G\"}]",
       "duplicate field `abbreviation` at line 1 column 53"},
      {"[{\"id\": 1, \"book\": \"G\", \"abbreviation\": \"G\", \"osis\": null, \"osis\": \"Gen\"}]",
       "duplicate field `osis` at line 1 column 65"},
      {"[{\"abbrs\": [], \"abbreviations\": []}]",
       "duplicate field `abbreviations` at line 1 column 30"},
      {"[{\"ambiguous\": [], \"ambiguous\": []}]",
       "duplicate field `ambiguous` at line 1 column 30"},
      {"[{\"book\": \"Genesis\", \"abbreviation\": \"Gn\"}]",
       "missing field `id` at line 1 column 42"},
      {"[{}]", "missing field `id` at line 1 column 3"},
      {"[{\"id\": 1}]", "missing field `book` at line 1 column 10"},
      {"[{\"id\": 1, \"abbreviation\": \"Gn\"}]", "missing field `book` at line 1 column 32"},
      {"[{\"id\": 1, \"book\": \"Genesis\"}]", "missing field `abbreviation` at line 1 column 29"},
      {"[{\"book\": \"Genesis\", \"abbreviation\": 5}]",
       "invalid type: integer `5`, expected a string at line 1 column 38"},
      {"[{\"id\": 256}]", "invalid value: integer `256`, expected u8 at line 1 column 11"},
      {"[{\"id\": -1}]", "invalid value: integer `-1`, expected u8 at line 1 column 10"},
      {"[{\"id\": 1.0}]", "invalid type: floating point `1.0`, expected u8 at line 1 column 11"},
      {"[{\"id\": 1e2}]", "invalid type: floating point `100.0`, expected u8 at line 1 column 11"},
      {"[{\"id\": -0}]", "invalid type: floating point `-0.0`, expected u8 at line 1 column 10"},
      {"[{\"id\": 18446744073709551616}]",
       "invalid type: floating point `1.8446744073709552e19`, expected u8 at line 1 column 28"},
      {"[{\"id\": \"1\"}]", "invalid type: string \"1\", expected u8 at line 1 column 11"},
      {"[{\"id\": null}]", "invalid type: null, expected u8 at line 1 column 12"},
      {"[{\"id\": [1]}]", "invalid type: sequence, expected u8 at line 1 column 8"},
      {"[{\"id\": 1, \"book\": null}]",
       "invalid type: null, expected a string at line 1 column 23"},
      {"[{\"id\": 1, \"book\": \"G\", \"abbreviation\": \"G\", \"abbreviations\": null}]",
       "invalid type: null, expected a sequence at line 1 column 66"},
      {"[{\"id\": 1, \"book\": \"G\", \"abbreviation\": \"G\", \"abbreviations\": [5]}]",
       "invalid type: integer `5`, expected a string at line 1 column 64"},
      {"[{\"id\": 1, \"book\": \"G\", \"abbreviation\": \"G\", \"ambiguous\": {}}]",
       "invalid type: map, expected a sequence at line 1 column 58"},
      {"[{\"id\": 1, \"book\": \"G\", \"abbreviation\": \"G\", \"osis\": 7}]",
       "invalid type: integer `7`, expected a string at line 1 column 54"},
      {"[[1, \"Genesis\"]]",
       "invalid length 2, expected struct Book with 6 elements at line 1 column 15"},
      {"[[]]", "invalid length 0, expected struct Book with 6 elements at line 1 column 3"},
      {"[[1]]", "invalid length 1, expected struct Book with 6 elements at line 1 column 4"},
      {"[[1, \"Genesis\", \"Gn\", \"Gen\", [\"gen\"], [], []]]",
       "trailing characters at line 1 column 43"},
      {"[[1, \"Genesis\", \"Gn\", \"Gen\", [\"gen\"], [], ]]",
       "trailing comma at line 1 column 43"},
      {"[[1, \"Genesis\", null]]", "invalid type: null, expected a string at line 1 column 20"},
      {"[[1, \"Genesis\", \"Gn\", \"Gen\", null]]",
       "invalid type: null, expected a sequence at line 1 column 33"},
      {"[true]", "invalid type: boolean `true`, expected struct Book at line 1 column 5"},
      {"{}", "invalid type: map, expected a sequence at line 1 column 0"},
      {"[{\"id\": 1, \"book\": \"G\", \"abbreviation\": \"G\"}, 3]",
       "invalid type: integer `3`, expected struct Book at line 1 column 47"},
  };
  for (const auto& r : kRows) {
    EXPECT_EQ(error_text(books_input_from_json(r.text)), r.error) << r.text;
  }
}

TEST(GenresInputFromJson, ObjectAndArrayForms) {
  // Genres in array form take exactly four elements: title, abbreviations, books, subcategories. A
  // null books or subcategories entry is absent, while [] is present but empty. "abbrs" is no
  // alias here, so in the Wisdom object it is skipped as unknown.
  const auto genres = genres_input_from_json(R"([
    {"title": "Pentateuch", "abbreviations": ["pent"]},
    {"title": "Wisdom", "abbreviations": [], "books": [], "subcategories": null, "abbrs": ["wis"]},
    ["Pentateuch", ["pent"], null, null],
    ["Prophets", ["pr"], ["Isaiah"], ["Major Prophets"]]
  ])");
  ASSERT_TRUE(genres.ok()) << genres.error().text();
  const GenresInput want{
      {"Pentateuch", {"pent"}, std::nullopt, std::nullopt},
      {"Wisdom", {}, std::vector<std::string>{}, std::nullopt},
      {"Pentateuch", {"pent"}, std::nullopt, std::nullopt},
      {"Prophets",
       {"pr"},
       std::vector<std::string>{"Isaiah"},
       std::vector<std::string>{"Major Prophets"}},
  };
  EXPECT_EQ(*genres, want);
}

TEST(GenresInputFromJson, Messages) {
  const ErrorRow kRows[] = {
      {"[{\"title\": \"Pentateuch\"}]", "missing field `abbreviations` at line 1 column 24"},
      {"[{\"title\": \"Pentateuch\", \"abbrs\": [\"pent\"]}]",
       "missing field `abbreviations` at line 1 column 43"},
      {"[{}]", "missing field `title` at line 1 column 3"},
      {"[{\"books\": [\"Job\"]}]", "missing field `title` at line 1 column 19"},
      {"[{\"title\": \"A\", \"title\": \"B\"}]", "duplicate field `title` at line 1 column 23"},
      {"[{\"abbreviations\": [], \"abbreviations\": []}]",
       "duplicate field `abbreviations` at line 1 column 38"},
      {"[{\"books\": null, \"books\": []}]", "duplicate field `books` at line 1 column 24"},
      {"[{\"subcategories\": [], \"subcategories\": null}]",
       "duplicate field `subcategories` at line 1 column 38"},
      {"[{\"title\": null}]", "invalid type: null, expected a string at line 1 column 15"},
      {"[{\"title\": \"W\", \"abbreviations\": null}]",
       "invalid type: null, expected a sequence at line 1 column 37"},
      {"[{\"title\": \"W\", \"abbreviations\": [], \"books\": \"Job\"}]",
       "invalid type: string \"Job\", expected a sequence at line 1 column 51"},
      {"[{\"title\": \"W\", \"abbreviations\": [], \"subcategories\": [1]}]",
       "invalid type: integer `1`, expected a string at line 1 column 56"},
      {"[[\"Pentateuch\", [\"pent\"]]]",
       "invalid length 2, expected struct GenreInput with 4 elements at line 1 column 25"},
      {"[[\"Pentateuch\", [\"pent\"], null]]",
       "invalid length 3, expected struct GenreInput with 4 elements at line 1 column 31"},
      {"[[]]", "invalid length 0, expected struct GenreInput with 4 elements at line 1 column 3"},
      {"[[\"P\", [], null, null, null]]", "trailing characters at line 1 column 24"},
      {"[1.5]",
       "invalid type: floating point `1.5`, expected struct GenreInput at line 1 column 4"},
      {"\"x\"", "invalid type: string \"x\", expected a sequence at line 1 column 3"},
  };
  for (const auto& r : kRows) {
    EXPECT_EQ(error_text(genres_input_from_json(r.text)), r.error) << r.text;
  }
}

TEST(BookChapterVersesInputFromJson, Entries) {
  // A chapter-verses map goes from a book name to one verse count per chapter.
  const auto one = book_chapter_verses_input_from_json(R"({"Ruth": [22, 23, 18, 22]})");
  ASSERT_TRUE(one.ok());
  EXPECT_EQ(*one, (BookChapterVersesInput{{"Ruth", {22, 23, 18, 22}}}));

  // A key repeated in this map replaces the earlier value instead of failing, unlike a repeated
  // struct field.
  const auto again = book_chapter_verses_input_from_json(R"({"Ruth": [22], "Ruth": [1, 2]})");
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(*again, (BookChapterVersesInput{{"Ruth", {1, 2}}}));

  // An empty list and the u8 limits 0 and 255 are all accepted.
  const auto empty = book_chapter_verses_input_from_json(R"({"Jude": [], "Obadiah": [0, 255]})");
  ASSERT_TRUE(empty.ok());
  EXPECT_EQ(*empty, (BookChapterVersesInput{{"Jude", {}}, {"Obadiah", {0, 255}}}));

  // Names differing in any byte are different keys, in byte order.
  const auto cased =
      book_chapter_verses_input_from_json(R"({"ruth": [1], "Ruth.": [3], "Ruth": [2]})");
  ASSERT_TRUE(cased.ok());
  ASSERT_EQ(cased->size(), 3u);
  // "Ruth" comes first because 'R' sorts before 'r' and "Ruth" is a prefix of "Ruth.".
  EXPECT_EQ(cased->begin()->first, "Ruth");
  EXPECT_EQ(*cased, (BookChapterVersesInput{{"Ruth", {2}}, {"Ruth.", {3}}, {"ruth", {1}}}));
}

TEST(BookChapterVersesInputFromJson, Messages) {
  const ErrorRow kRows[] = {
      {"[]", "invalid type: sequence, expected a map at line 1 column 0"},
      {"null", "invalid type: null, expected a map at line 1 column 4"},
      {"{\"Ruth\": [22, 23, 300]}",
       "invalid value: integer `300`, expected u8 at line 1 column 21"},
      {"{\"Ruth\": [256]}", "invalid value: integer `256`, expected u8 at line 1 column 13"},
      {"{\"Ruth\": 4}", "invalid type: integer `4`, expected a sequence at line 1 column 10"},
      {"{\"Ruth\": [true]}", "invalid type: boolean `true`, expected u8 at line 1 column 14"},
      {"{\"Ruth\": [1e0]}", "invalid type: floating point `1.0`, expected u8 at line 1 column 13"},
      {"{\"Ruth\": [[]]}", "invalid type: sequence, expected u8 at line 1 column 10"},
      {"{\"Ruth\": [1]}\n  x", "trailing characters at line 2 column 3"},
  };
  for (const auto& r : kRows) {
    EXPECT_EQ(error_text(book_chapter_verses_input_from_json(r.text)), r.error) << r.text;
  }
}

// Reading stops at the first fault in text order, so neither the missing id nor the out-of-range
// id 300 is reported.
TEST(DataJson, TheFirstFailureIsReported) {
  // The bad "abbreviation" is met before the closing brace that would show
  // the id missing; the later bad book is never reached.
  EXPECT_EQ(error_text(books_input_from_json(
                R"([{"abbreviation": 5}, {"id": 300, "book": "B", "abbreviation": "b"}])")),
            "invalid type: integer `5`, expected a string at line 1 column 19");
  // A value under an unknown key is skipped whatever it holds, but must be
  // well-formed.
  EXPECT_EQ(error_text(bible_data_input_from_json(R"({"other": [1, 2,], "books": 5})")),
            "trailing comma at line 1 column 17");
}

TEST(DataJson, HostileInputFailsCleanly) {
  // The nesting is 100,000 levels deep.
  const std::string deep_open(100'000, '[');
  const std::string deep = deep_open + std::string(100'000, ']');
  // Skipped under an unknown key: any depth is fine.
  EXPECT_TRUE(bible_data_input_from_json("{\"x\": " + deep + "}").ok());
  // The prefix {"x":  is 6 characters, so the end of input is reached at column 6 + 100,000 =
  // 100006.
  EXPECT_EQ(error_text(bible_data_input_from_json("{\"x\": " + deep_open)),
            "EOF while parsing a list at line 1 column 100006");
  // Where a record wants text, a deep array is just a sequence.
  EXPECT_EQ(error_text(books_input_from_json("[{\"book\": " + deep + "}]")),
            "invalid type: sequence, expected a string at line 1 column 10");
  // A book in array form whose id is a deep array.
  EXPECT_EQ(error_text(books_input_from_json("[" + deep + "]")),
            "invalid type: sequence, expected u8 at line 1 column 2");
  const std::string digits(10'000, '7');
  // The prefix [{"id":  is 8 characters, so the 10,000 digits end at column 10008.
  EXPECT_EQ(error_text(books_input_from_json("[{\"id\": " + digits + "}]")),
            "number out of range at line 1 column 10008");
  // The same number under an unknown key is skipped without error.
  EXPECT_TRUE(bible_data_input_from_json("{\"x\": " + digits + "}").ok());
  // Each text must fail: an unknown escape, lone high and low surrogate escapes, text cut off
  // inside a key, a raw control character, an overlong UTF-8 form, an encoded surrogate, and a
  // code point past the Unicode range.
  for (const char* text : {"{\"books\": [{\"book\": \"\\x\"}]}", "{\"books\": \"\\ud800\"}",
                           "{\"books\": \"\\udc00\"}", "{\"books\": [{\"id\": 1, \"bo",
                           "{\"books\": \"a\x01\"}", "{\"books\": \"\xC0\xAF\"}",
                           "{\"books\": \"\xED\xA0\x80\"}", "{\"books\": \"\xF4\x90\x80\x80\"}"}) {
    EXPECT_FALSE(bible_data_input_from_json(text).ok()) << text;
  }
}

}  // namespace
}  // namespace kavro
