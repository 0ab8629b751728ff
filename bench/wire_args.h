// Arguments as a host encodes them for the C interface.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace kavro::bench {

// A wire string: a 32-bit little-endian length, then the bytes.
inline std::vector<std::uint8_t> wire_string(std::string_view text) {
  std::vector<std::uint8_t> out;
  out.reserve(4 + text.size());
  const auto n = static_cast<std::uint32_t>(text.size());
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
  out.insert(out.end(), text.begin(), text.end());
  return out;
}

}  // namespace kavro::bench
