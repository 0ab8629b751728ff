// Time in tests, measured so that a loaded machine cannot fail a test: the
// CPU time of the calling thread (the library does its work on the caller's
// thread, and CPU time, unlike wall-clock time, does not grow when other
// tests load the machine), and linear growth judged by a ratio against a run
// on a quarter of the input rather than by a fixed bound.
#pragma once

#include <gtest/gtest.h>
#include <time.h>  // clock_gettime, CLOCK_THREAD_CPUTIME_ID

#include <cstddef>

namespace kavro::test_support {

// CPU time of the calling thread, in seconds.
inline double thread_seconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

inline double seconds_since(double start) { return thread_seconds() - start; }

// The thread CPU seconds that `work()` takes.
template <class Work>
double cpu_seconds(Work&& work) {
  const double start = thread_seconds();
  work();
  return seconds_since(start);
}

// Whether some work takes linear time in the size of its input: `timed(n)`
// does it for an input of size n and returns the thread CPU seconds of the
// part to judge. Judged against a quarter of the input: linear work takes
// about four times as long, quadratic work sixteen. The limit is seven
// times the small run, plus `slack` seconds for the fixed costs and clock
// noise that dominate short runs.
template <class Timed>
::testing::AssertionResult takes_linear_time(std::size_t size, Timed&& timed, double slack = 0.5) {
  const double small = timed(size / 4);
  const double full = timed(size);
  if (full < 7.0 * small + slack) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << full << " s of thread CPU time, against " << small << " s for a quarter of the input";
}

}  // namespace kavro::test_support
