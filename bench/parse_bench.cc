// Reading references and listing verses with the library's C++ types, and
// building the default matcher.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "matcher/bible_matcher.h"
#include "segments/osis.h"

namespace kavro::bench {
namespace {

const BibleData& default_data() {
  static const BibleData data = BibleMatcher::defaults().data();
  return data;
}

// Fifty references to one book, separated as a reader would write them.
std::string fifty_references() {
  std::string s = "Psalms 1:1";
  for (int i = 2; i <= 50; ++i) {
    s.append("; ").append(std::to_string(i)).append(":").append(std::to_string(1 + i % 5));
    if (i % 3 == 0) s.append("-").append(std::to_string(2 + i % 5));
  }
  return s;
}

void BM_ParseWritten(benchmark::State& state, const std::string& text) {
  const BibleData& data = default_data();
  for (auto _ : state) benchmark::DoNotOptimize(data.parse(text));
}
BENCHMARK_CAPTURE(BM_ParseWritten, john_3_16, std::string("John 3:16"));
BENCHMARK_CAPTURE(BM_ParseWritten, two_chapters, std::string("John 3:16-18; 4:1"));
BENCHMARK_CAPTURE(BM_ParseWritten, fifty_references, fifty_references());

void BM_ParseOsis(benchmark::State& state) {
  const Books& books = default_data().books;
  for (auto _ : state) benchmark::DoNotOptimize(parse_osis(books, "Gen.1.1-Gen.1.3"));
}
BENCHMARK(BM_ParseOsis);

// Every verse of the longest book, chapter by chapter from its verse counts.
void BM_VersesOfWholeBook(benchmark::State& state) {
  const BibleData& data = default_data();
  const Passage psalms = *data.parse("Psalms 1-150");
  const ChapterVerses* table = data.chapter_verses.get_chapter_verses(psalms.book);
  std::size_t count = 0;
  for (auto _ : state) {
    const auto verses = psalms.verses(table);
    count = verses.size();
    benchmark::DoNotOptimize(verses.data());
  }
  state.counters["verses"] = static_cast<double>(count);
}
BENCHMARK(BM_VersesOfWholeBook);

// The first default matcher of the process also builds the default book
// table and its patterns; it is timed once, before any other benchmark can
// have built them (the registration runs at start-up).
const double kFirstMatcherSeconds = [] {
  const auto start = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(BibleMatcher::defaults());
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}();

void BM_DefaultMatcherFirst(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(kFirstMatcherSeconds);
}
BENCHMARK(BM_DefaultMatcherFirst)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_DefaultMatcherLater(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(BibleMatcher::defaults());
}
BENCHMARK(BM_DefaultMatcherLater)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kavro::bench
