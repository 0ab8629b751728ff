// VerseCountEdits: the verse counts while one patch changes them. Which
// entries name a given book (through the book table), or share a name key
// while naming none, is kept in an index made once, so that replacing or
// removing every entry of a book is a look-up instead of a walk of all the
// entries (and a name look-up for each) per name of the patch.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/books.h"
#include "data/ids.h"
#include "data/inputs.h"

namespace kavro {

class VerseCountEdits {
 public:
  // Indexes every entry; the counts and the table must outlive the edits.
  VerseCountEdits(BookChapterVersesInput& verses, const Books& table);

  // Puts the counts under the name as written, first removing every entry
  // that names the same book when the name names one.
  void merge(std::string name, ChapterVerses counts);
  // Removes every entry that names the book the name names, or, when it
  // names none, every entry with the name's key.
  void remove(std::string_view name);

 private:
  void erase_all(std::vector<std::string>& names);

  BookChapterVersesInput& verses_;
  const Books& table_;
  std::map<BookId, std::vector<std::string>> by_book_;
  // Entries that name no book, by key.
  std::unordered_map<std::string, std::vector<std::string>> by_key_;
};

}  // namespace kavro
