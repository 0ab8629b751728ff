// Book names beyond English, through the C interface as a host calls it:
// search with the default names, with Spanish, Greek and Russian names
// merged in, and with one Bible's names in fifty languages (16,500 generated
// names), on English prose and on Spanish and Greek prose; and the time to
// build the fifty-language table. A table that does not build makes its rows
// report the library's message instead of a figure.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "corpus.h"
#include "kavro.h"
#include "testing/name_tables.h"
#include "wire_args.h"

namespace kavro::bench {
namespace {

// The message of a Config error record (tag, then the message as a wire
// string); the buffer is freed.
std::string take_error(FfiBuf error) {
  std::string message;
  if (error.len >= 8) {
    std::uint32_t n = 0;
    std::memcpy(&n, error.ptr + 4, 4);
    message.assign(reinterpret_cast<const char*>(error.ptr) + 8, n);
  }
  boltffi_free_buf(error);
  return message;
}

using Setter = KavroOptionsHandle* (*)(const KavroOptionsHandle*, const uint8_t*, size_t);

// Options with one text set: the data or a merge patch.
KavroOptionsHandle* options_with(Setter setter, std::string_view json) {
  const auto arg = wire_string(json);
  KavroOptionsHandle* empty = boltffi_init_class_kavro_ffi_kavro_options_create();
  KavroOptionsHandle* options = setter(empty, arg.data(), arg.size());
  boltffi_release_class_kavro_ffi_kavro_options(empty);
  return options;
}

// A Kavro kept for the whole run, or the message that refused its options.
struct Built {
  KavroHandle* kavro = nullptr;
  std::string error;

  explicit Built(KavroHandle* k) : kavro(k) {}
  Built(Setter setter, std::string_view json) {
    KavroOptionsHandle* options = options_with(setter, json);
    error = take_error(boltffi_method_class_kavro_ffi_kavro_options_build(options, &kavro));
    boltffi_release_class_kavro_ffi_kavro_options(options);
  }
  Built(const Built&) = delete;
  Built& operator=(const Built&) = delete;
  ~Built() { boltffi_release_class_kavro_ffi_kavro(kavro); }
};

enum class Table { Default, ForeignNames, FiftyLanguages };

const Built& kavro(Table table) {
  static const Built defaults(boltffi_init_class_kavro_ffi_kavro_new());
  static const Built foreign(boltffi_method_class_kavro_ffi_kavro_options_merge_data,
                             foreign_names_patch());
  static const Built fifty(boltffi_method_class_kavro_ffi_kavro_options_data,
                           test_support::fifty_languages().data_json);
  switch (table) {
    case Table::ForeignNames:
      return foreign;
    case Table::FiftyLanguages:
      return fifty;
    case Table::Default:
      break;
  }
  return defaults;
}

// Search through the C interface, offsets in characters; the hit count is
// the list's length, the first four bytes of the result.
void search(benchmark::State& state, Table table, Language language) {
  const Built& k = kavro(table);
  if (k.kavro == nullptr) {
    state.SkipWithError(("the table did not build: " + k.error).c_str());
    return;
  }
  const std::string& text = prose(static_cast<std::size_t>(state.range(0)) * kMegabyte,
                                  References::Every500Bytes, language);
  const auto arg = wire_string(text);
  std::uint32_t hits = 0;
  for (auto _ : state) {
    FfiBuf out = boltffi_method_class_kavro_ffi_kavro_search(k.kavro, arg.data(), arg.size(), 1);
    if (out.len >= 4) std::memcpy(&hits, out.ptr, 4);
    benchmark::DoNotOptimize(out.ptr);
    boltffi_free_buf(out);
  }
  state.counters["hits"] = hits;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void megabytes(benchmark::internal::Benchmark* b) {
  b->ArgName("MB")->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
}

// English sermon notes: the default names (all ASCII), the same with 75
// Spanish, Greek and Russian names merged in, and the fifty-language table.
void BM_FfiSearchNames(benchmark::State& state, Table table) {
  search(state, table, Language::English);
}
BENCHMARK_CAPTURE(BM_FfiSearchNames, default_names, Table::Default)->Apply(megabytes);
BENCHMARK_CAPTURE(BM_FfiSearchNames, foreign_names, Table::ForeignNames)->Apply(megabytes);
BENCHMARK_CAPTURE(BM_FfiSearchNames, fifty_languages, Table::FiftyLanguages)->Apply(megabytes);

// Spanish and Greek sermon notes citing books by their Spanish and Greek
// names, with the table that has them.
void BM_FfiSearchForeignProse(benchmark::State& state, Language language) {
  search(state, Table::ForeignNames, language);
}
BENCHMARK_CAPTURE(BM_FfiSearchForeignProse, spanish, Language::Spanish)->Apply(megabytes);
BENCHMARK_CAPTURE(BM_FfiSearchForeignProse, greek, Language::Greek)->Apply(megabytes);

// KavroOptions::build with the fifty-language table as the books data: the
// JSON read, 16,500 names normalised and checked, the default genres and
// verse counts resolved against them.
void BM_FfiBuildFiftyLanguages(benchmark::State& state) {
  KavroOptionsHandle* options = options_with(boltffi_method_class_kavro_ffi_kavro_options_data,
                                             test_support::fifty_languages().data_json);
  for (auto _ : state) {
    KavroHandle* k = nullptr;
    std::string error = take_error(boltffi_method_class_kavro_ffi_kavro_options_build(options, &k));
    if (k == nullptr) {
      state.SkipWithError(("the table did not build: " + error).c_str());
      break;
    }
    boltffi_release_class_kavro_ffi_kavro(k);
  }
  boltffi_release_class_kavro_ffi_kavro_options(options);
}
BENCHMARK(BM_FfiBuildFiftyLanguages)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kavro::bench
