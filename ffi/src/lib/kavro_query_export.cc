// The exported C functions of the KavroQuery class: each adder checks its
// receiver and argument and returns a new handle holding the extended copy.
#include <kavro.h>

#include "args.h"
#include "lib/copy_method.h"
#include "lib/handle.h"
#include "lib/kavro_query.h"
#include "lib/protocol.h"
#include "status.h"

using kavro::ffi::copy_method;
using kavro::ffi::guarded;
using kavro::ffi::make_handle;
using kavro::ffi::with_text;
using KavroQuery = kavro::ffi::KavroQuery;
using Testament = kavro::ffi::Testament;

namespace {

// An adder taking a testament number.
template <class Add>
KavroQueryHandle* with_testament(const KavroQueryHandle* self, uint32_t testament,
                                 Add add) noexcept {
  // enum_arg is given 2, the count of Testament's values (Old = 0, New = 1), and the name
  // "Testament". When it refuses the number, the export returns null with no new handle. Only a
  // number that passes is cast to Testament.
  return copy_method<KavroQuery>(self, [&](const KavroQuery& q) -> KavroQueryHandle* {
    if (!kavro::ffi::enum_arg(testament, 2, "Testament")) return nullptr;
    // add points to one of KavroQuery's const adders and is called on the receiver's value. That
    // value stays as it was, and the new handle holds the extended copy.
    return make_handle<KavroQueryHandle>((q.*add)(static_cast<Testament>(testament)));
  });
}

// An adder without argument.
KavroQueryHandle* with_fixed(const KavroQueryHandle* self,
                             KavroQuery (KavroQuery::*add)() const) noexcept {
  // There is nothing but the receiver to check. old_testament and new_testament are inline calls
  // of testament with Old or New, so these exports give the same query as the testament export
  // with 0 or 1.
  return copy_method<KavroQuery>(
      self, [&](const KavroQuery& q) { return make_handle<KavroQueryHandle>((q.*add)()); });
}

}  // namespace

extern "C" {

// Null is the failure result. A throw from create or make_handle gives null, and an allocation
// failure also stores "out of memory" as the last error.
KavroQueryHandle* boltffi_init_class_kavro_ffi_kavro_query_create(void) noexcept {
  return guarded<KavroQueryHandle*>(
      nullptr, [] { return make_handle<KavroQueryHandle>(KavroQuery::create()); });
}

KavroQueryHandle* boltffi_method_class_kavro_ffi_kavro_query_testament(
    const KavroQueryHandle* self, uint32_t testament) noexcept {
  // The include and exclude exports share with_testament and differ only in the adder passed, so
  // each appends to its own list.
  return with_testament(self, testament, &KavroQuery::testament);
}

KavroQueryHandle* boltffi_method_class_kavro_ffi_kavro_query_exclude_testament(
    const KavroQueryHandle* self, uint32_t testament) noexcept {
  return with_testament(self, testament, &KavroQuery::exclude_testament);
}

KavroQueryHandle* boltffi_method_class_kavro_ffi_kavro_query_old_testament(
    const KavroQueryHandle* self) noexcept {
  // Takes no argument, so unlike the testament export it has no number that can be refused.
  return with_fixed(self, &KavroQuery::old_testament);
}

KavroQueryHandle* boltffi_method_class_kavro_ffi_kavro_query_new_testament(
    const KavroQueryHandle* self) noexcept {
  return with_fixed(self, &KavroQuery::new_testament);
}

KavroQueryHandle* boltffi_method_class_kavro_ffi_kavro_query_genre(const KavroQueryHandle* self,
                                                                   const uint8_t* genre,
                                                                   size_t genre_len) noexcept {
  // The genre and book exports pass their argument's name, "genre" or "book", to with_text along
  // with the bytes and their length.
  return with_text(self, "genre", genre, genre_len, &KavroQuery::genre);
}

KavroQueryHandle* boltffi_method_class_kavro_ffi_kavro_query_exclude_genre(
    const KavroQueryHandle* self, const uint8_t* genre, size_t genre_len) noexcept {
  return with_text(self, "genre", genre, genre_len, &KavroQuery::exclude_genre);
}

KavroQueryHandle* boltffi_method_class_kavro_ffi_kavro_query_book(const KavroQueryHandle* self,
                                                                  const uint8_t* book,
                                                                  size_t book_len) noexcept {
  return with_text(self, "book", book, book_len, &KavroQuery::book);
}

KavroQueryHandle* boltffi_method_class_kavro_ffi_kavro_query_exclude_book(
    const KavroQueryHandle* self, const uint8_t* book, size_t book_len) noexcept {
  return with_text(self, "book", book, book_len, &KavroQuery::exclude_book);
}

KavroQueryHandle* boltffi_method_class_kavro_ffi_kavro_query_inside(const KavroQueryHandle* self,
                                                                    const uint8_t* passage,
                                                                    size_t passage_len) noexcept {
  // The five passage exports all pass "passage" as the argument name and differ only in which list
  // the adder extends.
  return with_text(self, "passage", passage, passage_len, &KavroQuery::inside);
}

KavroQueryHandle* boltffi_method_class_kavro_ffi_kavro_query_any_overlap(
    const KavroQueryHandle* self, const uint8_t* passage, size_t passage_len) noexcept {
  return with_text(self, "passage", passage, passage_len, &KavroQuery::any_overlap);
}

KavroQueryHandle* boltffi_method_class_kavro_ffi_kavro_query_explicit_overlap(
    const KavroQueryHandle* self, const uint8_t* passage, size_t passage_len) noexcept {
  return with_text(self, "passage", passage, passage_len, &KavroQuery::explicit_overlap);
}

KavroQueryHandle* boltffi_method_class_kavro_ffi_kavro_query_exact_overlap(
    const KavroQueryHandle* self, const uint8_t* passage, size_t passage_len) noexcept {
  return with_text(self, "passage", passage, passage_len, &KavroQuery::exact_overlap);
}

KavroQueryHandle* boltffi_method_class_kavro_ffi_kavro_query_exclude_overlap(
    const KavroQueryHandle* self, const uint8_t* passage, size_t passage_len) noexcept {
  return with_text(self, "passage", passage, passage_len, &KavroQuery::exclude_overlap);
}

// Every handle from create or an adder is its own handle, released here separately from the one it
// was made from.
void boltffi_release_class_kavro_ffi_kavro_query(KavroQueryHandle* handle) noexcept {
  kavro::ffi::release<KavroQuery>(handle);
}

}  // extern "C"
