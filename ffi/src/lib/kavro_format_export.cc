// The exported C functions of the KavroFormat class: each setter checks its
// receiver and argument and returns a new handle holding the changed copy;
// with_json follows the fallible protocol.
#include <kavro.h>

#include "args.h"
#include "lib/copy_method.h"
#include "lib/handle.h"
#include "lib/kavro_format.h"
#include "lib/protocol.h"
#include "status.h"

using kavro::ffi::copy_method;
using kavro::ffi::guarded;
using kavro::ffi::make_handle;
using kavro::ffi::with_text;
using KavroFormat = kavro::ffi::KavroFormat;

namespace {

// A setter taking a flag.
template <class Set>
KavroFormatHandle* with_flag(const KavroFormatHandle* self, const bool& enabled, Set set) noexcept {
  // copy_method runs the body on the receiver's KavroFormat. The setter named by the member
  // pointer returns a changed copy, which make_handle wraps in a new handle, so self is left as it
  // was and the host then holds two handles.
  return copy_method<KavroFormat>(self, [&](const KavroFormat& f) {
    return make_handle<KavroFormatHandle>((f.*set)(kavro::ffi::flag_arg(enabled)));
  });
}

}  // namespace

extern "C" {

// Wraps the default options in a new handle, with nullptr as the failure value given to guarded.
KavroFormatHandle* boltffi_init_class_kavro_ffi_kavro_format_create(void) noexcept {
  return guarded<KavroFormatHandle*>(
      nullptr, [] { return make_handle<KavroFormatHandle>(KavroFormat::create()); });
}

KavroFormatHandle* boltffi_method_class_kavro_ffi_kavro_format_book(const KavroFormatHandle* self,
                                                                    uint32_t style) noexcept {
  // The lambda names its return type because its two returns, nullptr and a made handle, would
  // otherwise deduce different types. A style that enum_arg rejects gives nullptr, and no copy is
  // made.
  return copy_method<KavroFormat>(self, [&](const KavroFormat& f) -> KavroFormatHandle* {
    if (!kavro::ffi::enum_arg(style, 3, "BookStyle")) return nullptr;
    return make_handle<KavroFormatHandle>(f.book(static_cast<kavro::BookStyle>(style)));
  });
}

KavroFormatHandle* boltffi_method_class_kavro_ffi_kavro_format_book_separator(
    const KavroFormatHandle* self, const uint8_t* separator, size_t separator_len) noexcept {
  // with_text checks the separator under the name "separator" and calls the given setter on the
  // receiver. The four exports below differ only in the member function they pass.
  return with_text(self, "separator", separator, separator_len, &KavroFormat::book_separator);
}

KavroFormatHandle* boltffi_method_class_kavro_ffi_kavro_format_chapter_verse(
    const KavroFormatHandle* self, const uint8_t* separator, size_t separator_len) noexcept {
  return with_text(self, "separator", separator, separator_len, &KavroFormat::chapter_verse);
}

KavroFormatHandle* boltffi_method_class_kavro_ffi_kavro_format_range(
    const KavroFormatHandle* self, const uint8_t* separator, size_t separator_len) noexcept {
  return with_text(self, "separator", separator, separator_len, &KavroFormat::range);
}

KavroFormatHandle* boltffi_method_class_kavro_ffi_kavro_format_verse_separator(
    const KavroFormatHandle* self, const uint8_t* separator, size_t separator_len) noexcept {
  return with_text(self, "separator", separator, separator_len, &KavroFormat::verse_separator);
}

KavroFormatHandle* boltffi_method_class_kavro_ffi_kavro_format_chapter_separator(
    const KavroFormatHandle* self, const uint8_t* separator, size_t separator_len) noexcept {
  return with_text(self, "separator", separator, separator_len, &KavroFormat::chapter_separator);
}

KavroFormatHandle* boltffi_method_class_kavro_ffi_kavro_format_omit_first_verse_of_chapter_range(
    const KavroFormatHandle* self, bool enabled) noexcept {
  // The three flag setters share with_flag and differ only in the member pointer they pass.
  return with_flag(self, enabled, &KavroFormat::omit_first_verse_of_chapter_range);
}

KavroFormatHandle* boltffi_method_class_kavro_ffi_kavro_format_join_adjacent(
    const KavroFormatHandle* self, bool enabled) noexcept {
  return with_flag(self, enabled, &KavroFormat::join_adjacent);
}

KavroFormatHandle* boltffi_method_class_kavro_ffi_kavro_format_chapter_in_single_chapter_books(
    const KavroFormatHandle* self, bool enabled) noexcept {
  return with_flag(self, enabled, &KavroFormat::chapter_in_single_chapter_books);
}

FfiBuf boltffi_method_class_kavro_ffi_kavro_format_with_json(const KavroFormatHandle* self,
                                                             const uint8_t* json, size_t json_len,
                                                             KavroFormatHandle** out) noexcept {
  using kavro::ffi::empty_buf;
  // Unlike the setters, with_json can fail on its input, so it answers through a buffer and puts
  // the new handle in out instead of returning it. The json text is checked as a string before
  // with_json runs.
  return kavro::ffi::method<KavroFormat>(self, empty_buf(), [&](const KavroFormat& f) {
    auto text = kavro::ffi::string_arg("json", json, json_len);
    if (!text) return empty_buf();
    return kavro::ffi::answer(f.with_json(*text), out,
                              kavro::ffi::as_handle<KavroFormatHandle, KavroFormat>(out));
  });
}

void boltffi_release_class_kavro_ffi_kavro_format(KavroFormatHandle* handle) noexcept {
  kavro::ffi::release<KavroFormat>(handle);
}

}  // extern "C"
