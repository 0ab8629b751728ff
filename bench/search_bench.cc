// Free-text search over generated prose (1 MB and 10 MB, with about one
// reference per 500 bytes and with none), beside its floor: the bare
// candidate scan (Books::candidates) over the same text. The engine form of
// the candidate pattern is measured too, for comparison with the scanner.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "corpus.h"
#include "matcher/bible_matcher.h"
#include "search_loop.h"
#include "util/regex.h"

namespace kavro::bench {
namespace {

const BibleMatcher& default_matcher() {
  static const BibleMatcher matcher = BibleMatcher::defaults();
  return matcher;
}

const std::string& text_of(const benchmark::State& state) {
  return prose(static_cast<std::size_t>(state.range(0)) * kMegabyte,
               state.range(1) ? References::Every500Bytes : References::None);
}

void args(benchmark::internal::Benchmark* b) {
  b->ArgNames({"MB", "refs"});
  for (int mb : {1, 10}) {
    for (int refs : {1, 0}) b->Args({mb, refs});
  }
  b->Unit(benchmark::kMillisecond);
}

void BM_Search(benchmark::State& state) { run_search(state, default_matcher(), text_of(state)); }
BENCHMARK(BM_Search)->Apply(args);

// With a fixed book, so that bare chapter-and-verse references are searched
// as well.
void BM_SearchWithContext(benchmark::State& state) {
  static const BibleMatcher matcher = BibleMatcher::defaults().with_context(BookContext::book(43));
  run_search(state, matcher, text_of(state));
}
BENCHMARK(BM_SearchWithContext)->Apply(args);

// The floor: the book-name candidates alone, no acceptance test.
void BM_CandidateScan(benchmark::State& state) {
  const Books& books = default_matcher().data().books;
  const std::string& text = text_of(state);
  for (auto _ : state) {
    const auto candidates = books.candidates(text);
    benchmark::DoNotOptimize(candidates.data());
  }
  set_bytes(state, text);
}
BENCHMARK(BM_CandidateScan)->Apply(args);

// The candidate pattern that the scanner stands for, run by the
// regular-expression engine instead, every match.
void BM_CandidatePatternEngine(benchmark::State& state) {
  const Books& books = default_matcher().data().books;
  const auto pattern =
      Regex::compile(detail::book_pattern_texts(books.regexes.alternation, true)[0]).value();
  const std::string& text = text_of(state);
  for (auto _ : state) {
    std::size_t n = 0;
    pattern->for_each_match(text, Utf8::Check, [&](const Span&) {
      ++n;
      return true;
    });
    benchmark::DoNotOptimize(n);
  }
  set_bytes(state, text);
}
BENCHMARK(BM_CandidatePatternEngine)->Apply(args);

}  // namespace
}  // namespace kavro::bench
