// The embedded default reference data: 66 books, 15 genres and the verse
// counts of 1,189 chapters, as three UTF-8 JSON texts in exactly the forms
// callers use for their own data, read with the readers of data_json.h
// whenever a default is needed. The texts live in default_data.cc.
//
// Books: an array in id order (1 to 66), each object with the keys "id",
// "book", "abbreviation", "osis" and "abbreviations" in that order, and
// "ambiguous" after them only where a book has ambiguous names.
// Genres: an array of 15 objects, each with "title" and "abbreviations",
// then either "books" or "subcategories".
// Verse counts: an object from book name to its chapters' verse counts, in
// book order, keyed by the display names except "Psalms" for book 19.
#pragma once

#include <string_view>

namespace kavro {

std::string_view default_books_json();
std::string_view default_genres_json();
std::string_view default_chapter_verses_json();

}  // namespace kavro
