// The benchmark loop of a search through the library's core: the matcher
// searches the text once per iteration, and the hits of the last search
// and the bytes searched are reported. Shared by the search and heading
// benchmarks.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "matcher/bible_matcher.h"

namespace kavro::bench {

inline void set_bytes(benchmark::State& state, const std::string& text) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

inline void run_search(benchmark::State& state, const BibleMatcher& matcher,
                       const std::string& text) {
  std::size_t hits = 0;
  for (auto _ : state) {
    const auto matches = matcher.search(text);
    hits = matches.size();
    benchmark::DoNotOptimize(matches.data());
  }
  state.counters["hits"] = static_cast<double>(hits);
  set_bytes(state, text);
}

}  // namespace kavro::bench
