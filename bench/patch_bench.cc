// Building with a merge patch of 100,000 names, through the C interface as a
// host calls it: sent as 100,000 one-name book records (a host that keeps
// its own names, one record each) and as one record holding them all. Both
// cost about the same: the table built from the names dominates, not the
// finding of the book each record means.
#include <benchmark/benchmark.h>

#include <cstddef>

#include "kavro.h"
#include "options_build.h"
#include "testing/patch_texts.h"

namespace kavro::bench {
namespace {

constexpr std::size_t kNames = 100'000;

void BM_FfiMergeOneNamePerRecord(benchmark::State& state) {
  build_repeatedly(state, boltffi_method_class_kavro_ffi_kavro_options_merge_data,
                   test_support::one_name_per_record("John", "Yo", kNames),
                   "the patch did not build");
}
BENCHMARK(BM_FfiMergeOneNamePerRecord)->Unit(benchmark::kMillisecond);

void BM_FfiMergeAllNamesInOneRecord(benchmark::State& state) {
  build_repeatedly(state, boltffi_method_class_kavro_ffi_kavro_options_merge_data,
                   test_support::all_names_in_one_record("John", "Yo", kNames),
                   "the patch did not build");
}
BENCHMARK(BM_FfiMergeAllNamesInOneRecord)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kavro::bench
