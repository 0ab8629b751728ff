// The exported C functions of the Kavro class. Each checks its arguments in
// parameter order (receiver first), calls one Kavro operation and hands the
// result back; argument checks and encoding live in args.h and wire/, so a
// body is a few lines.
#include <kavro.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "args.h"
#include "lib/handle.h"
#include "lib/kavro.h"
#include "lib/protocol.h"
#include "status.h"
#include "wire/book_info.h"
#include "wire/completion.h"
#include "wire/genre_info.h"
#include "wire/match.h"
#include "wire/verse_range.h"
#include "wire/writer.h"

using kavro::ffi::answer;
using kavro::ffi::as_buffer;
using kavro::ffi::as_handle;
using kavro::ffi::empty_buf;
using kavro::ffi::encode;
using kavro::ffi::enum_arg;
using kavro::ffi::guarded;
using kavro::ffi::handle_arg;
using kavro::ffi::passage_arg;
using kavro::ffi::set_last_error;
using kavro::ffi::string_arg;
using kavro::ffi::text_arg;
using Kavro = kavro::ffi::Kavro;
using KavroFormat = kavro::ffi::KavroFormat;
using KavroQuery = kavro::ffi::KavroQuery;
using OffsetUnit = kavro::ffi::OffsetUnit;
using Passage = kavro::ffi::Passage;
using BookStyle = kavro::BookStyle;

namespace {

// Both checks hand enum_arg the bound 3 and the enum's type name. A false result makes every
// caller below return an empty buffer before any Kavro method runs, and the cast to OffsetUnit or
// BookStyle happens only after the check has returned true.
bool unit_arg(std::uint32_t unit) { return enum_arg(unit, 3, "OffsetUnit"); }
bool style_arg(std::uint32_t style) { return enum_arg(style, 3, "BookStyle"); }

// Fixes the receiver type of kavro::ffi::method to Kavro. An export then supplies only the value
// it returns on failure and a body that takes the Kavro that method gets from self.
template <class R, class F>
R kavro_method(const KavroHandle* self, R failure, F&& body) noexcept {
  return kavro::ffi::method<Kavro>(self, failure, std::forward<F>(body));
}

// A method taking one passage argument named "passage".
template <class F>
FfiBuf with_passage(const KavroHandle* self, const uint8_t* passage, size_t len, F&& body) {
  // The passage is read inside the body, so the receiver is dealt with first and the checks follow
  // the parameter order. When passage_arg gives nothing, the body is never called and the result
  // is an empty buffer.
  return kavro_method(self, empty_buf(), [&](const Kavro& k) {
    auto p = passage_arg("passage", passage, len);
    return p ? body(k, *p) : empty_buf();
  });
}

// A method comparing two passage arguments.
template <class F>
bool with_two_passages(const KavroHandle* self, const char* name_a, const uint8_t* a, size_t a_len,
                       const char* name_b, const uint8_t* b, size_t b_len, F&& body) {
  // The first passage is read before the second, and a first passage that fails returns false
  // without the second being read. False therefore also stands for an argument that did not read,
  // so the host sees the same value as a real no.
  return kavro_method(self, false, [&](const Kavro& k) {
    auto pa = passage_arg(name_a, a, a_len);
    if (!pa) return false;
    auto pb = passage_arg(name_b, b, b_len);
    return pb && body(k, *pa, *pb);
  });
}

// A method taking one string argument named "name".
template <class F>
FfiBuf with_name(const KavroHandle* self, const uint8_t* name, size_t len, F&& body) {
  // Same shape as with_passage, but the argument is read by string_arg under the name "name", and
  // the body receives the checked std::string.
  return kavro_method(self, empty_buf(), [&](const Kavro& k) {
    auto n = string_arg("name", name, len);
    return n ? body(k, *n) : empty_buf();
  });
}

}  // namespace

