// Resolving verse counts given per book name into a table keyed by BookId.
// The embedded default counts are read in default_tables.cc.
#include "data/chapter_verses.h"

namespace kavro {

BookChapterVerses BookChapterVerses::create(const Books& books, BookChapterVersesInput input) {
  BookChapterVerses t;
  // The input is in byte order of the names, so assigning in that order
  // leaves each book with the counts of its latest name.
  for (auto& [name, counts] : input) {
    if (const auto id = books.search(name)) t.verses_by_id.insert_or_assign(*id, std::move(counts));
  }
  return t;
}

const ChapterVerses* BookChapterVerses::get_chapter_verses(BookId id) const {
  const auto it = verses_by_id.find(id);
  return it == verses_by_id.end() ? nullptr : &it->second;
}

}  // namespace kavro
