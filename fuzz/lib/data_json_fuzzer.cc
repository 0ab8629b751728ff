// The readers of caller data over any bytes: the whole data (then built into
// a BibleData), bare books, genres and verse counts, data patches and the
// formatting options. The first byte picks the reader, the rest is the text.
// Every failure is a value with a message; options that read are written
// back and read to the same options.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "../check.h"
#include "data/bible_data.h"
#include "data/data_json.h"
#include "data/patch_json.h"
#include "segments/format_options_json.h"
#include "util/json/json_error.h"
#include "util/json/value.h"

namespace {

template <class R>
void check_read(const R& result) {
  if (!result) FUZZ_CHECK(!result.error().message().empty());
}

void check_bible_data(std::string_view text) {
  auto input = kavro::bible_data_input_from_json(text);
  check_read(input);
  if (!input) return;
  const auto data = kavro::BibleData::create(std::move(*input));
  if (!data) {
    FUZZ_CHECK(!data.error().message().empty());
    return;
  }
  // The caller's names in the caller's text: any reference found must be
  // one of the built table's books.
  if (const auto passage = data->parse(text)) {
    FUZZ_CHECK(data->books.get_name(passage->book) != nullptr);
  }
}

void check_format_options(std::string_view text) {
  const auto value = kavro::json::parse_value(text);
  if (!value) return;
  const auto options = kavro::deserialize_format_options(*value);
  check_read(options);
  if (!options) return;
  const auto again = kavro::deserialize_format_options(kavro::serialize(*options));
  FUZZ_CHECK(again.ok() && *again == *options);
  const auto style = kavro::deserialize_book_style(*value);
  if (style) FUZZ_CHECK(*kavro::deserialize_book_style(kavro::serialize(*style)) == *style);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > 4096) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 6) {
    case 0:
      check_bible_data(text);
      break;
    case 1:
      check_read(kavro::books_input_from_json(text));
      break;
    case 2:
      check_read(kavro::genres_input_from_json(text));
      break;
    case 3:
      check_read(kavro::book_chapter_verses_input_from_json(text));
      break;
    case 4:
      check_read(kavro::data_patch_from_json(text));
      break;
    case 5:
      check_format_options(text);
      break;
  }
  return 0;
}
