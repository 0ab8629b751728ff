/*
 * Tests the Kavro object over the built-in data and over the two-book caller data in kTwoBooks. It
 * covers parsing and searching with offsets in three units, query filters and their
 * contradictions, completion at a cursor, passage operations, and book and genre lookup.
 * defaults() builds the default object once and shares it. two_books() builds a new object on each
 * call and fails the test if the JSON is refused.
 */
#include "lib/kavro.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "matcher/context.h"

namespace kavro::ffi {
namespace {

// Caller data: Alpha has no OSIS code and no verse table; Beta has both.
constexpr std::string_view kTwoBooks = R"({
  "books": [
    {"id": 1, "book": "Alpha", "abbreviation": "Al"},
    {"id": 2, "book": "Beta", "abbreviation": "Be", "osis": "Bet"}],
  "genres": [],
  "chapter_verses": {"Beta": [3, 4]}})";

const Kavro& defaults() {
  // A function-local static, built on first use and then reused by every test.
  static const Kavro k = Kavro::create();
  return k;
}

Kavro two_books() {
  auto k = Kavro::with_config(kTwoBooks);
  EXPECT_TRUE(k.ok());
  // The value is moved out of the result, so each call hands back its own object.
  return std::move(k).value();
}

// A passage record holding only what the passage operations read.
Passage record(BookId book, std::vector<Segment> segments) {
  // Only book and segments are filled. name, text and osis keep their defaults, and the passage
  // operations don't read them.
  Passage p;
  p.book = book;
  for (const Segment& s : segments) p.segments.push_back(PassageSegment::from(s));
  return p;
}

TEST(Kavro, Parse) {
  const Kavro other = two_books();
  // Each row gives an object, the input, the style for the written text, and the expected text and
  // OSIS string. parse takes the first reference out of surrounding text, and a following '; 4:1'
  // stays part of that reference.
  const struct {
    const Kavro& k;
    std::string reference;
    BookStyle style;
    std::optional<std::string> text, osis;
  } rows[] = {
      {defaults(), "John 3:16", BookStyle::Name, "John 3:16", "John.3.16"},
      {defaults(), "see John 3:16-18; 4:1 and more", BookStyle::Name, "John 3:16-18; 4:1",
       "John.3.16-John.3.18 John.4.1"},
      {defaults(), "Gen.1.1-Gen.1.3", BookStyle::Osis, "Gen 1:1-3", "Gen.1.1-Gen.1.3"},
      // The OSIS reader comes first and checks no verse counts; the written
      // form of the same reference is refused.
      {defaults(), "John.3.99", BookStyle::Name, "John 3:99", "John.3.99"},
      {defaults(), "John 3:99", BookStyle::Name, std::nullopt, std::nullopt},
      {defaults(), "no book named here 3:16", BookStyle::Name, std::nullopt, std::nullopt},
      {defaults(), "", BookStyle::Name, std::nullopt, std::nullopt},
      // A book without an OSIS code: no text in that style, an empty osis.
      {other, "Alpha 7:2", BookStyle::Osis, std::nullopt, std::nullopt},
      {other, "Alpha 7:2", BookStyle::Abbreviation, "Al 7:2", ""},
      {other, "Bet.2.4", BookStyle::Name, "Beta 2:4", "Bet.2.4"},
  };
  // A row with no expected text must parse to nothing. Otherwise both the text and the osis are
  // compared.
  for (const auto& r : rows) {
    const auto p = r.k.parse(r.reference, r.style);
    ASSERT_EQ(p.has_value(), r.text.has_value()) << r.reference;
    if (!p) continue;
    EXPECT_EQ(p->text, *r.text) << r.reference;
    EXPECT_EQ(p->osis, *r.osis) << r.reference;
  }
}

TEST(Kavro, ParseFillsTheWholeRecord) {
  const auto p = defaults().parse("John 3:16", BookStyle::Abbreviation);
  ASSERT_TRUE(p);
  // 43 is John's id in the built-in data, which numbers its books 1 to 66.
  EXPECT_EQ(p->book, 43);
  EXPECT_EQ(p->name, "John");  // the name whatever the style
  // The 3:16 reference becomes a single verse segment in chapter 3.
  EXPECT_EQ(p->segments, std::vector<PassageSegment>{PassageSegment::from(Segment::verse(3, 16))});
}

