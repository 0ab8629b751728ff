// Completion over any bytes with the default data. The first two bytes give
// the cursor (little-endian, modulo the text's length plus two, so that it
// is mostly inside the text), the third the limit (0: none) and the book
// style; the rest is the text. Every proposal replaces a range that ends at
// the cursor, with UTF-8 text, and the limit holds. A cursor past the text
// or inside a character gives nothing.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "../check.h"
#include "matcher/bible_matcher.h"
#include "segments/autocomplete/completion.h"
#include "util/unicode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3 || size > 4096) return 0;
  static const kavro::BibleMatcher kMatcher = kavro::BibleMatcher::defaults();
  const std::string_view text(reinterpret_cast<const char*>(data) + 3, size - 3);
  // Mostly inside the text; one value past its end.
  const std::size_t cursor = (data[0] | (std::size_t{data[1]} << 8)) % (text.size() + 2);
  kavro::CompleteOptions options;
  if (const std::size_t limit = data[2] & 0x3F; limit != 0) options.limit = limit - 1;
  options.format.book = static_cast<kavro::BookStyle>((data[2] >> 6) % 3);

  const std::vector<kavro::Completion> completions = kMatcher.complete(text, cursor, options);
  const bool inside_character = cursor < text.size() && kavro::unicode::is_valid_utf8(text) &&
                                (static_cast<unsigned char>(text[cursor]) & 0xC0) == 0x80;
  if (cursor > text.size() || inside_character) FUZZ_CHECK(completions.empty());
  if (options.limit) FUZZ_CHECK(completions.size() <= *options.limit);
  bool segments_begun = false;
  for (const kavro::Completion& c : completions) {
    FUZZ_CHECK(c.end == cursor && c.start <= c.end);
    // Book proposals come before every segment proposal.
    if (c.kind != kavro::CompletionKind::Book) segments_begun = true;
    FUZZ_CHECK(c.kind != kavro::CompletionKind::Book || !segments_begun);
    FUZZ_CHECK(!c.label.empty());
    FUZZ_CHECK(kavro::unicode::is_valid_utf8(c.insert_text));
    FUZZ_CHECK(kavro::unicode::is_valid_utf8(c.label));
  }
  return 0;
}
