// Argument bytes from a host, read as a wire string and as a wire passage.
// A failure is a value with a last-error message naming the parameter; a
// passage that decodes encodes back to exactly the bytes it was read from,
// and those bytes decode to the same passage again.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "../check.h"
#include "args.h"
#include "kavro.h"
#include "status.h"
#include "util/unicode.h"
#include "wire/passage.h"
#include "wire/writer.h"

namespace {

using kavro::ffi::Writer;

// Takes the last error and checks that it names the parameter.
void check_last_error(std::string_view name) {
  const FfiString message = kavro::ffi::take_last_error();
  const std::string_view text(reinterpret_cast<const char*>(message.ptr), message.len);
  FUZZ_CHECK(text.starts_with(name));
  boltffi_free_string(message);
}

std::vector<std::uint8_t> encode(const kavro::ffi::Passage& passage) {
  Writer counter;
  encode_to(counter, passage);
  std::vector<std::uint8_t> out(counter.size());
  Writer writer(out);
  encode_to(writer, passage);
  FUZZ_CHECK(writer.size() == out.size() && !writer.too_large());
  return out;
}

void check_string(std::span<const std::uint8_t> bytes) {
  const auto text = kavro::ffi::string_arg("text", bytes.data(), bytes.size());
  if (!text) {
    check_last_error("text: ");
    return;
  }
  FUZZ_CHECK(kavro::unicode::is_valid_utf8(*text));
  FUZZ_CHECK(4 + text->size() <= bytes.size());
}

void check_passage(std::span<const std::uint8_t> bytes) {
  const auto decoded = kavro::ffi::decode_passage(bytes);
  const auto passage = kavro::ffi::passage_arg("passage", bytes.data(), bytes.size());
  if (!decoded) {
    FUZZ_CHECK(!passage);
    check_last_error("passage: ");
    return;
  }
  FUZZ_CHECK(decoded->consumed <= bytes.size());
  const std::vector<std::uint8_t> again = encode(decoded->passage);
  FUZZ_CHECK(again.size() == decoded->consumed);
  FUZZ_CHECK(std::equal(again.begin(), again.end(), bytes.begin()));
  const auto redecoded = kavro::ffi::decode_passage(again);
  FUZZ_CHECK(redecoded && redecoded->passage == decoded->passage &&
             redecoded->consumed == again.size());

  if (!passage) {
    check_last_error("passage: ");
    return;
  }
  FUZZ_CHECK(*passage == decoded->passage);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;
  const std::span<const std::uint8_t> bytes(data, size);
  check_string(bytes);
  check_passage(bytes);
  kavro::ffi::clear_last_error();
  return 0;
}