TEST(Kavro, SearchConvertsOffsetsLinesAndColumns) {
  const std::string text = "\n\xF0\x9F\x98\x80 John 3:16\r\nRom 8:1";
  const struct {
    OffsetUnit unit;
    std::vector<std::uint32_t> want;  // start, end, line, column of each hit
  } rows[] = {
      {OffsetUnit::Bytes, {6, 15, 2, 6, 17, 24, 3, 1}},
      {OffsetUnit::Chars, {3, 12, 2, 3, 14, 21, 3, 1}},
      {OffsetUnit::Utf16, {4, 13, 2, 4, 15, 22, 3, 1}},
  };
  for (const auto& r : rows) {
    std::vector<std::uint32_t> got;
    const auto found = defaults().search(text, r.unit);
    for (const Match& m : found.value()) {
      got.insert(got.end(), {m.start, m.end, m.line, m.column});
    }
    EXPECT_EQ(got, r.want) << static_cast<int>(r.unit);
  }
  // Empty text gives a successful search with no hits. Lines and columns count from 1.
  EXPECT_TRUE(defaults().search("", OffsetUnit::Bytes).value().empty());
  const auto first = defaults().search("John 3:16", OffsetUnit::Chars).value();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].start, 0u);
  EXPECT_EQ(first[0].line, 1u);
  EXPECT_EQ(first[0].column, 1u);
  // The passage of a hit equals what parse returns for the same reference in the Name style.
  EXPECT_EQ(first[0].passage, *defaults().parse("John 3:16", BookStyle::Name));
}

TEST(Kavro, SearchDropsHitsItCannotWriteInItsBookStyle) {
  // Alpha has no OSIS code, so an object that writes OSIS cannot make its
  // record; the Beta hit keeps its own offsets.
  FormatOptions osis = FormatOptions::defaults();
  osis.book = BookStyle::Osis;
  // Reuses Beta's matcher but writes in the OSIS style. The default-styled object on the last line
  // keeps both hits.
  const Kavro k(two_books().matcher(), osis);
  const auto found = k.search("Alpha 1:1 Beta 2:3", OffsetUnit::Bytes).value();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].passage.text, "Bet 2:3");
  // Dropping Alpha's hit doesn't shift the others: Beta keeps byte 10 and column 11.
  EXPECT_EQ(found[0].start, 10u);
  EXPECT_EQ(found[0].column, 11u);
  EXPECT_EQ(two_books().search("Alpha 1:1 Beta 2:3", OffsetUnit::Bytes).value().size(), 2u);
}

TEST(Kavro, QueryFailuresComeInListOrder) {
  const KavroQuery q = KavroQuery::create();
  // The error reported depends on the order in which the query's lists are checked, not the order
  // in which the adders were called. Genres come before books, books before excluded genres,
  // excluded books before inside passages, and inside passages before excluded overlaps.
  const struct {
    KavroQuery query;
    std::string message;
  } rows[] = {
      {q.book("Nobook").genre("Nogenre"), "unknown genre \"Nogenre\""},
      {q.exclude_genre("Nogenre").book("Nobook"), "unknown book \"Nobook\""},
      {q.inside("Nobook 1").exclude_book("Nobook"), "unknown book \"Nobook\""},
      {q.exclude_overlap("John 99").inside("Gen 99"), "could not parse the passage \"Gen 99\""},
      {q.new_testament().any_overlap("x"), "could not parse the passage \"x\""},
  };
  for (const auto& r : rows) {
    const auto found = defaults().search_with("John 3:16", OffsetUnit::Bytes, r.query);
    ASSERT_FALSE(found.ok()) << r.message;
    EXPECT_EQ(found.error(), KavroError::Query(r.message));
    // contradiction checks the query the same way and fails with the same Query error.
    const auto contradiction = defaults().contradiction(r.query);
    ASSERT_FALSE(contradiction.ok()) << r.message;
    EXPECT_EQ(contradiction.error(), KavroError::Query(r.message));
  }
}

TEST(Kavro, SearchWithAQuery) {
  const std::string text = "Gen 1:1, John 3:16 and Ps 23:1.";
  const auto books_of = [&](const KavroQuery& query) {
    std::vector<int> books;
    const auto found = defaults().search_with(text, OffsetUnit::Bytes, query);
    EXPECT_TRUE(found.ok());
    for (const Match& m : found.value().value()) books.push_back(m.passage.book);
    return books;
  };
  const KavroQuery q = KavroQuery::create();
  // Hits come back in text order as book ids: 1, 43 and 19.
  EXPECT_EQ(books_of(q), (std::vector<int>{1, 43, 19}));
  EXPECT_EQ(books_of(q.old_testament()), (std::vector<int>{1, 19}));
  EXPECT_EQ(books_of(q.exclude_testament(Testament::Old)), (std::vector<int>{43}));
  EXPECT_EQ(books_of(q.genre("Poetry")), (std::vector<int>{19}));
  // Adding John before Gen doesn't change the order of the output, which follows the text.
  EXPECT_EQ(books_of(q.book("John").book("Gen")), (std::vector<int>{1, 43}));
  // inside keeps only the hits within the passage: John 3:16 lies inside John 3.
  EXPECT_EQ(books_of(q.inside("John 3")), (std::vector<int>{43}));
}

