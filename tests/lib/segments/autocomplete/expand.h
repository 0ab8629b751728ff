// Test-only shorthand for long runs of expected lines: every "{a..b}" in a
// line is replaced by each number from a to b in turn, all occurrences of the
// line together ("John {1..3}|x{1..3}" gives three lines).
#pragma once

#include <string>
#include <string_view>

namespace kavro::testing {

inline std::string expand(std::string_view lines) {
  std::string out;
  while (!lines.empty()) {
    const std::size_t nl = lines.find('\n');
    const std::string_view line = lines.substr(0, nl);
    lines = nl == std::string_view::npos ? std::string_view() : lines.substr(nl + 1);
    const std::size_t open = line.find('{');
    if (open == std::string_view::npos) {
      out.append(line).append("\n");
      continue;
    }
    const std::size_t close = line.find('}', open);
    const std::string token(line.substr(open, close - open + 1));
    const std::size_t dots = token.find("..");
    const int from = std::stoi(token.substr(1, dots - 1));
    const int to = std::stoi(token.substr(dots + 2));
    for (int n = from; n <= to; ++n) {
      std::string copy(line);
      for (std::size_t at; (at = copy.find(token)) != std::string::npos;) {
        copy.replace(at, token.size(), std::to_string(n));
      }
      out.append(copy).append("\n");
    }
  }
  return out;
}

}  // namespace kavro::testing
