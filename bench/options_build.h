// Building a Kavro through the C interface, as a host does, from options
// that hold one JSON text.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "kavro.h"
#include "wire_args.h"

namespace kavro::bench {

// options_data, options_merge_data or options_remove_data.
using OptionsText = KavroOptionsHandle* (*)(const KavroOptionsHandle*, const uint8_t*, size_t);

// Gives `json` to new options through `setter`, then builds a Kavro from
// them once an iteration; `failure` ends the run when a build fails.
inline void build_repeatedly(benchmark::State& state, OptionsText setter, std::string_view json,
                             const char* failure) {
  const auto arg = wire_string(json);
  KavroOptionsHandle* empty = boltffi_init_class_kavro_ffi_kavro_options_create();
  KavroOptionsHandle* options = setter(empty, arg.data(), arg.size());
  boltffi_release_class_kavro_ffi_kavro_options(empty);
  for (auto _ : state) {
    KavroHandle* k = nullptr;
    boltffi_free_buf(boltffi_method_class_kavro_ffi_kavro_options_build(options, &k));
    if (k == nullptr) {
      state.SkipWithError(failure);
      break;
    }
    boltffi_release_class_kavro_ffi_kavro(k);
  }
  boltffi_release_class_kavro_ffi_kavro_options(options);
}

}  // namespace kavro::bench