TEST(Kavro, SearchWithKeepsTheObjectsContext) {
  // Context book 43 turns the bare 3:16 into John 3:16. search_with with an empty query must give
  // exactly the plain search result.
  const Kavro fixed(BibleMatcher::defaults().with_context(BookContext::book(43)),
                    FormatOptions::defaults());
  const std::string text = "Rom 8:1 and then 3:16";
  const auto plain = fixed.search(text, OffsetUnit::Bytes).value();
  const auto with = fixed.search_with(text, OffsetUnit::Bytes, KavroQuery::create());
  ASSERT_TRUE(with.ok());
  EXPECT_EQ(with.value().value(), plain);
  ASSERT_EQ(plain.size(), 2u);
  EXPECT_EQ(plain[1].passage.text, "John 3:16");
}

TEST(Kavro, Contradiction) {
  const KavroQuery q = KavroQuery::create();
  // A nullopt message means no contradiction was found. Excluding two books, as in the last row,
  // is not one.
  const struct {
    KavroQuery query;
    std::optional<std::string> message;
  } rows[] = {
      {q, std::nullopt},
      {q.old_testament().book("John"), "no included genre or book is in the included testaments"},
      {q.new_testament().inside("Gen 1"), "Gen 1 is in books that aren't searched"},
      {q.inside("John 3:16").exclude_overlap("John 3"),
       "John 3:16 is within the outside passages (John 3)"},
      {q.exclude_book("John").exclude_book("Gen"), std::nullopt},
  };
  for (const auto& r : rows) {
    const auto got = defaults().contradiction(r.query);
    ASSERT_TRUE(got.ok());
    EXPECT_EQ(got.value(), r.message);
  }
}

TEST(Kavro, Complete) {
  const auto labels = [](const std::vector<Completion>& completions) {
    std::vector<std::string> out;
    for (const Completion& c : completions) out.push_back(c.label);
    return out;
  };
  // The cursor and the offsets are in the host's unit: "😀 Joh" is 6 UTF-16
  // units, the book name starting at unit 3.
  const std::string text = "\xF0\x9F\x98\x80 Joh";
  // Cursor 6 in UTF-16 is the end of 'Joh'. The proposal spans units 3 to 6, which is the typed
  // prefix it replaces.
  const auto utf16 = defaults().complete(text, 6, OffsetUnit::Utf16, BookStyle::Name, 0);
  ASSERT_FALSE(utf16.empty());
  EXPECT_EQ(utf16[0].label, "John");
  EXPECT_EQ(utf16[0].kind, CompletionKind::Book);
  EXPECT_EQ(utf16[0].start, 3u);
  EXPECT_EQ(utf16[0].end, 6u);
  // The same cursor is 8 in bytes (4+1+3) and 5 in characters (1+1+3), and all three units give
  // the same labels.
  const auto bytes = defaults().complete(text, 8, OffsetUnit::Bytes, BookStyle::Name, 0);
  EXPECT_EQ(labels(bytes), labels(utf16));
  const auto chars = defaults().complete(text, 5, OffsetUnit::Chars, BookStyle::Name, 0);
  EXPECT_EQ(labels(chars), labels(utf16));
  ASSERT_FALSE(chars.empty());
  EXPECT_EQ(chars[0].start, 2u);
  EXPECT_EQ(chars[0].end, 5u);
  // Cursors that cannot be placed.
  EXPECT_TRUE(defaults().complete(text, 2, OffsetUnit::Bytes, BookStyle::Name, 0).empty());
  EXPECT_TRUE(defaults().complete(text, 1, OffsetUnit::Utf16, BookStyle::Name, 0).empty());
  EXPECT_TRUE(defaults().complete(text, 9, OffsetUnit::Bytes, BookStyle::Name, 0).empty());
  // A cursor a unit short of a block of plain ASCII, the text going on past
  // it: the proposal for "Jude" spans units 4,091 to 4,095.
  const std::string long_text = std::string(4090, 'x') + " Jude" + std::string(10, 'x');
  for (OffsetUnit unit : {OffsetUnit::Chars, OffsetUnit::Utf16}) {
    const auto jude = defaults().complete(long_text, 4095, unit, BookStyle::Name, 0);
    ASSERT_FALSE(jude.empty()) << static_cast<int>(unit);
    EXPECT_EQ(jude[0].start, 4091u);
    EXPECT_EQ(jude[0].end, 4095u);
  }
  // A limit of 1 keeps one; 0 keeps all.
  const auto all = defaults().complete("J", 1, OffsetUnit::Bytes, BookStyle::Name, 0);
  EXPECT_GT(all.size(), 1u);
  EXPECT_EQ(defaults().complete("J", 1, OffsetUnit::Bytes, BookStyle::Name, 1),
            std::vector<Completion>{all[0]});
  // complete_with writes in the format's style.
  const auto osis = defaults().complete_with("Gene", 4, OffsetUnit::Bytes,
                                             KavroFormat::create().book(BookStyle::Osis), 0);
  ASSERT_FALSE(osis.empty());
  EXPECT_EQ(osis[0].label, "Gen");
}

