// BookChapterVerses: how many chapters each book has and how many verses each
// chapter has, keyed by BookId. Built from counts given per book name,
// resolved against a book table. A book of the table may have no entry, which
// is not the same as an entry with no chapters. Immutable once built.
#pragma once

#include <map>

#include "data/books.h"
#include "data/ids.h"
#include "data/inputs.h"

namespace kavro {

class BookChapterVerses {
 public:
  // Never fails: a name that is no search name of `books` is dropped, and of
  // two names of one book the later in byte order wins.
  static BookChapterVerses create(const Books& books, BookChapterVersesInput input);

  // The embedded default counts, resolved against the default book table.
  static BookChapterVerses defaults();

  // None when the book has no entry.
  const ChapterVerses* get_chapter_verses(BookId id) const;

  std::map<BookId, ChapterVerses> verses_by_id;
};

}  // namespace kavro
