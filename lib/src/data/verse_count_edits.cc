// Replacing and removing verse counts by book while a patch runs.
#include "data/verse_count_edits.h"

#include <utility>

namespace kavro {

VerseCountEdits::VerseCountEdits(BookChapterVersesInput& verses, const Books& table)
    : verses_(verses), table_(table) {
  for (const auto& entry : verses_) {
    if (const auto id = table_.search(entry.first)) {
      by_book_[*id].push_back(entry.first);
    } else {
      by_key_[Books::normalize_book_name(entry.first)].push_back(entry.first);
    }
  }
}

void VerseCountEdits::merge(std::string name, ChapterVerses counts) {
  // One book keeps one entry: the patch's replaces any entry that names the
  // same book under another name.
  if (const auto id = table_.search(name)) {
    std::vector<std::string>& entries = by_book_[*id];
    erase_all(entries);
    entries.push_back(name);
    verses_.insert_or_assign(std::move(name), std::move(counts));
    return;
  }
  std::string key = Books::normalize_book_name(name);
  const auto [it, fresh] = verses_.insert_or_assign(std::move(name), std::move(counts));
  if (fresh) by_key_[std::move(key)].push_back(it->first);
}

void VerseCountEdits::remove(std::string_view name) {
  if (const auto id = table_.search(name)) {
    if (const auto it = by_book_.find(*id); it != by_book_.end()) erase_all(it->second);
    return;
  }
  // A name that names no book removes only entries of its own key, which
  // name no book either.
  if (const auto it = by_key_.find(Books::normalize_book_name(name)); it != by_key_.end()) {
    erase_all(it->second);
  }
}

void VerseCountEdits::erase_all(std::vector<std::string>& names) {
  for (const std::string& n : names) verses_.erase(n);
  names.clear();
}

}  // namespace kavro
