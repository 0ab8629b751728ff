// Free-text search over any bytes with the default data: without a context,
// with a fixed book (any id, known or not) and with a caller's heading
// pattern. The first byte picks the mode; for headings the pattern is the
// text up to the first line feed, and the rest is searched. A pattern that
// does not compile is a value, on either engine. Hits are in order, never
// overlap, lie on character boundaries of the text and carry the line of
// their start.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "../check.h"
#include "matcher/bible_matcher.h"
#include "matcher/context.h"
#include "matcher/matches.h"
#include "util/regex.h"
#include "util/unicode.h"

namespace {

void check_hits(const kavro::BibleMatcher& matcher, std::string_view text) {
  const std::vector<kavro::BibleMatch> hits = matcher.search(text);
  if (!kavro::unicode::is_valid_utf8(text)) {
    FUZZ_CHECK(hits.empty());
    return;
  }
  std::size_t last_end = 0;
  for (const kavro::BibleMatch& hit : hits) {
    FUZZ_CHECK(last_end <= hit.start && hit.start < hit.end && hit.end <= text.size());
    FUZZ_CHECK(kavro::fuzz::on_char_boundary(text, hit.start) &&
               kavro::fuzz::on_char_boundary(text, hit.end));
    const auto lines = std::count(text.begin(), text.begin() + hit.start, '\n');
    FUZZ_CHECK(hit.line == static_cast<std::size_t>(lines) + 1);
    FUZZ_CHECK(matcher.data().books.get_name(hit.passage.book) != nullptr);
    last_end = hit.end;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2 || size > 16384) return 0;
  static const kavro::BibleMatcher kPlain = kavro::BibleMatcher::defaults();
  std::string_view text(reinterpret_cast<const char*>(data) + 2, size - 2);

  switch (data[0] % 3) {
    case 0:
      check_hits(kPlain, text);
      break;
    case 1:
      check_hits(kPlain.with_context(kavro::BookContext::book(data[1])), text);
      break;
    case 2: {
      const std::size_t line_end = std::min(text.find('\n'), text.size());
      const std::string_view heading = text.substr(0, line_end);
      if (heading.size() > 256) return 0;  // long patterns only slow the search down
      text.remove_prefix(std::min(line_end + 1, text.size()));
      // The rewriting for RE2 takes any pattern, not only those PCRE2
      // accepts (which are all that headings hands it): a value, no crash.
      kavro::RegexOptions linear;
      linear.linear = true;
      (void)kavro::Regex::compile(heading, linear);
      const auto context =
          kavro::BookContext::headings(kPlain.data().books.regexes.alternation, heading);
      if (!context) return 0;
      check_hits(kPlain.with_context(*context), text);
      break;
    }
  }
  return 0;
}
