// Dispatch of get_ids over the filter kinds (filters.h).
#include "filter/filters.h"

namespace kavro {

Result<std::set<BookId>> get_ids(const IsFilter& filter, const BibleData& data) {
  return std::visit([&](const auto& f) { return f.get_ids(data); }, filter);
}

}  // namespace kavro
