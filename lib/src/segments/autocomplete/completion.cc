// The completion entry point: checks the cursor, gathers book and segment
// completions, keeps the book separator from being typed twice, drops
// proposals that would change nothing and applies the limit.
#include "segments/autocomplete/completion.h"

#include <algorithm>
#include <limits>

#include "segments/autocomplete/books.h"
#include "segments/autocomplete/segments.h"
#include "util/unicode.h"

namespace kavro {
namespace {

std::string_view trim_end_white_space(std::string_view text) {
  while (!text.empty()) {
    const unicode::Decoded d = unicode::decode_before(text, text.size());
    if (!unicode::is_white_space(d.cp)) break;
    text.remove_suffix(d.len);
  }
  return text;
}

bool is_all_white_space(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const unicode::Decoded d = unicode::decode(text, pos);
    if (!unicode::is_white_space(d.cp)) return false;
    pos += d.len;
  }
  return true;
}

// Whether the text at the cursor already separates the book from what
// follows, so that book completions should not insert the separator again.
bool separator_follows(std::string_view after, const std::string& separator) {
  if (separator.empty()) return false;
  if (after.starts_with(separator)) return true;
  return is_all_white_space(separator) && !after.empty() &&
         (after.front() == ' ' || after.front() == '\t');
}

}  // namespace

std::vector<Completion> complete(const BibleData& data, std::string_view text, std::size_t cursor,
                                 const CompleteOptions& options) {
  if (cursor > text.size() || !unicode::is_char_boundary(text, cursor)) return {};
  const std::string_view before = text.substr(0, cursor);
  const FormatOptions& format = options.format;

  std::vector<Completion> out = book_completions(data, before, format);
  if (separator_follows(text.substr(cursor), format.book_separator)) {
    for (Completion& c : out) {
      if (c.insert_text.ends_with(format.book_separator)) {
        c.insert_text.resize(c.insert_text.size() - format.book_separator.size());
      }
    }
  }
  // Proposals that would change nothing go; the limit then keeps the first.
  const auto changes_nothing = [&](const Completion& c) {
    return trim_end_white_space(c.insert_text) ==
           trim_end_white_space(text.substr(c.start, c.end - c.start));
  };
  std::erase_if(out, changes_nothing);
  const std::size_t limit = options.limit.value_or(std::numeric_limits<std::size_t>::max());
  if (out.size() < limit) {
    std::vector<Completion> segments =
        segment_completions(data, before, format, limit - out.size(),
                            [&](const Completion& c) { return !changes_nothing(c); });
    std::erase_if(segments, changes_nothing);
    out.insert(out.end(), std::make_move_iterator(segments.begin()),
               std::make_move_iterator(segments.end()));
  }
  if (options.limit && *options.limit < out.size()) out.resize(*options.limit);
  return out;
}

}  // namespace kavro
