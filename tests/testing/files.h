// Test-only file access: the shared data beside the checkout (the JSON
// conformance suite, the default verse counts) is read whole.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

namespace kavro::test_support {

// The bytes of the file, or nothing when it cannot be opened.
inline std::optional<std::string> read_file(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return std::nullopt;
  std::string text;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
  std::fclose(f);
  return text;
}

}  // namespace kavro::test_support
