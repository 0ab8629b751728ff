// Test helpers for the hand-written scanners that stand in for patterns:
// random texts built from chosen pieces, every match of a scanner, and the
// check that a scan over arbitrary bytes stays inside them and moves on.
#pragma once

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "util/regex.h"

namespace kavro::test_support {

inline std::string random_text(std::mt19937& rng, const std::vector<std::string>& pieces,
                               std::size_t count) {
  std::string s;
  for (std::size_t i = 0; i < count; ++i) s += pieces[rng() % pieces.size()];
  return s;
}

// Every match of `next(text, from)` (leftmost match at or after `from`),
// each search starting where the previous match ended.
template <class Next>
std::vector<Span> all_matches(std::string_view text, Next&& next) {
  std::vector<Span> out;
  std::size_t pos = 0;
  while (auto m = next(text, pos)) {
    out.push_back(Span{m->start, m->end});
    pos = m->end;
  }
  return out;
}

// Matches lie inside the text, are not empty and do not overlap.
inline testing::AssertionResult stay_in_bounds(const std::vector<Span>& matches,
                                               std::size_t text_size) {
  std::size_t last_end = 0;
  for (const Span& m : matches) {
    if (m.start < last_end || m.end <= m.start || m.end > text_size) {
      return testing::AssertionFailure() << "match " << m.start << ".." << m.end;
    }
    last_end = m.end;
  }
  return testing::AssertionSuccess();
}

}  // namespace kavro::test_support
