// Long texts made of one piece repeated: the inputs of the tests that judge
// the time and memory of a call on big texts.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kavro::test_support {

// `head` followed by `unit` repeated until the text is `size` bytes or just
// under.
inline std::string run_of(std::string_view head, std::string_view unit, std::size_t size) {
  std::string text(head);
  text.reserve(size);
  while (text.size() + unit.size() <= size) text += unit;
  return text;
}

}  // namespace kavro::test_support
