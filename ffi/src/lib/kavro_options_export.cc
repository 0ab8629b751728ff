// The exported C functions of the KavroOptions class: each setter checks its
// receiver and argument and returns a new handle holding the changed copy;
// build follows the fallible protocol and delivers a new Kavro handle.
#include <kavro.h>

#include "args.h"
#include "lib/copy_method.h"
#include "lib/handle.h"
#include "lib/kavro.h"
#include "lib/kavro_format.h"
#include "lib/kavro_options.h"
#include "lib/protocol.h"
#include "status.h"

using kavro::ffi::copy_method;
using kavro::ffi::guarded;
using kavro::ffi::make_handle;
using kavro::ffi::with_text;
using Kavro = kavro::ffi::Kavro;
using KavroFormat = kavro::ffi::KavroFormat;
using KavroOptions = kavro::ffi::KavroOptions;

extern "C" {

// Runs inside guarded with null as the failure result. A throw from create or make_handle
// therefore reaches the host as a null handle, and an allocation failure also leaves "out of
// memory" as this thread's last error.
KavroOptionsHandle* boltffi_init_class_kavro_ffi_kavro_options_create(void) noexcept {
  return guarded<KavroOptionsHandle*>(
      nullptr, [] { return make_handle<KavroOptionsHandle>(KavroOptions::create()); });
}

KavroOptionsHandle* boltffi_method_class_kavro_ffi_kavro_options_data(
    const KavroOptionsHandle* self, const uint8_t* json, size_t json_len) noexcept {
  // The three data exports differ only in the KavroOptions member they hand to with_text. "json"
  // is passed as the argument's name, alongside the host's bytes and their length.
  return with_text(self, "json", json, json_len, &KavroOptions::data);
}

KavroOptionsHandle* boltffi_method_class_kavro_ffi_kavro_options_merge_data(
    const KavroOptionsHandle* self, const uint8_t* json, size_t json_len) noexcept {
  return with_text(self, "json", json, json_len, &KavroOptions::merge_data);
}

KavroOptionsHandle* boltffi_method_class_kavro_ffi_kavro_options_remove_data(
    const KavroOptionsHandle* self, const uint8_t* json, size_t json_len) noexcept {
  return with_text(self, "json", json, json_len, &KavroOptions::remove_data);
}

KavroOptionsHandle* boltffi_method_class_kavro_ffi_kavro_options_context_book(
    const KavroOptionsHandle* self, const uint8_t* book, size_t book_len) noexcept {
  return with_text(self, "book", book, book_len, &KavroOptions::context_book);
}

KavroOptionsHandle* boltffi_method_class_kavro_ffi_kavro_options_context_heading(
    const KavroOptionsHandle* self, const uint8_t* pattern, size_t pattern_len) noexcept {
  return with_text(self, "pattern", pattern, pattern_len, &KavroOptions::context_heading);
}

KavroOptionsHandle* boltffi_method_class_kavro_ffi_kavro_options_format(
    const KavroOptionsHandle* self, const KavroFormatHandle* format) noexcept {
  // The argument is a handle, not text, so with_text does not fit. When handle_arg gives null, the
  // export returns null and makes no new handle. Otherwise the new handle holds the copy that
  // format returns, and the receiver's value is reached only through a const reference.
  return copy_method<KavroOptions>(self, [&](const KavroOptions& o) -> KavroOptionsHandle* {
    const KavroFormat* f = kavro::ffi::handle_arg<KavroFormat>(format, "format");
    if (f == nullptr) return nullptr;
    return make_handle<KavroOptionsHandle>(o.format(*f));
  });
}

FfiBuf boltffi_method_class_kavro_ffi_kavro_options_build(const KavroOptionsHandle* self,
                                                          KavroHandle** out) noexcept {
  using kavro::ffi::empty_buf;
  // A null receiver gives the empty buffer, the same result as success, and leaves *out unwritten.
  return kavro::ffi::method<KavroOptions>(self, empty_buf(), [&](const KavroOptions& o) {
    // answer turns a failed build into the encoded error record and leaves *out alone. On success,
    // as_handle makes a Kavro handle only when out is non-null.
    return kavro::ffi::answer(o.build(), out, kavro::ffi::as_handle<KavroHandle, Kavro>(out));
  });
}

// Each handle from create or a setter is a separate handle and comes here on its own.
void boltffi_release_class_kavro_ffi_kavro_options(KavroOptionsHandle* handle) noexcept {
  kavro::ffi::release<KavroOptions>(handle);
}

}  // extern "C"
