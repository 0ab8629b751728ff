// LineIndex: the line of a byte offset in the caller's text. Only a line feed
// ends a line: CR LF is one line end and a lone CR is none, so a text ending
// in a line feed has an empty last line starting at its length.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace kavro {

class LineIndex {
 public:
  explicit LineIndex(std::string_view text);

  // The line holding byte `offset`, counted from 1 (binary search).
  std::size_t position(std::size_t offset) const;

  // 0, then one past every line feed, ascending.
  const std::vector<std::size_t>& line_starts() const { return line_starts_; }

 private:
  std::vector<std::size_t> line_starts_;
};

}  // namespace kavro
