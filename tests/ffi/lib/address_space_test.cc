// Searches with a heading pattern that PCRE2 runs take no memory for
// backtracking that their attempts do not need, so that many of them fit
// at once in a process whose address space is capped (ulimit -v, as
// containers and batch systems set it).
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "kavro.h"

namespace kavro::ffi {
namespace {

// Sanitizers reserve terabytes of address space for their shadow memory and
// cannot run under a cap.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

std::string wire_string(const std::string& text) {
  std::string out(4, '\0');
  for (int i = 0; i < 4; ++i) out[i] = static_cast<char>(text.size() >> (8 * i));
  return out + text;
}

// The 32-bit count at the start of an encoded list; none for the empty
// result of a failure.
std::uint32_t list_count(const FfiBuf& buf) {
  if (buf.len < 4) return UINT32_MAX;
  std::uint32_t n = 0;
  for (int i = 3; i >= 0; --i) n = n << 8 | buf.ptr[i];
  return n;
}

// The address space this process holds now, in bytes.
std::uint64_t address_space() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmSize:", 0) == 0) return std::stoull(line.substr(7)) << 10;  // in kB
  }
  return 0;
}

// Sixteen threads search a megabyte of accented prose with \b{book}\b at
// once (every search starts together), in a child process whose address
// space is capped at what it holds, the sixteen threads' stacks included,
// plus 512 MiB: every search finds every heading's bare reference. Searches
// that each reserved 64 MiB for backtracking would need a gibibyte at once,
// and half of them would fail with "out of memory". The child keeps one
// malloc arena: glibc would otherwise reserve 64 MiB of address space for
// each thread's own, which is the host's affair, not the library's.
TEST(AddressSpace, SixteenHeadingSearchesFitUnderACap) {
  if (kSanitized) GTEST_SKIP() << "sanitizers cannot run under an address-space cap";
  KavroOptionsHandle* options = boltffi_init_class_kavro_ffi_kavro_options_create();
  const std::string heading = wire_string("\\b{book}\\b");
  KavroOptionsHandle* headed = boltffi_method_class_kavro_ffi_kavro_options_context_heading(
      options, reinterpret_cast<const std::uint8_t*>(heading.data()), heading.size());
  KavroHandle* kavro = nullptr;
  boltffi_free_buf(boltffi_method_class_kavro_ffi_kavro_options_build(headed, &kavro));
  boltffi_release_class_kavro_ffi_kavro_options(headed);
  boltffi_release_class_kavro_ffi_kavro_options(options);
  ASSERT_NE(kavro, nullptr);

  // Lines of accented words, and every 40 lines a heading with a bare
  // reference under it.
  std::string prose;
  std::uint32_t headings = 0;
  const char* const words = "caf\xC3\xA9 \xC3\xA9lan na\xC3\xAFve d\xC3\xA9j\xC3\xA0 r\xC3\xB4le ";
  for (int line = 1; prose.size() < (1 << 20); ++line) {
    for (int i = 0; i < 3; ++i) prose += words;
    prose += '\n';
    if (line % 40 == 0) {
      prose += "# John\nsee 1:1\n";
      ++headings;
    }
  }
  const std::string text = wire_string(prose);
  const auto search = [&] {
    const FfiBuf buf = boltffi_method_class_kavro_ffi_kavro_search(
        kavro, reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), 0);
    const std::uint32_t found = list_count(buf);
    boltffi_free_buf(buf);
    return found;
  };
  ASSERT_EQ(search(), headings);

  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // The child's exit status: how many of its searches failed or missed a
    // reference (0 for none), or 100 where the cap could not be set.
    mallopt(M_ARENA_MAX, 1);
    constexpr int kThreads = 16;
    std::latch ready(kThreads + 1);
    std::latch go(1);
    std::vector<std::uint32_t> found(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        ready.count_down();
        go.wait();
        found[t] = search();
      });
    }
    ready.arrive_and_wait();
    const rlimit cap{address_space() + (std::uint64_t{512} << 20), RLIM_INFINITY};
    const bool capped = setrlimit(RLIMIT_AS, &cap) == 0;
    go.count_down();
    for (auto& thread : threads) thread.join();
    int failed = 0;
    for (const std::uint32_t n : found) failed += n == headings ? 0 : 1;
    _exit(capped ? failed : 100);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "searches that failed or missed a reference";
  boltffi_release_class_kavro_ffi_kavro(kavro);
}

}  // namespace
}  // namespace kavro::ffi
