// NameIndex: which records of a list hold a name, by name key, while one
// patch changes the list: the first holder in list order is a look-up
// instead of a walk of every record's names. Records are numbered by their
// place in the list; a patch only marks the records it removes until it is
// done, so the numbers stay put meanwhile. A record may hold a key more than
// once (as its name and as an abbreviation) and holds it until the last of
// them goes.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace kavro {

class NameIndex {
 public:
  void add(std::string key, std::size_t record);
  // Takes `times` holdings of the key away from the record.
  void remove(const std::string& key, std::size_t record, std::size_t times = 1);
  // The first record in list order that holds the key.
  std::optional<std::size_t> first(const std::string& key) const;

 private:
  // (key, record) -> how many of the record's names have the key. Ordered,
  // so that the holders of one key stand together, in list order.
  std::map<std::pair<std::string, std::size_t>, std::size_t> held_;
};

}  // namespace kavro
