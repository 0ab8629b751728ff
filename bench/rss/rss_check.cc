// Resident memory over many calls through the C interface: parses and
// searches alternate (ten million calls in all unless a count is given),
// every result freed. The resident set is printed after a warm-up and every
// million calls; growth beyond a few pages of allocator slack after the
// warm-up means something is kept per call, and the program fails.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "kavro.h"
#include "wire_args.h"

namespace {

constexpr long kAllowedGrowthKb = 4096;

long resident_kb() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (f == nullptr) return -1;
  long size = 0, resident = 0;
  const int read = std::fscanf(f, "%ld %ld", &size, &resident);
  std::fclose(f);
  return read == 2 ? resident * 4 : -1;  // 4 KiB pages
}

}  // namespace

int main(int argc, char** argv) {
  using kavro::bench::wire_string;
  const long calls = argc > 1 ? std::atol(argv[1]) : 10'000'000;
  const long warm_up = calls / 100;
  KavroHandle* kavro = boltffi_init_class_kavro_ffi_kavro_new();
  const std::vector<std::uint8_t> references[] = {
      wire_string("John 3:16-18; 4:1"), wire_string("Gen.1.1-Gen.1.3"), wire_string("nothing")};
  const std::vector<std::uint8_t> text = wire_string(
      "Sermon notes: see John 3:16 and Gen-\nesis 1:1, then Is 40:3; Rom. 8:28 (not Is it) and "
      "\xC3\xA9glise 1 Cor 13:4-7.");

  long baseline = 0;
  for (long i = 0; i < calls; ++i) {
    FfiBuf out;
    if (i % 2 == 0) {
      const auto& r = references[(i / 2) % 3];
      out = boltffi_method_class_kavro_ffi_kavro_parse(kavro, r.data(), r.size(), 0);
    } else {
      out = boltffi_method_class_kavro_ffi_kavro_search(kavro, text.data(), text.size(), 1);
    }
    if (out.len == 0 && i % 2 == 1) {
      std::fprintf(stderr, "search found nothing\n");
      return 2;
    }
    boltffi_free_buf(out);
    if (i + 1 == warm_up) {
      baseline = resident_kb();
      std::printf("after %ld calls: %ld KiB resident\n", i + 1, baseline);
    } else if ((i + 1) % 1'000'000 == 0 || i + 1 == calls) {
      std::printf("after %ld calls: %ld KiB resident\n", i + 1, resident_kb());
    }
  }
  boltffi_release_class_kavro_ffi_kavro(kavro);
  const long growth = resident_kb() - baseline;
  std::printf("growth after warm-up: %ld KiB\n", growth);
  return growth > kAllowedGrowthKb ? 1 : 0;
}
