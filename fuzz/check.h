// What a fuzz target uses to state a promise of the code it drives: a broken
// promise prints where and aborts, which libFuzzer records as a crash and
// the replay runner (replay_main.cc) as a failed run. Also the checks that
// several targets make.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#define FUZZ_CHECK(condition)                                                              \
  do {                                                                                     \
    if (!(condition)) {                                                                    \
      std::fprintf(stderr, "%s:%d: broken promise: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                        \
    }                                                                                      \
  } while (false)

namespace kavro::fuzz {

// Whether a byte offset of the text is at its end or not on a UTF-8
// continuation byte.
inline bool on_char_boundary(std::string_view text, std::size_t offset) {
  return offset >= text.size() || (static_cast<unsigned char>(text[offset]) & 0xC0) != 0x80;
}

}  // namespace kavro::fuzz
