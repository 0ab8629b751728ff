/*
 * Serializes a completion, sending the kind as its enum number; this field order fixes the layout.
 */
#include "wire/completion.h"

namespace kavro::ffi {

void encode_to(Writer& w, const Completion& completion) {
  w.string(completion.label);
  w.i32(static_cast<std::int32_t>(completion.kind));
  w.u32(completion.start);
  w.u32(completion.end);
  w.string(completion.insert_text);
}

}  // namespace kavro::ffi
