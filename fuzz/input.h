// Input: the fuzz bytes read as a small program of numbers and byte chunks,
// for targets that drive several calls from one input. Reading past the end
// gives zeros and empty chunks, so every input is some program.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

namespace kavro::fuzz {

class Input {
 public:
  explicit Input(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool empty() const { return bytes_.empty(); }

  std::uint8_t u8() {
    if (bytes_.empty()) return 0;
    const std::uint8_t b = bytes_.front();
    bytes_ = bytes_.subspan(1);
    return b;
  }
  std::uint16_t u16() { return static_cast<std::uint16_t>(u8() | (u8() << 8)); }

  // A chunk of at most 255 bytes, its length given by the byte before it.
  std::span<const std::uint8_t> chunk() {
    const std::size_t n = std::min<std::size_t>(u8(), bytes_.size());
    const auto out = bytes_.first(n);
    bytes_ = bytes_.subspan(n);
    return out;
  }
  // Everything left.
  std::span<const std::uint8_t> rest() {
    const auto out = bytes_;
    bytes_ = {};
    return out;
  }

 private:
  std::span<const std::uint8_t> bytes_;
};

}  // namespace kavro::fuzz
