// The JSON readers of the reference data: the caller's whole data
// (BibleDataInput), a bare list of books, a bare list of genres and a bare
// object of verse counts, each read into the records of inputs.h exactly as
// written. The record rules are record.h's; the key tables below are shared
// with the data patches (patch_json.h).
#pragma once

#include <string_view>

#include "data/inputs.h"
#include "result.h"
#include "util/json/json_error.h"
#include "util/json/reader.h"

namespace kavro {

// The keys of each record, a field's own key first, then its aliases.
namespace data_keys {
inline constexpr std::string_view kBooks[] = {"books"};
inline constexpr std::string_view kGenres[] = {"genres"};
inline constexpr std::string_view kChapterVerses[] = {"chapter_verses"};

inline constexpr std::string_view kId[] = {"id", "num", "number"};
inline constexpr std::string_view kBook[] = {"book", "name", "book_name", "display_name"};
inline constexpr std::string_view kAbbreviation[] = {"abbreviation", "abbr", "abbrv", "abbrev"};
inline constexpr std::string_view kOsis[] = {"osis"};
inline constexpr std::string_view kAbbreviations[] = {"abbreviations", "abbrs", "abbrvs",
                                                      "abbrevs"};
inline constexpr std::string_view kAmbiguous[] = {"ambiguous"};

// A genre's keys have no aliases.
inline constexpr std::string_view kTitle[] = {"title"};
inline constexpr std::string_view kGenreAbbreviations[] = {"abbreviations"};
inline constexpr std::string_view kGenreBooks[] = {"books"};
inline constexpr std::string_view kSubcategories[] = {"subcategories"};
}  // namespace data_keys

// The caller's whole data: an object with the optional parts "books",
// "genres" and "chapter_verses" (null or absent: none), or an array of them.
Result<BibleDataInput, json::JsonError> bible_data_input_from_json(std::string_view text);

// A bare array of book records.
Result<BooksInput, json::JsonError> books_input_from_json(std::string_view text);

// A bare array of genre records.
Result<GenresInput, json::JsonError> genres_input_from_json(std::string_view text);

// A bare object from book name to the verse count of each chapter; a name
// given twice keeps its later counts.
Result<BookChapterVersesInput, json::JsonError> book_chapter_verses_input_from_json(
    std::string_view text);

// The verse-count object at the reader's position (also the "chapter_verses"
// of a data patch).
bool read_book_chapter_verses(json::Reader& reader, BookChapterVersesInput& out);

}  // namespace kavro
