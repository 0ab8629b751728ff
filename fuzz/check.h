// What a fuzz target uses to state a promise of the code it drives: a broken
// promise prints where and aborts, which libFuzzer records as a crash and
// the replay runner (replay_main.cc) as a failed run.
#pragma once

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                              \
  do {                                                                                     \
    if (!(condition)) {                                                                    \
      std::fprintf(stderr, "%s:%d: broken promise: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                        \
    }                                                                                      \
  } while (false)
