// The C interface as a host calls it: arguments encoded, results encoded
// and freed through the library, handles created and released.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "corpus.h"
#include "data/default_data.h"
#include "kavro.h"
#include "options_build.h"
#include "wire_args.h"

namespace kavro::bench {
namespace {

// Handles shared by the benchmarks, released at exit.
struct Handles {
  // Created when the single Handles object is built, on the first call to handles().
  KavroHandle* kavro = boltffi_init_class_kavro_ffi_kavro_new();
  KavroFormatHandle* format = boltffi_init_class_kavro_ffi_kavro_format_create();
  // Left null here and filled in by the constructor.
  KavroQueryHandle* query = nullptr;
  // query_book returns a new handle and does not change the one it is given. The empty query can
  // therefore be released at once, and the narrowed query is kept.
  Handles() {
    KavroQueryHandle* empty = boltffi_init_class_kavro_ffi_kavro_query_create();
    const auto gospel = wire_string("John");
    query = boltffi_method_class_kavro_ffi_kavro_query_book(empty, gospel.data(), gospel.size());
    boltffi_release_class_kavro_ffi_kavro_query(empty);
  }
  ~Handles() {
    boltffi_release_class_kavro_ffi_kavro_query(query);
    boltffi_release_class_kavro_ffi_kavro_format(format);
    boltffi_release_class_kavro_ffi_kavro(kavro);
  }
};

// A function-local static: it is built on the first benchmark that asks for it, and its destructor
// releases the handles at exit.
const Handles& handles() {
  static const Handles h;
  return h;
}

// The argument is encoded once, before the loop, so each iteration times only the call and the
// freeing of its result.
void BM_FfiParse(benchmark::State& state, std::string_view reference) {
  const auto arg = wire_string(reference);
  for (auto _ : state) {
    FfiBuf out =
        boltffi_method_class_kavro_ffi_kavro_parse(handles().kavro, arg.data(), arg.size(), 0);
    benchmark::DoNotOptimize(out.ptr);
    boltffi_free_buf(out);
  }
}
BENCHMARK_CAPTURE(BM_FfiParse, john_3_16, std::string_view("John 3:16"));
BENCHMARK_CAPTURE(BM_FfiParse, two_chapters, std::string_view("John 3:16-18; 4:1"));
BENCHMARK_CAPTURE(BM_FfiParse, osis, std::string_view("Gen.1.1-Gen.1.3"));

// The search writes its result through `out` and returns an error buffer. Both are freed on every
// iteration.
void BM_FfiSearchWithQuery(benchmark::State& state) {
  const auto arg = wire_string(prose(kMegabyte, References::Every500Bytes));
  for (auto _ : state) {
    FfiBuf out{};
    FfiBuf error = boltffi_method_class_kavro_ffi_kavro_search_with(
        handles().kavro, arg.data(), arg.size(), 1, handles().query, &out);
    benchmark::DoNotOptimize(out.ptr);
    boltffi_free_buf(out);
    boltffi_free_buf(error);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * (arg.size() - 4)));
}
BENCHMARK(BM_FfiSearchWithQuery)->Unit(benchmark::kMillisecond);

// The cursor is 8, the end of "see 1 Co". Every character is ASCII, so its byte, character and
// UTF-16 counts agree. At most 10 proposals are asked for.
void BM_FfiComplete(benchmark::State& state) {
  const std::string text = "see 1 Co";
  const auto arg = wire_string(text);
  for (auto _ : state) {
    FfiBuf out = boltffi_method_class_kavro_ffi_kavro_complete(
        handles().kavro, arg.data(), arg.size(), static_cast<std::uint32_t>(text.size()), 0, 0, 10);
    benchmark::DoNotOptimize(out.ptr);
    boltffi_free_buf(out);
  }
}
BENCHMARK(BM_FfiComplete);

// The parse runs once, before the loop, and its bytes are reused for every format call.
void BM_FfiFormatPassage(benchmark::State& state) {
  // The passage record of a parse is the argument: drop its "present" byte.
  const auto arg = wire_string("John 3:16-18; 4:1");
  FfiBuf parsed =
      boltffi_method_class_kavro_ffi_kavro_parse(handles().kavro, arg.data(), arg.size(), 0);
  // A result shorter than two bytes, or one whose first byte is not 1, holds no passage. The
  // buffer is freed before skipping so it does not leak.
  if (parsed.len < 2 || parsed.ptr[0] != 1) {
    boltffi_free_buf(parsed);
    state.SkipWithError("parse gave no passage");
    return;
  }
  // The bytes after the flag are copied into `passage` because the library buffer is freed on the
  // next line.
  const std::vector<std::uint8_t> passage(parsed.ptr + 1, parsed.ptr + parsed.len);
  boltffi_free_buf(parsed);
  for (auto _ : state) {
    FfiBuf out = boltffi_method_class_kavro_ffi_kavro_format_passage(
        handles().kavro, passage.data(), passage.size(), handles().format);
    benchmark::DoNotOptimize(out.ptr);
    boltffi_free_buf(out);
  }
}
BENCHMARK(BM_FfiFormatPassage);

void BM_FfiKavroNew(benchmark::State& state) {
  for (auto _ : state) {
    KavroHandle* k = boltffi_init_class_kavro_ffi_kavro_new();
    benchmark::DoNotOptimize(k);
    boltffi_release_class_kavro_ffi_kavro(k);
  }
}
BENCHMARK(BM_FfiKavroNew)->Unit(benchmark::kMicrosecond);

// The full default data as one JSON text, as a host would give it.
const std::string& full_data_json() {
  // Built once, on the first call: the three default JSON texts are joined under the keys books,
  // genres and chapter_verses.
  static const std::string json =
      "{\"books\":" + std::string(default_books_json()) +
      ",\"genres\":" + std::string(default_genres_json()) +
      ",\"chapter_verses\":" + std::string(default_chapter_verses_json()) + "}";
  return json;
}

// A Kavro from the full default data given as JSON: every part read,
// the book table and its patterns built anew.
void BM_FfiKavroWithFullDataJson(benchmark::State& state) {
  const auto json = wire_string(full_data_json());
  for (auto _ : state) {
    KavroHandle* k = nullptr;
    // On success `k` is set. A null `k` means the JSON was refused, and the error buffer is freed
    // on both paths.
    FfiBuf error = boltffi_init_class_kavro_ffi_kavro_with_config(json.data(), json.size(), &k);
    if (k == nullptr) {
      boltffi_free_buf(error);
      state.SkipWithError("the default data JSON was refused");
      return;
    }
    boltffi_free_buf(error);
    boltffi_release_class_kavro_ffi_kavro(k);
  }
}
BENCHMARK(BM_FfiKavroWithFullDataJson)->Unit(benchmark::kMillisecond);

// The options builder given the same JSON: each build reads it anew.
void BM_FfiKavroOptionsBuildFullDataJson(benchmark::State& state) {
  // The options are set up once. Each iteration times one build and the release of the Kavro it
  // made.
  build_repeatedly(state, boltffi_method_class_kavro_ffi_kavro_options_data, full_data_json(),
                   "the options with the default data JSON did not build");
}
BENCHMARK(BM_FfiKavroOptionsBuildFullDataJson)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kavro::bench
