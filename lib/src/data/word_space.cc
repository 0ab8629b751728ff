// Word spaces inside book names (word_space.h).
#include "data/word_space.h"

#include "util/line_break.h"
#include "util/unicode.h"

namespace kavro {

namespace {

// The start of the text counts as white space, as the end does in white_at, so a space at either
// edge of a name is never a word space.
bool white_before(std::string_view text, std::size_t pos) {
  return pos == 0 || unicode::is_white_space(unicode::decode_before(text, pos).cp);
}

bool white_at(std::string_view text, std::size_t pos) {
  return pos >= text.size() || unicode::is_white_space(unicode::decode(text, pos).cp);
}

}  // namespace

// For "1 john" at 1 this is true; for "a  b" at 1 it is false, because the next byte is a space.
bool is_word_space_in_name(std::string_view name, std::size_t pos) {
  return pos < name.size() && name[pos] == ' ' && !white_before(name, pos) &&
         !white_at(name, pos + 1);
}

std::size_t word_space_at(std::string_view text, std::size_t pos) {
  // The line break is tried first, so blanks next to a newline are taken with it instead of the
  // first blank being read alone as a space separator.
  if (const std::size_t wrapped = line_break_at(text, pos)) return wrapped;
  // A cheap check of the first byte, so only bytes that can begin a space are decoded.
  if (pos >= text.size() || !may_start_word_space(static_cast<unsigned char>(text[pos]))) {
    return 0;
  }
  const unicode::Decoded d = unicode::decode(text, pos);
  return unicode::is_space_separator(d.cp) ? d.len : 0;
}

std::string with_plain_word_spaces(std::string_view written) {
  std::string out;
  out.reserve(written.size());
  for (std::size_t pos = 0; pos < written.size();) {
    const std::size_t len = word_space_at(written, pos);
    if (len != 0 && !white_before(written, pos) && !white_at(written, pos + len)) {
      out.push_back(' ');
      pos += len;
      continue;
    }
    // Otherwise one whole decoded character is copied, so a multibyte character is never split.
    const std::size_t char_len = unicode::decode(written, pos).len;
    out.append(written.substr(pos, char_len));
    pos += char_len;
  }
  return out;
}

}  // namespace kavro
