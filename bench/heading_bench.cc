// Search with a heading pattern ("^# {book}", run by RE2) over generated
// prose with a heading line every 4 KB, with the default table and with one
// Bible's names in fifty languages (16,500 generated names), beside the same
// search without a context and with a fixed book (which reads the same bare
// references); the scan for headings alone (BookContext::regions), which is
// what the heading adds; the heading pattern's compilation, with the first
// search that RE2 finishes compiling on; and a pattern with word boundaries
// (\b{book}\b) over prose whose word characters are all ASCII, which RE2
// runs, and over accented prose, which PCRE2 runs, in one text of a
// megabyte and in many short ones.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>
#include <string>
#include <vector>

#include "corpus.h"
#include "data/bible_data.h"
#include "data/data_json.h"
#include "filter/bible_filter.h"
#include "matcher/bible_matcher.h"
#include "matcher/context.h"
#include "search_loop.h"
#include "testing/name_tables.h"

namespace kavro::bench {
namespace {

constexpr std::string_view kHeading = "^# {book}";

enum Table : std::int64_t { Default, FiftyLanguages };
enum Context : std::int64_t { None, FixedBook, Headings };

BibleMatcher matcher_of(const std::string& data_json) {
  auto input = bible_data_input_from_json(data_json);
  auto data = BibleData::create(std::move(input).value());
  return BibleFilter::create(std::move(data).value()).create_matcher();
}

const BibleMatcher& matcher(Table table, Context context) {
  static const BibleMatcher plain[] = {BibleMatcher::defaults(),
                                       matcher_of(test_support::fifty_languages().data_json)};
  static const BibleMatcher fixed[] = {plain[Default].with_context(BookContext::book(43)),
                                       plain[FiftyLanguages].with_context(BookContext::book(43))};
  static const auto headed = [](const BibleMatcher& m) {
    return m.with_context(
        BookContext::headings(m.data().books.regexes.alternation, kHeading).value());
  };
  static const BibleMatcher headings[] = {headed(plain[Default]), headed(plain[FiftyLanguages])};
  switch (context) {
    case None:
      return plain[table];
    case FixedBook:
      return fixed[table];
    case Headings:
      break;
  }
  return headings[table];
}

// Prose with a heading line ("# John", "# Mark", ...) about every 4 KB,
// at a line end.
const std::string& headed_prose(std::size_t megabytes, Language language = Language::English) {
  static std::string texts[3][11];
  std::string& text = texts[static_cast<int>(language)][megabytes];
  if (!text.empty()) return text;
  const std::string& prose_text = prose(megabytes * kMegabyte, References::Every500Bytes, language);
  const char* const names[] = {"John", "Mark", "Genesis", "Romans", "Psalms"};
  std::size_t from = 0;
  for (std::size_t n = 0; from < prose_text.size(); ++n) {
    const std::size_t cut = prose_text.find('\n', from + 4096);
    const std::size_t end = cut == std::string::npos ? prose_text.size() : cut + 1;
    text.append(prose_text, from, end - from);
    text += std::string("# ") + names[n % 5] + "\n";
    from = end;
  }
  return text;
}

void BM_HeadingProse(benchmark::State& state) {
  const auto table = static_cast<Table>(state.range(0));
  run_search(state, matcher(table, static_cast<Context>(state.range(1))),
             headed_prose(static_cast<std::size_t>(state.range(2))));
}
BENCHMARK(BM_HeadingProse)
    ->ArgNames({"table", "context", "MB"})
    ->ArgsProduct({{Default, FiftyLanguages}, {None, FixedBook, Headings}, {1, 10}})
    ->Unit(benchmark::kMillisecond);

// The heading scan alone.
void BM_HeadingRegions(benchmark::State& state) {
  const BibleMatcher& m = matcher(static_cast<Table>(state.range(0)), Headings);
  const std::string& text = headed_prose(static_cast<std::size_t>(state.range(1)));
  std::size_t regions = 0;
  for (auto _ : state) {
    const auto found = m.context()->regions(m.data(), text);
    regions = found.value().size();
    benchmark::DoNotOptimize(found.value().data());
  }
  state.counters["regions"] = static_cast<double>(regions);
  set_bytes(state, text);
}
BENCHMARK(BM_HeadingRegions)
    ->ArgNames({"table", "MB"})
    ->ArgsProduct({{Default, FiftyLanguages}, {1, 10}})
    ->Unit(benchmark::kMillisecond);

// BookContext::headings, and a first scan: RE2 compiles the reverse program
// that finds where a match starts on first use.
void BM_HeadingBuild(benchmark::State& state) {
  const BibleMatcher& m = matcher(static_cast<Table>(state.range(0)), None);
  for (auto _ : state) {
    const auto context = BookContext::headings(m.data().books.regexes.alternation, kHeading);
    benchmark::DoNotOptimize(context->regions(m.data(), "# John\nsee 3:16"));
  }
}
BENCHMARK(BM_HeadingBuild)
    ->ArgNames({"table"})
    ->Arg(Default)
    ->Arg(FiftyLanguages)
    ->Unit(benchmark::kMillisecond);

// \b{book}\b over 1 MB of English prose (curly quotes and dashes, but
// ASCII word characters: RE2 runs it) and of Spanish prose (accented
// letters: PCRE2 runs it, JIT-compiled, under its step budget), beside
// ^# {book} and no context over the same texts.
enum WordBoundaryRow : std::int64_t { NoContext, PlainHeading, WordBoundaryHeading };

const BibleMatcher& word_boundary_row(std::int64_t row) {
  static const BibleMatcher& plain = matcher(Default, None);
  static const BibleMatcher rows[] = {
      plain,
      plain.with_context(
          BookContext::headings(plain.data().books.regexes.alternation, kHeading).value()),
      plain.with_context(
          BookContext::headings(plain.data().books.regexes.alternation, "\\b{book}\\b").value()),
  };
  return rows[row];
}

void BM_HeadingWordBoundary(benchmark::State& state) {
  const auto language = static_cast<Language>(state.range(0));
  run_search(state, word_boundary_row(state.range(1)), headed_prose(1, language));
}
BENCHMARK(BM_HeadingWordBoundary)
    ->ArgNames({"language", "row"})
    ->ArgsProduct({{static_cast<std::int64_t>(Language::English),
                    static_cast<std::int64_t>(Language::Spanish)},
                   {NoContext, PlainHeading, WordBoundaryHeading}})
    ->Unit(benchmark::kMillisecond);

// Many short texts, as a host searches verses, notes or messages one by
// one: 1,000 pieces of about 300 bytes of Spanish prose, each with an
// accented letter (so PCRE2 runs \b{book}\b on every one), searched in
// turn, one search an iteration, with the rows above. Beside the time of a
// search, the minor page faults of the searching thread a search: none
// where a search takes no memory it has not used before.
const std::vector<std::string>& short_texts() {
  static const std::vector<std::string> texts = [] {
    const std::string& text = prose(kMegabyte, References::Every500Bytes, Language::Spanish);
    std::vector<std::string> out;
    for (std::size_t from = 0; out.size() < 1000;) {
      const std::size_t cut = text.find(' ', from + 300);
      out.push_back(text.substr(from, cut - from));
      from = cut + 1;
    }
    return out;
  }();
  return texts;
}

void BM_HeadingShortTexts(benchmark::State& state) {
  const BibleMatcher& m = word_boundary_row(state.range(0));
  const std::vector<std::string>& texts = short_texts();
  const Regex& boundary =
      *std::get<BookContext::Headings>(word_boundary_row(WordBoundaryHeading).context()->value)
           .pattern;
  std::size_t on_pcre2 = 0;
  for (const std::string& text : texts) on_pcre2 += boundary.linear_on(text) ? 0 : 1;
  const auto faults = [] {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
  };
  std::size_t next = 0;
  std::size_t hits = 0;
  const long faults_before = faults();
  for (auto _ : state) {
    const auto matches = m.search(texts[next]);
    hits += matches.size();
    benchmark::DoNotOptimize(matches.data());
    next = next + 1 == texts.size() ? 0 : next + 1;
  }
  state.counters["faults"] = benchmark::Counter(static_cast<double>(faults() - faults_before),
                                                benchmark::Counter::kAvgIterations);
  state.counters["on_pcre2"] = static_cast<double>(on_pcre2) / static_cast<double>(texts.size());
  state.counters["hits"] =
      benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HeadingShortTexts)
    ->ArgNames({"row"})
    ->DenseRange(NoContext, WordBoundaryHeading)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kavro::bench
