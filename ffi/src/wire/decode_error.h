// DecodeError: why argument bytes did not decode. Either the bytes ran out
// (BufferTooSmall) or a byte held a value its place does not allow
// (InvalidValue, with the kind of value). Stored in one byte; only its
// display text leaves the library, inside a last-error message.
#pragma once

#include <cstdint>
#include <string>

namespace kavro::ffi {

// The kinds of invalid value, numbered as the host side numbers them. The
// decoders here produce only OptionTag and EnumTag; the rest complete the set.
enum class InvalidWireValue : std::uint8_t {
  Bool = 0,
  OptionTag = 1,
  ResultTag = 2,
  EnumTag = 3,
  InternedStringId = 4,
  InternedStringTag = 5,
  TemporalNanoseconds = 6,
  Url = 7,
  DateTimeUtc = 8,
  CustomConversion = 9,
  DuplicateMapKey = 10,
};

// The kind's name, e.g. "OptionTag".
const char* display(InvalidWireValue value);

class DecodeError {
 public:
  static constexpr DecodeError BufferTooSmall() { return DecodeError(kBufferTooSmall); }
  static constexpr DecodeError InvalidValue(InvalidWireValue value) {
    return DecodeError(static_cast<std::uint8_t>(value));
  }

  constexpr bool is_buffer_too_small() const { return code_ == kBufferTooSmall; }
  // Only meaningful when !is_buffer_too_small().
  constexpr InvalidWireValue invalid_value() const { return static_cast<InvalidWireValue>(code_); }

  // "BufferTooSmall" or "InvalidValue(<kind>)".
  std::string display() const;

  friend constexpr bool operator==(DecodeError, DecodeError) = default;

 private:
  static constexpr std::uint8_t kBufferTooSmall = 0xFF;
  constexpr explicit DecodeError(std::uint8_t code) : code_(code) {}

  std::uint8_t code_;
};

static_assert(sizeof(DecodeError) == 1);

}  // namespace kavro::ffi
