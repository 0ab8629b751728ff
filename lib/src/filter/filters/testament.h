// Testament and TestamentFilter: the Old Testament is books 1 to 39, the New
// Testament books 40 to 66. The ranges are fixed: they do not follow the
// loaded data, so ids outside 1 to 66 are in no testament.
#pragma once

#include <cstdint>
#include <set>

#include "data/ids.h"
#include "result.h"

namespace kavro {

struct BibleData;  // data/bible_data.h

enum class Testament : std::uint8_t {
  Old = 0,
  New = 1,
};

struct TestamentFilter {
  Testament testament = Testament::Old;

  // The testament's fixed range of ids; never fails.
  Result<std::set<BookId>> get_ids(const BibleData& data) const;
};

}  // namespace kavro
