// OSIS reading over any bytes with the default book table. A failure is a
// value; a passage that reads is written back as OSIS that reads to the same
// passage, and a single point that reads is that passage's only segment.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "../check.h"
#include "data/books.h"
#include "data/default_tables.h"
#include "segments/osis.h"
#include "segments/passage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const kavro::Books& books = kavro::default_books();

  const auto passage = kavro::parse_osis(books, text);
  const auto point = kavro::parse_osis_point(books, text);
  if (!passage) {
    FUZZ_CHECK(!passage.error().message().empty());
    FUZZ_CHECK(!point);
    return 0;
  }
  FUZZ_CHECK(!passage->segments.empty());
  if (point) {
    FUZZ_CHECK(passage->book == point->book && passage->segments.size() == 1);
    FUZZ_CHECK(passage->segments[0].chapter() == point->chapter);
  }
  const auto written = passage->to_osis(books);
  FUZZ_CHECK(written.has_value());
  const auto again = kavro::parse_osis(books, *written);
  FUZZ_CHECK(again.ok() && *again == *passage);
  return 0;
}
