// Completion at the end of a big document through the C interface: 6 MB of
// prose ending in "Psalm ", which has 150 proposals (one per chapter). The
// proposals' offsets are converted to the host's unit together, so the call
// without a limit costs about what the call with limit 1 does: one walk of
// the text, plus the proposals.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "corpus.h"
#include "kavro.h"
#include "util/unicode.h"
#include "wire_args.h"

namespace kavro::bench {
namespace {

void BM_FfiCompleteBigDocument(benchmark::State& state) {
  const auto unit = static_cast<std::uint32_t>(state.range(0));
  const auto limit = static_cast<std::uint32_t>(state.range(1));
  static const std::string text = prose(6 * kMegabyte, References::Every500Bytes) + "Psalm ";
  const auto arg = wire_string(text);
  // The cursor at the end of the text, counted in the unit.
  const std::size_t counts[] = {text.size(), unicode::char_count(text),
                                unicode::utf16_count(text)};
  const auto cursor = static_cast<std::uint32_t>(counts[unit]);
  KavroHandle* kavro = boltffi_init_class_kavro_ffi_kavro_new();
  std::uint32_t proposals = 0;
  for (auto _ : state) {
    FfiBuf out = boltffi_method_class_kavro_ffi_kavro_complete(kavro, arg.data(), arg.size(),
                                                               cursor, unit, 0, limit);
    if (out.len >= 4) proposals = out.ptr[0] | out.ptr[1] << 8;
    benchmark::DoNotOptimize(out.ptr);
    boltffi_free_buf(out);
  }
  boltffi_release_class_kavro_ffi_kavro(kavro);
  state.counters["proposals"] = proposals;
  if (proposals != (limit == 0 ? 150u : limit)) state.SkipWithError("unexpected proposal count");
}
BENCHMARK(BM_FfiCompleteBigDocument)
    ->ArgNames({"unit", "limit"})
    ->ArgsProduct({{0, 1, 2}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kavro::bench
