// Free-text search over generated prose with the default data: about one
// reference per 500 bytes, a few hyphenated line ends, 2 MB in all. Beside
// it, the bare candidate-pattern scan over the same text, the floor that the
// search is measured against.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "matcher/bible_matcher.h"
#include "util/regex.h"

namespace kavro {
namespace {

const std::string& corpus() {
  static const std::string text = [] {
    const char* const kWords[] = {
        "the",     "word",  "of",     "grace",     "people",   "today",   "we",      "read",
        "that",    "light", "shines", "in",        "darkness", "and",     "truth",   "remains",
        "for",     "all",   "who",    "seek",      "with",     "hope",    "every",   "morning",
        "brings",  "new",   "mercy",  "here",      "sermon",   "notes",   "written", "under",
        "heading", "while", "study",  "continues", "through",  "chapter", "verse",   "passage"};
    const char* const kRefs[] = {"John 3:16",       "Gen 1:1-3",     "1 Cor 13:4-7",
                                 "Rom 8:28; 12:1",  "Ps 23",         "Is 40:3",
                                 "Matt 5:3-12",     "Jude 5",        "Rev. 21:1-22:5",
                                 "Gen-\nesis 12:1", "Acts 2:38, 41", "Ex 20:1-17"};
    std::string s;
    std::uint32_t seed = 42;
    const auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    std::size_t since_ref = 0;
    std::size_t ref = 0;
    int words = 0;
    while (s.size() < (2u << 20)) {
      const std::size_t before = s.size();
      s += kWords[next() % std::size(kWords)];
      s += ++words % 14 == 0 ? '\n' : ' ';
      since_ref += s.size() - before;
      if (since_ref >= 500) {
        s += kRefs[ref++ % std::size(kRefs)];
        s += ' ';
        since_ref = 0;
      }
    }
    return s;
  }();
  return text;
}

void BM_Search(benchmark::State& state) {
  const BibleMatcher matcher = BibleMatcher::defaults();
  const std::string& text = corpus();
  std::size_t hits = 0;
  for (auto _ : state) {
    auto matches = matcher.search(text);
    hits = matches.size();
    benchmark::DoNotOptimize(matches);
  }
  state.counters["hits"] = static_cast<double>(hits);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Search)->Unit(benchmark::kMillisecond);

void BM_SearchWithContext(benchmark::State& state) {
  const BibleMatcher matcher = BibleMatcher::defaults().with_context(BookContext::book(43));
  const std::string& text = corpus();
  for (auto _ : state) benchmark::DoNotOptimize(matcher.search(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SearchWithContext)->Unit(benchmark::kMillisecond);

// The candidate pattern alone, every match, no acceptance test.
void BM_CandidateScan(benchmark::State& state) {
  const Books books = Books::defaults();
  const std::string& text = corpus();
  for (auto _ : state) {
    std::size_t n = 0;
    books.regexes.candidate_regex->for_each_match(text, Utf8::Check, [&](const Span&) {
      ++n;
      return true;
    });
    benchmark::DoNotOptimize(n);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_CandidateScan)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kavro
