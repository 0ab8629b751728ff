// Time in tests, judged so that a busy machine cannot fail a test while a
// fault that changes how the work grows still does.
//
// The measure is the CPU time of the calling thread: the library works on
// the caller's thread, and other processes do not add to it by taking the
// processor away. They still stretch it, through shared caches, memory
// bandwidth and the clock rate, and a burst of load can land on one run and
// not the next. So no time is compared with a fixed number of seconds, and
// no single run decides: the work is compared with a baseline measured in
// the same test (the same call on an eighth of the input, or with a
// harmless pattern), the two run by turns so that load stretches both
// alike, and each side is judged by its best run, since load only ever adds
// time. A failure needs several runs of the work over the limit, or one so
// far over that no load explains it.
#pragma once

#include <gtest/gtest.h>
#include <time.h>  // clock_gettime, CLOCK_THREAD_CPUTIME_ID

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <vector>

namespace kavro::test_support {

// CPU time of the calling thread, in seconds.
inline double thread_seconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The thread CPU seconds that `work()` takes.
template <class Work>
double cpu_seconds(Work&& work) {
  const double start = thread_seconds();
  work();
  return thread_seconds() - start;
}

// The runs of the work that may exceed the limit before the verdict is a
// failure. A quiet machine passes at the first.
inline constexpr int kRunsBeforeFailing = 3;

// How far beyond the limit a run of the work goes before it fails at once,
// so that a fault whose runs take minutes is not run again and again. The
// limits stand at least four times above what the work costs on a quiet
// machine, so this is eightfold or more, where the worst that load was seen
// to do to one run against the best baseline was about fourfold.
inline constexpr double kBeyondNoise = 2.0;

// Whether `work()` costs at most `factor` times `baseline()`. The baseline
// runs before the first run of the work and after each, and after each run
// the best of either side are compared: a fault that multiplies the cost
// fails every time, while load would have to stretch every run of the work
// and none of the baseline's.
template <class Baseline, class Work>
::testing::AssertionResult costs_at_most(double factor, Baseline&& baseline, Work&& work) {
  double best_baseline = cpu_seconds(baseline);
  double best_work = std::numeric_limits<double>::infinity();
  int runs = 0;
  while (runs < kRunsBeforeFailing) {
    best_work = std::min(best_work, cpu_seconds(work));
    best_baseline = std::min(best_baseline, cpu_seconds(baseline));
    ++runs;
    if (best_work <= factor * best_baseline) return ::testing::AssertionSuccess();
    if (best_work > kBeyondNoise * factor * best_baseline) break;
  }
  return ::testing::AssertionFailure()
         << "at best " << best_work << " s of thread CPU time in " << runs << " runs, "
         << best_work / best_baseline << " times the baseline's best " << best_baseline
         << " s; the limit is " << factor << " times";
}

// Copies `size` bytes from one buffer to another, in a way the compiler
// cannot leave out: the memory traffic of one pass over that many bytes.
class Copy {
 public:
  explicit Copy(std::size_t size) : from_(size, 'x'), to_(size) {}
  void operator()() {
    std::memcpy(to_.data(), from_.data(), from_.size());
    asm volatile("" : : "r"(to_.data()) : "memory");
  }

 private:
  std::vector<char> from_, to_;
};

// Whether `run(input)` takes time linear in the size of its input, where
// `make(n)` builds (untimed) an input of size n, in bytes for a text.
// Judged against an eighth of the input: linear work takes about eight
// times as long (less where fixed costs weigh), quadratic work sixty-four,
// and the limit is thirty-two: four times the one, half the other. An eighth
// of a big text can stay in the processor's caches while the whole cannot,
// so that each pass of the work over the whole costs more per byte, though
// no more than a copy of it would: the baseline also copies `size` bytes,
// which leaves room for thirty-two such passes.
template <class Make, class Run>
::testing::AssertionResult takes_linear_time(std::size_t size, Make&& make, Run&& run) {
  auto eighth = make(size / 8);
  auto full = make(size);
  Copy copy(size);
  return costs_at_most(
             32.0,
             [&] {
               run(eighth);
               copy();
             },
             [&] { run(full); })
         << " (the baseline: an eighth of the input, and a copy of the whole)";
}

}  // namespace kavro::test_support
