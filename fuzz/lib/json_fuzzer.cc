// The JSON reader over any bytes: a whole value either reads or fails with a
// message and a position; a value that reads is written back as text that
// reads to the same value, and that text is a fixed point of writing. The
// pull reader's skip (which never recurses) agrees with the full read on
// whether the text is well-formed, except for depth and number range, which
// only a full read checks.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "../check.h"
#include "util/json/json_error.h"
#include "util/json/reader.h"
#include "util/json/value.h"

namespace {

namespace json = kavro::json;

bool skips_whole(std::string_view text) {
  json::Reader reader(text);
  return reader.skip_value() && reader.finish();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const auto value = json::parse_value(text);
  const bool skipped = skips_whole(text);
  if (!value) {
    const json::JsonError& error = value.error();
    FUZZ_CHECK(!error.message().empty());
    FUZZ_CHECK(error.line() >= 1);
    // Only depth and number range are checked by a full read alone.
    FUZZ_CHECK(!skipped || error.message() == "recursion limit exceeded" ||
               error.message() == "number out of range");
    return 0;
  }
  FUZZ_CHECK(skipped);
  const std::string written = json::to_json_text(*value);
  const auto again = json::parse_value(written);
  FUZZ_CHECK(again.ok());
  FUZZ_CHECK(*again == *value);
  FUZZ_CHECK(json::to_json_text(*again) == written);
  return 0;
}
