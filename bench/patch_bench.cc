// Building with a merge patch of 100,000 names, through the C interface as a
// host calls it: sent as 100,000 one-name book records (a host that keeps
// its own names, one record each) and as one record holding them all. Both
// cost about the same: the table built from the names dominates, not the
// finding of the book each record means.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "kavro.h"
#include "testing/patch_texts.h"
#include "wire_args.h"

namespace kavro::bench {
namespace {

constexpr std::size_t kNames = 100'000;

void build_with_merge(benchmark::State& state, const std::string& patch) {
  const auto arg = wire_string(patch);
  KavroOptionsHandle* empty = boltffi_init_class_kavro_ffi_kavro_options_create();
  KavroOptionsHandle* options =
      boltffi_method_class_kavro_ffi_kavro_options_merge_data(empty, arg.data(), arg.size());
  boltffi_release_class_kavro_ffi_kavro_options(empty);
  for (auto _ : state) {
    KavroHandle* k = nullptr;
    boltffi_free_buf(boltffi_method_class_kavro_ffi_kavro_options_build(options, &k));
    if (k == nullptr) {
      state.SkipWithError("the patch did not build");
      break;
    }
    boltffi_release_class_kavro_ffi_kavro(k);
  }
  boltffi_release_class_kavro_ffi_kavro_options(options);
}

void BM_FfiMergeOneNamePerRecord(benchmark::State& state) {
  build_with_merge(state, test_support::one_name_per_record("John", "Yo", kNames));
}
BENCHMARK(BM_FfiMergeOneNamePerRecord)->Unit(benchmark::kMillisecond);

void BM_FfiMergeAllNamesInOneRecord(benchmark::State& state) {
  build_with_merge(state, test_support::all_names_in_one_record("John", "Yo", kNames));
}
BENCHMARK(BM_FfiMergeAllNamesInOneRecord)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kavro::bench
