// The embedded default reference data as inputs and tables: each text read
// with its JSON reader, and DEFAULT_BOOKS, the process-wide default book
// table built once on first use (thread-safe). The embedded texts are part of
// the library: failing to read them is a defect of the library, and the
// process stops with a message naming the text.
#pragma once

#include "data/books.h"
#include "data/inputs.h"

namespace kavro {

// The default book table; built on the first call from any thread, others
// waiting for it; then only read.
const Books& default_books();

// Each embedded text, read anew on every call.
BooksInput default_books_input();
GenresInput default_genres_input();
BookChapterVersesInput default_chapter_verses_input();

}  // namespace kavro
