// The keys of a list of names, and adding to and taking from the list by key.
#include "data/list_keys.h"

#include <algorithm>
#include <utility>

#include "data/books.h"

namespace kavro {

// Each key maps to every place that holds it, in rising order, so entries sharing a key share one
// entry of at_.
ListKeys::ListKeys(const std::vector<std::string>& list) : taken_out_(list.size(), false) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    at_[Books::normalize_book_name(list[i])].push_back(i);
  }
}

std::vector<std::string> ListKeys::add_unique(std::vector<std::string>& list,
                                              const std::vector<std::string>& values,
                                              std::span<const std::string> further_keys) {
  std::vector<std::string> added;
  for (const std::string& v : values) {
    std::string key = Books::normalize_book_name(v);
    // Keys appended earlier in this call are already in at_, so a repeat within values is skipped
    // too; a key taken out by remove is gone from at_ and may be added again.
    if (at_.contains(key)) continue;
    if (std::find(further_keys.begin(), further_keys.end(), key) != further_keys.end()) continue;
    at_[key].push_back(list.size());
    list.push_back(v);
    taken_out_.push_back(false);
    added.push_back(std::move(key));
  }
  return added;
}

std::size_t ListKeys::remove(const std::string& key) {
  const auto it = at_.find(key);
  // An unknown key returns 0, which callers use to skip updating the name index.
  if (it == at_.end()) return 0;
  for (std::size_t i : it->second) taken_out_[i] = true;
  const std::size_t n = it->second.size();
  at_.erase(it);
  any_taken_out_ = true;
  return n;
}

void ListKeys::compact(std::vector<std::string>& list) const {
  if (any_taken_out_) erase_marked(list, taken_out_);
}

namespace patch {

void add_unique(std::vector<std::string>& target, const std::vector<std::string>& values,
                std::span<const std::string_view> further) {
  std::vector<std::string> further_keys;
  further_keys.reserve(further.size());
  // The further names are keyed the same way as the list, so add_unique compares key to key.
  for (std::string_view f : further) further_keys.push_back(Books::normalize_book_name(f));
  ListKeys(target).add_unique(target, values, further_keys);
}

}  // namespace patch

}  // namespace kavro
