// The record tables of the data patches and their reader.
#include "data/patch_json.h"

#include "data/data_json.h"
#include "util/json/record.h"

namespace kavro {
namespace {

namespace keys = data_keys;

// Each value is the position of its key in the table below, and that position is the field number
// read_record passes to the callback, so the enum and the table must keep the same order.
enum DataPatchField : std::size_t { kBooks, kGenres, kChapterVerses };
constexpr json::Field kDataPatchFields[] = {
    {keys::kBooks}, {keys::kGenres}, {keys::kChapterVerses}};
constexpr json::RecordSpec kDataPatchRecord{"struct DataPatch", kDataPatchFields, 0};

// The six values follow kBookPatchFields in order, the same way.
enum BookPatchField : std::size_t { kId, kBook, kAbbreviation, kOsis, kAbbreviations, kAmbiguous };
constexpr json::Field kBookPatchFields[] = {
    {keys::kId},   {keys::kBook},          {keys::kAbbreviation},
    {keys::kOsis}, {keys::kAbbreviations}, {keys::kAmbiguous}};
constexpr json::RecordSpec kBookPatchRecord{"struct BookPatch", kBookPatchFields, 0};

// The title is the one field of the genre table marked true, and read_genre_patch reads it with
// read_text instead of an optional reader.
enum GenrePatchField : std::size_t { kTitle, kGenreAbbreviations, kGenreBooks, kSubcategories };
constexpr json::Field kGenrePatchFields[] = {
    {keys::kTitle, true}, {keys::kGenreAbbreviations}, {keys::kGenreBooks}, {keys::kSubcategories}};
constexpr json::RecordSpec kGenrePatchRecord{"struct GenrePatch", kGenrePatchFields, 1};

// The default branch takes kAmbiguous, and with it any field number past kAbbreviations, so a
// field added to the table needs its own case.
bool read_book_patch(json::Reader& reader, BookPatch& patch) {
  return json::read_record(reader, kBookPatchRecord, [&](json::Reader& r, std::size_t field) {
    switch (field) {
      case kId:
        // Each optional field keeps an empty optional when the value is null or left out; the id
        // is read as an 8-bit number.
        return json::read_optional(r, patch.id, json::read_u8);
      case kBook:
        return json::read_optional_text(r, patch.book);
      case kAbbreviation:
        return json::read_optional_text(r, patch.abbreviation);
      case kOsis:
        return json::read_optional_text(r, patch.osis);
      case kAbbreviations:
        // Both lists use read_text_list, the same reader as the genre lists.
        return json::read_text_list(r, patch.abbreviations);
      default:
        return json::read_text_list(r, patch.ambiguous);
    }
  });
}

bool read_genre_patch(json::Reader& reader, GenrePatch& patch) {
  return json::read_record(reader, kGenrePatchRecord, [&](json::Reader& r, std::size_t field) {
    switch (field) {
      case kTitle:
        return json::read_text(r, patch.title);
      case kGenreAbbreviations:
        return json::read_text_list(r, patch.abbreviations);
      case kGenreBooks:
        return json::read_text_list(r, patch.books);
      default:
        return json::read_text_list(r, patch.subcategories);
    }
  });
}

// Each array element is first appended as an empty record with emplace_back and then read in
// place, so the lists keep the order of the text.
bool read_data_patch(json::Reader& reader, DataPatch& patch) {
  return json::read_record(reader, kDataPatchRecord, [&](json::Reader& r, std::size_t field) {
    switch (field) {
      case kBooks:
        return json::read_sequence(
            r, [&](json::Reader& e) { return read_book_patch(e, patch.books.emplace_back()); });
      case kGenres:
        return json::read_sequence(
            r, [&](json::Reader& e) { return read_genre_patch(e, patch.genres.emplace_back()); });
      default:
        // The verse counts are read with the same reader as the full data's.
        return read_book_chapter_verses(r, patch.chapter_verses);
    }
  });
}

}  // namespace

// Any failure of read_data_patch comes back as the JsonError of the Result instead of a DataPatch.
Result<DataPatch, json::JsonError> data_patch_from_json(std::string_view text) {
  return json::read_all<DataPatch>(text, read_data_patch);
}

}  // namespace kavro
