// A line break where text was wrapped: LF or CR LF, with any spaces and tabs
// beside it ([ \t]*\r?\n[ \t]*). Hyphenated words broken at a line end and
// book names wrapped onto two lines are both read across one.
#pragma once

#include <cstddef>
#include <string_view>

namespace kavro {

// The length of the line break that starts at `pos` of `text`, with its
// blanks on both sides, or 0 when no line feed follows the blanks there.
inline std::size_t line_break_at(std::string_view text, std::size_t pos) {
  const auto blank = [&](std::size_t i) { return text[i] == ' ' || text[i] == '\t'; };
  const std::size_t n = text.size();
  std::size_t i = pos;
  while (i < n && blank(i)) ++i;
  if (i < n && text[i] == '\r') ++i;
  if (i >= n || text[i] != '\n') return 0;
  ++i;
  while (i < n && blank(i)) ++i;
  return i - pos;
}

}  // namespace kavro
