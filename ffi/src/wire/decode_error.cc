/*
 * Turns decode errors into the text used in last-error messages. Each invalid-value kind maps to
 * its enumerator name, and DecodeError::display either wraps that name or reports a short buffer.
 */
#include "wire/decode_error.h"

namespace kavro::ffi {

const char* display(InvalidWireValue value) {
  switch (value) {
    case InvalidWireValue::Bool:
      return "Bool";
    case InvalidWireValue::OptionTag:
      return "OptionTag";
    case InvalidWireValue::ResultTag:
      return "ResultTag";
    case InvalidWireValue::EnumTag:
      return "EnumTag";
    case InvalidWireValue::InternedStringId:
      return "InternedStringId";
    case InvalidWireValue::InternedStringTag:
      return "InternedStringTag";
    case InvalidWireValue::TemporalNanoseconds:
      return "TemporalNanoseconds";
    case InvalidWireValue::Url:
      return "Url";
    case InvalidWireValue::DateTimeUtc:
      return "DateTimeUtc";
    case InvalidWireValue::CustomConversion:
      return "CustomConversion";
    case InvalidWireValue::DuplicateMapKey:
      return "DuplicateMapKey";
  }
  // Reached only for a value that matches no enumerator, because each named kind returns inside
  // the switch.
  return "?";
}

std::string DecodeError::display() const {
  // This check comes first because the 0xFF code of BufferTooSmall is not an invalid-value kind;
  // passing it to display would give "?".
  if (is_buffer_too_small()) return "BufferTooSmall";
  return std::string("InvalidValue(") + ffi::display(invalid_value()) + ")";
}

}  // namespace kavro::ffi
