// The record tables of the reference data and their readers.
#include "data/data_json.h"

#include "util/json/record.h"

namespace kavro {
namespace {

namespace keys = data_keys;

// Each enumerator is the place of its field in the table below, and read_bible_data's switch turns
// on that place, so the enum and the table must list the fields in the same order.
enum BibleDataField : std::size_t { kBooks, kGenres, kChapterVerses };
constexpr json::Field kBibleDataFields[] = {
    {keys::kBooks}, {keys::kGenres}, {keys::kChapterVerses}};
constexpr json::RecordSpec kBibleDataRecord{"struct BibleDataInput", kBibleDataFields, 0};

enum BookField : std::size_t { kId, kBook, kAbbreviation, kOsis, kAbbreviations, kAmbiguous };
constexpr json::Field kBookFields[] = {{keys::kId, true},           {keys::kBook, true},
                                       {keys::kAbbreviation, true}, {keys::kOsis},
                                       {keys::kAbbreviations},      {keys::kAmbiguous}};
// The 3 plays the part the genre record's 4 plays, so by the rule stated there an array-form book
// must hold at least id, book and abbreviation.
constexpr json::RecordSpec kBookRecord{"struct Book", kBookFields, 3};

enum GenreField : std::size_t { kTitle, kGenreAbbreviations, kGenreBooks, kSubcategories };
constexpr json::Field kGenreFields[] = {{keys::kTitle, true},
                                        {keys::kGenreAbbreviations, true},
                                        {keys::kGenreBooks},
                                        {keys::kSubcategories}};
// The array form must hold all four: "books" and "subcategories" may be null
// there but not left out.
constexpr json::RecordSpec kGenreRecord{"struct GenreInput", kGenreFields, 4};

// The callback receives the place of each field that appears; the last field has no case of its
// own and is taken by default, so a new field needs its own case above it.
bool read_book(json::Reader& reader, Book& book) {
  return json::read_record(reader, kBookRecord, [&](json::Reader& r, std::size_t field) {
    switch (field) {
      case kId:
        return json::read_u8(r, book.id);
      case kBook:
        return json::read_text(r, book.book);
      case kAbbreviation:
        return json::read_text(r, book.abbreviation);
      case kOsis:
        return json::read_optional_text(r, book.osis);
      case kAbbreviations:
        return json::read_text_list(r, book.abbreviations);
      default:
        return json::read_text_list(r, book.ambiguous);
    }
  });
}

// Each element is appended empty by emplace_back and then filled in place; read_book reads only
// into that one reference, so no other append can move it mid-read.
bool read_books(json::Reader& reader, BooksInput& books) {
  return json::read_sequence(reader,
                             [&](json::Reader& r) { return read_book(r, books.emplace_back()); });
}

// Gives both optional lists of a genre one reader, so each of those switch cases is a single call.
bool read_optional_text_list(json::Reader& reader, std::optional<std::vector<std::string>>& out) {
  return json::read_optional(reader, out, json::read_text_list);
}

// Title and abbreviations are read as plain values; books and subcategories may be null, so they
// go through read_optional.
bool read_genre(json::Reader& reader, GenreInput& genre) {
  return json::read_record(reader, kGenreRecord, [&](json::Reader& r, std::size_t field) {
    switch (field) {
      case kTitle:
        return json::read_text(r, genre.title);
      case kGenreAbbreviations:
        return json::read_text_list(r, genre.abbreviations);
      case kGenreBooks:
        return read_optional_text_list(r, genre.books);
      default:
        return read_optional_text_list(r, genre.subcategories);
    }
  });
}

bool read_genres(json::Reader& reader, GenresInput& genres) {
  return json::read_sequence(reader,
                             [&](json::Reader& r) { return read_genre(r, genres.emplace_back()); });
}

// read_book_chapter_verses is defined below, outside the unnamed namespace, and is reachable here
// through its declaration in data_json.h.
bool read_bible_data(json::Reader& reader, BibleDataInput& data) {
  return json::read_record(reader, kBibleDataRecord, [&](json::Reader& r, std::size_t field) {
    switch (field) {
      case kBooks:
        return json::read_optional(r, data.books, read_books);
      case kGenres:
        return json::read_optional(r, data.genres, read_genres);
      default:
        return json::read_optional(r, data.chapter_verses, read_book_chapter_verses);
    }
  });
}

}  // namespace

// The map is not cleared first, so names already in out stay beside those read.
bool read_book_chapter_verses(json::Reader& reader, BookChapterVersesInput& out) {
  return json::read_map(reader, [&](json::Reader& r, std::string name) {
    // A name given again replaces its earlier counts.
    return json::read_u8_list(r, out[std::move(name)]);
  });
}

// The four public readers differ only in the result type and the reader handed to read_all.
Result<BibleDataInput, json::JsonError> bible_data_input_from_json(std::string_view text) {
  return json::read_all<BibleDataInput>(text, read_bible_data);
}

Result<BooksInput, json::JsonError> books_input_from_json(std::string_view text) {
  return json::read_all<BooksInput>(text, read_books);
}

Result<GenresInput, json::JsonError> genres_input_from_json(std::string_view text) {
  return json::read_all<GenresInput>(text, read_genres);
}

Result<BookChapterVersesInput, json::JsonError> book_chapter_verses_input_from_json(
    std::string_view text) {
  return json::read_all<BookChapterVersesInput>(text, read_book_chapter_verses);
}

}  // namespace kavro