extern "C" {

// nullptr is the failure value given to guarded. Otherwise the host gets a new handle holding the
// Kavro built from the embedded defaults.
KavroHandle* boltffi_init_class_kavro_ffi_kavro_new(void) noexcept {
  return guarded<KavroHandle*>(
      nullptr, [] { return kavro::ffi::make_handle<KavroHandle>(Kavro::create()); });
}

FfiBuf boltffi_init_class_kavro_ffi_kavro_with_config(const uint8_t* config_json,
                                                      size_t config_json_len,
                                                      KavroHandle** out) noexcept {
  // There is no receiver here, so guarded is used directly. The config text is checked as a string
  // before Kavro::with_config runs, and answer receives that Result together with out and the
  // as_handle converter, which turns a built Kavro into a KavroHandle.
  return guarded(empty_buf(), [&] {
    auto json = string_arg("config_json", config_json, config_json_len);
    if (!json) return empty_buf();
    return answer(Kavro::with_config(*json), out, as_handle<KavroHandle, Kavro>(out));
  });
}

FfiBuf boltffi_method_class_kavro_ffi_kavro_parse(const KavroHandle* self, const uint8_t* reference,
                                                  size_t reference_len,
                                                  uint32_t book_style) noexcept {
  // reference is checked before book_style, and with || a bad reference skips the style check. The
  // parse result is an optional Passage, so a text with no reference still goes through encode.
  return kavro_method(self, empty_buf(), [&](const Kavro& k) {
    auto text = text_arg("reference", reference, reference_len);
    if (!text || !style_arg(book_style)) return empty_buf();
    return encode(k.parse(*text, static_cast<BookStyle>(book_style)));
  });
}

FfiBuf boltffi_method_class_kavro_ffi_kavro_search(const KavroHandle* self, const uint8_t* text,
                                                   size_t text_len, uint32_t unit) noexcept {
  // text is checked first, then unit, in parameter order. The cast to OffsetUnit comes only after
  // unit_arg has accepted the value.
  return kavro_method(self, empty_buf(), [&](const Kavro& k) {
    auto t = text_arg("text", text, text_len);
    if (!t || !unit_arg(unit)) return empty_buf();
    auto found = k.search(*t, static_cast<OffsetUnit>(unit));
    // A heading scan that reached its limit ends here. Its message becomes the last error, nothing
    // of the search is encoded, and the host gets the same empty buffer as for a rejected
    // argument.
    if (!found.ok()) {
      set_last_error(found.error());
      return empty_buf();
    }
    return encode(*found);
  });
}

FfiBuf boltffi_method_class_kavro_ffi_kavro_search_with(const KavroHandle* self,
                                                        const uint8_t* text, size_t text_len,
                                                        uint32_t unit,
                                                        const KavroQueryHandle* query,
                                                        FfiBuf* out) noexcept {
  // This function has two failure layers. The outer Result of search_with carries a Query error
  // for a bad query entry and is handled by answer; the inner Matches carries a scan limit and is
  // handled by the lambda. The query handle is checked only after text and unit pass.
  return kavro_method(self, empty_buf(), [&](const Kavro& k) {
    auto t = text_arg("text", text, text_len);
    if (!t || !unit_arg(unit)) return empty_buf();
    const KavroQuery* q = handle_arg<KavroQuery>(query, "query");
    if (!q) return empty_buf();
    using Matches = std::vector<kavro::ffi::Match>;
    // A search that a limit stopped is not handed over: the last error says why.
    return answer(k.search_with(*t, static_cast<OffsetUnit>(unit), *q), out,
                  [out](Kavro::Matches found) -> std::optional<FfiBuf> {
                    if (!found.ok()) {
                      set_last_error(found.error());
                      return std::nullopt;
                    }
                    // Only a search that no limit stopped reaches the as_buffer converter for the
                    // match vector, which is bound to out.
                    return as_buffer<Matches>(out)(*found);
                  });
  });
}

FfiBuf boltffi_method_class_kavro_ffi_kavro_contradiction(const KavroHandle* self,
                                                          const KavroQueryHandle* query,
                                                          FfiBuf* out) noexcept {
  // The query handle is the only argument after the receiver. The Result's value is an optional
  // message, so no known contradiction is still a success, with none as its value.
  return kavro_method(self, empty_buf(), [&](const Kavro& k) {
    const KavroQuery* q = handle_arg<KavroQuery>(query, "query");
    if (!q) return empty_buf();
    return answer(k.contradiction(*q), out, as_buffer<std::optional<std::string>>(out));
  });
}

FfiBuf boltffi_method_class_kavro_ffi_kavro_complete(const KavroHandle* self, const uint8_t* text,
                                                     size_t text_len, uint32_t cursor,
                                                     uint32_t unit, uint32_t book_style,
                                                     uint32_t limit) noexcept {
  // text, unit and book_style are checked in that order, and the first failure stops the rest.
  // cursor and limit are passed as given, because Kavro::complete itself handles a cursor it
  // cannot place and a limit of 0.
  return kavro_method(self, empty_buf(), [&](const Kavro& k) {
    auto t = text_arg("text", text, text_len);
    if (!t || !unit_arg(unit) || !style_arg(book_style)) return empty_buf();
    return encode(k.complete(*t, cursor, static_cast<OffsetUnit>(unit),
                             static_cast<BookStyle>(book_style), limit));
  });
}

FfiBuf boltffi_method_class_kavro_ffi_kavro_complete_with(const KavroHandle* self,
                                                          const uint8_t* text, size_t text_len,
                                                          uint32_t cursor, uint32_t unit,
                                                          const KavroFormatHandle* format,
                                                          uint32_t limit) noexcept {
  // There is no book style argument here, because the format handle supplies it along with the
  // other options. The handle is checked last, after text and unit, in parameter order.
  return kavro_method(self, empty_buf(), [&](const Kavro& k) {
    auto t = text_arg("text", text, text_len);
    if (!t || !unit_arg(unit)) return empty_buf();
    const KavroFormat* f = handle_arg<KavroFormat>(format, "format");
    if (!f) return empty_buf();
    return encode(k.complete_with(*t, cursor, static_cast<OffsetUnit>(unit), *f, limit));
  });
}

FfiBuf boltffi_method_class_kavro_ffi_kavro_format_passage(
    const KavroHandle* self, const uint8_t* passage, size_t passage_len,
    const KavroFormatHandle* format) noexcept {
  // with_passage reads the passage before the body looks at the format handle, so the checks
  // follow parameter order. When handle_arg gives no format, the result is an empty buffer.
  return with_passage(self, passage, passage_len, [&](const Kavro& k, const Passage& p) {
    const KavroFormat* f = handle_arg<KavroFormat>(format, "format");
    return f ? encode(k.format_passage(p, *f)) : empty_buf();
  });
}

FfiBuf boltffi_method_class_kavro_ffi_kavro_verse_ranges(const KavroHandle* self,
                                                         const uint8_t* passage,
                                                         size_t passage_len) noexcept {
  return with_passage(self, passage, passage_len,
                      [](const Kavro& k, const Passage& p) { return encode(k.verse_ranges(p)); });
}

FfiBuf boltffi_method_class_kavro_ffi_kavro_verses(const KavroHandle* self, const uint8_t* passage,
                                                   size_t passage_len) noexcept {
  return with_passage(self, passage, passage_len, [](const Kavro& k, const Passage& p) {
    // The verses are written by verse_pairs_buf rather than by the general encode used elsewhere
    // in this file.
    return kavro::ffi::verse_pairs_buf(k.verses(p));
  });
}

bool boltffi_method_class_kavro_ffi_kavro_contains(const KavroHandle* self, const uint8_t* outer,
                                                   size_t outer_len, const uint8_t* inner,
                                                   size_t inner_len) noexcept {
  // The names given to passage_arg are the C parameter names, outer and inner, and outer is read
  // first.
  return with_two_passages(
      self, "outer", outer, outer_len, "inner", inner, inner_len,
      [](const Kavro& k, const Passage& o, const Passage& i) { return k.contains(o, i); });
}

bool boltffi_method_class_kavro_ffi_kavro_overlaps(const KavroHandle* self, const uint8_t* a,
                                                   size_t a_len, const uint8_t* b,
                                                   size_t b_len) noexcept {
  // The same pattern as contains, with the names a and b, and a is read before b.
  return with_two_passages(
      self, "a", a, a_len, "b", b, b_len,
      [](const Kavro& k, const Passage& pa, const Passage& pb) { return k.overlaps(pa, pb); });
}

FfiBuf boltffi_method_class_kavro_ffi_kavro_books(const KavroHandle* self) noexcept {
  // Only the receiver is checked; books and genres take no other argument.
  return kavro_method(self, empty_buf(), [](const Kavro& k) { return encode(k.books()); });
}

FfiBuf boltffi_method_class_kavro_ffi_kavro_genres(const KavroHandle* self) noexcept {
  return kavro_method(self, empty_buf(), [](const Kavro& k) { return encode(k.genres()); });
}

FfiBuf boltffi_method_class_kavro_ffi_kavro_find_book(const KavroHandle* self, const uint8_t* name,
                                                      size_t name_len) noexcept {
  // The name is read by string_arg rather than text_arg. The answer is an optional BookId, which
  // is encoded whether or not a book was found.
  return with_name(self, name, name_len,
                   [](const Kavro& k, const std::string& n) { return encode(k.find_book(n)); });
}

FfiBuf boltffi_method_class_kavro_ffi_kavro_find_genre(const KavroHandle* self, const uint8_t* name,
                                                       size_t name_len) noexcept {
  return with_name(self, name, name_len,
                   [](const Kavro& k, const std::string& n) { return encode(k.find_genre(n)); });
}

void boltffi_release_class_kavro_ffi_kavro(KavroHandle* handle) noexcept {
  // release is instantiated with Kavro, matching the Kavro that the two init functions above wrap
  // with make_handle<KavroHandle>.
  kavro::ffi::release<Kavro>(handle);
}

}  // extern "C"
