// LineIndex: the line of a byte offset in the caller's text. Only a line feed
// ends a line: CR LF is one line end and a lone CR is none, so a text ending
// in a line feed has an empty last line starting at its length.
//
// The search asks for the lines of its hits in ascending order, so the index
// counts line feeds forward from the offset it was last asked about instead
// of building a table of every line start: a text with few hits is barely
// read, and nothing is allocated. Asking out of order is allowed and costs
// the distance moved.
#pragma once

#include <cstddef>
#include <string_view>

namespace kavro {

class LineIndex {
 public:
  explicit LineIndex(std::string_view text) : text_(text) {}

  // The line holding byte `offset` (at most the text's length), counted
  // from 1.
  std::size_t position(std::size_t offset);

 private:
  std::string_view text_;
  std::size_t offset_ = 0;  // the offset last asked about
  std::size_t line_ = 1;    // its line
};

}  // namespace kavro