TEST(Kavro, PassageOperations) {
  const Passage john3 = record(43, {Segment::full_chapter(3)});
  const Passage john3_16 = record(43, {Segment::verses_in_chapter(16, 18, 3)});
  const Passage gen1 = record(1, {Segment::full_chapter(1)});
  // A full chapter runs from verse 1 to the last verse in the verse table, so John 3 is 3:1 to
  // 3:36.
  EXPECT_EQ(defaults().verse_ranges(john3), (std::vector<VerseRange>{{3, 1, 3, 36}}));
  EXPECT_EQ(defaults().verses(john3_16), (std::vector<Point>{{3, 16}, {3, 17}, {3, 18}}));
  // A record with no segments has no verses.
  EXPECT_TRUE(defaults().verses(record(43, {})).empty());
  EXPECT_TRUE(defaults().contains(john3, john3_16));
  EXPECT_FALSE(defaults().contains(john3_16, john3));
  // Passages in different books don't contain each other, even with the same chapter.
  EXPECT_FALSE(defaults().contains(gen1, record(43, {Segment::full_chapter(1)})));
  EXPECT_TRUE(defaults().overlaps(john3_16, john3));
  EXPECT_FALSE(defaults().overlaps(john3, gen1));
  // Without a verse table a whole chapter ends with verse 0.
  EXPECT_EQ(two_books().verse_ranges(record(1, {Segment::full_chapter(2)})),
            (std::vector<VerseRange>{{2, 1, 2, 0}}));

  Passage edited = john3_16;
  edited.name = "Genesis";
  edited.text = "whatever";
  edited.osis = "Gen.1";
  // format_passage writes the text from book and segments alone and ignores the edited name, text
  // and osis.
  EXPECT_EQ(defaults().format_passage(edited, KavroFormat::create()), "John 3:16-18");
  // Book 200 isn't in the data, so there is nothing to write.
  EXPECT_EQ(defaults().format_passage(record(200, {Segment::verse(1, 1)}), KavroFormat::create()),
            std::nullopt);
}

TEST(Kavro, BooksAndGenres) {
  const auto books = defaults().books();
  ASSERT_EQ(books.size(), 66u);
  for (std::size_t i = 0; i < books.size(); ++i) EXPECT_EQ(books[i].id, i + 1);
  // The last field is the chapter count. John has 21. In kTwoBooks, Beta has 2 from its two
  // verse-table entries and Alpha, with no table, has 0. A missing OSIS code reads as an empty
  // string.
  EXPECT_EQ(books[42], (BookInfo{43, "John", books[42].abbreviation, "John", 21}));
  EXPECT_EQ(defaults().genres().size(), 15u);
  EXPECT_EQ(two_books().books(),
            (std::vector<BookInfo>{{1, "Alpha", "Al", "", 0}, {2, "Beta", "Be", "Bet", 2}}));
  EXPECT_TRUE(two_books().genres().empty());

  // Lookup ignores the surrounding spaces, the case and the trailing full stops.
  EXPECT_EQ(defaults().find_book("  JOHN.. "), BookId{43});
  EXPECT_EQ(defaults().find_book("Nobook"), std::nullopt);
  const auto poetry = defaults().find_genre("poetry");
  ASSERT_TRUE(poetry);
  EXPECT_NE(std::find(poetry->books.begin(), poetry->books.end(), 19), poetry->books.end());
  // A genre's book ids come in sorted order.
  EXPECT_TRUE(std::is_sorted(poetry->books.begin(), poetry->books.end()));
  EXPECT_EQ(defaults().find_genre("Nogenre"), std::nullopt);
}

TEST(Kavro, WithConfigFailuresAreConfigErrors) {
  const struct {
    std::string json;
    std::string prefix;
  } rows[] = {
      {"{", ""},
      {"[1]", "invalid type"},
      {R"({"books": [{"id": 1, "book": "A", "abbreviation": "A"},
                     {"id": 1, "book": "B", "abbreviation": "B"}]})",
       "invalid book data: "},
  };
  for (const auto& r : rows) {
    const auto k = Kavro::with_config(r.json);
    ASSERT_FALSE(k.ok()) << r.json;
    EXPECT_EQ(k.error().kind, KavroError::Kind::Config);
    // rfind(prefix, 0) == 0 tests that the message starts with prefix. The empty prefix of the '{'
    // row matches any message, so that row checks only the failure and its kind.
    EXPECT_EQ(k.error().message.rfind(r.prefix, 0), 0u) << k.error().message;
  }
}

}  // namespace
}  // namespace kavro::ffi
