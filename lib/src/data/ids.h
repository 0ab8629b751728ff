// The small numeric vocabulary shared by every module: book numbers, genre
// numbers and a book's verse counts.
#pragma once

#include <cstdint>
#include <vector>

namespace kavro {

// A book's number; the default data use 1 to 66.
using BookId = std::uint8_t;

// A genre's number, counted from 1 in input order.
using GenreKey = std::uint32_t;

// One book's verse counts: entry i is the number of verses of chapter i + 1;
// the length is the number of chapters. Stored as given (0 to 255).
using ChapterVerses = std::vector<std::uint8_t>;

}  // namespace kavro
