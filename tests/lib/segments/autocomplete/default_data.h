// Test-only: the embedded default reference data, built once for the
// completion tests.
#pragma once

#include "data/bible_data.h"

namespace kavro::testing {

inline const BibleData& default_data() {
  static const BibleData data = *BibleData::create(BibleDataInput{});
  return data;
}

}  // namespace kavro::testing
