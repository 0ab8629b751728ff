// The holders of each name key, kept in list order.
#include "data/name_index.h"

namespace kavro {

void NameIndex::add(std::string key, std::size_t record) { ++held_[{std::move(key), record}]; }

void NameIndex::remove(const std::string& key, std::size_t record, std::size_t times) {
  const auto it = held_.find({key, record});
  // Taking at least as many holdings as are held drops the pair; an unknown pair is ignored.
  if (it == held_.end()) return;
  if (it->second > times) {
    it->second -= times;
  } else {
    held_.erase(it);
  }
}

std::optional<std::size_t> NameIndex::first(const std::string& key) const {
  // Pairs order by key, then by record, so (key, 0) finds the lowest record holding the key.
  const auto it = held_.lower_bound({key, 0});
  if (it == held_.end() || it->first.first != key) return std::nullopt;
  return it->first.second;
}

}  // namespace kavro
