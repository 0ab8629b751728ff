// The fixed book ranges of the two testaments (testament.h).
#include "filter/filters/testament.h"

namespace kavro {

Result<std::set<BookId>> TestamentFilter::get_ids(const BibleData& /*data*/) const {
  const int first = testament == Testament::Old ? 1 : 40;
  const int last = testament == Testament::Old ? 39 : 66;
  std::set<BookId> ids;
  for (int id = first; id <= last; ++id) ids.insert(static_cast<BookId>(id));
  return ids;
}

}  // namespace kavro
