// Test-only: the output of a command of the build's tools (nm, readelf),
// run through the shell.
#pragma once

#include <cstdio>  // popen, pclose, fread
#include <optional>
#include <string>

namespace kavro::test_support {

// What `command` wrote to its standard output, or nothing when it could not
// be run or did not exit with 0.
inline std::optional<std::string> command_output(const std::string& command) {
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  std::string out;
  char chunk[4096];
  while (std::size_t n = std::fread(chunk, 1, sizeof chunk, pipe)) out.append(chunk, n);
  if (pclose(pipe) != 0) return std::nullopt;
  return out;
}

}  // namespace kavro::test_support
