// ListKeys: the name keys of one list of names (a book's abbreviations, a
// genre's subcategories) while one patch changes it, so that adding a name
// unless its key is listed, and taking names out by key, are look-ups
// instead of walks of the list. Names taken out stay in the list, marked,
// until compact() drops them all in one pass: erasing each from the middle
// of a long list would cost the length of the list every time.
//
// Also the one-call form of adding names (patch::add_unique), and
// erase_marked, the one pass that drops marked entries from any list.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kavro {

// Drops every entry whose mark is set; the rest keep their order. `marked`
// has one mark per entry.
template <class T>
void erase_marked(std::vector<T>& list, const std::vector<bool>& marked) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (marked[i]) continue;
    if (kept != i) list[kept] = std::move(list[i]);
    ++kept;
  }
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept), list.end());
}

class ListKeys {
 public:
  explicit ListKeys(const std::vector<std::string>& list);

  // Appends each value to `list`, as written, unless its key is that of an
  // entry listed now (values appended by this call included) or is one of
  // `further_keys`. Returns the keys appended, in order. `list` is the list
  // these keys were made from.
  std::vector<std::string> add_unique(std::vector<std::string>& list,
                                      const std::vector<std::string>& values,
                                      std::span<const std::string> further_keys = {});

  // Marks every entry of the key as taken out; returns how many there were.
  std::size_t remove(const std::string& key);

  // The keys listed now, each with the places of its entries.
  const std::unordered_map<std::string, std::vector<std::size_t>>& keys() const { return at_; }

  // Drops the entries taken out from `list`; the rest keep their order.
  void compact(std::vector<std::string>& list) const;

 private:
  std::unordered_map<std::string, std::vector<std::size_t>> at_;
  std::vector<bool> taken_out_;  // one mark per entry of the list
  bool any_taken_out_ = false;
};

namespace patch {

// Appends each value, as written, unless its key is that of an element now in
// `target` (earlier values of this call included) or of a `further` name.
void add_unique(std::vector<std::string>& target, const std::vector<std::string>& values,
                std::span<const std::string_view> further = {});

}  // namespace patch

}  // namespace kavro
