/*
 * Serializes an error record: the Kind number first, then the message.
 */
#include "wire/error_record.h"

namespace kavro::ffi {

void encode_to(Writer& w, const KavroError& error) {
  w.i32(static_cast<std::int32_t>(error.kind));
  w.string(error.message);
}

}  // namespace kavro::ffi
