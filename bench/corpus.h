// Generated prose for the benchmarks: sermon-note English with a few
// hyphenated line ends and, when asked, about one reference per 500 bytes.
// The same size and kind always gives the same text.
#pragma once

#include <cstddef>
#include <string>

namespace kavro::bench {

enum class References : bool { None, Every500Bytes };

// A text of at least `bytes` bytes; built once per (size, kind) and kept.
const std::string& prose(std::size_t bytes, References refs);

inline constexpr std::size_t kMegabyte = std::size_t{1} << 20;

}  // namespace kavro::bench
