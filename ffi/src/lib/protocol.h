// What the exports of the classes share beyond argument decoding (args.h):
// reading a C flag, and the protocol of the fallible calls, which return the
// encoded error record on a domain failure, and on success the empty buffer
// with the real result in an out-parameter.
#pragma once

#include <kavro.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "lib/handle.h"
#include "result.h"
#include "segments/segment.h"
#include "status.h"
#include "wire/error_record.h"
#include "wire/writer.h"

namespace kavro::ffi {

// A C bool read as its one byte: any non-zero byte is true. A host may hand
// over a byte other than 0 or 1, which C++ must not read as a bool.
inline bool flag_arg(const bool& flag) {
  const volatile unsigned char* byte = reinterpret_cast<const volatile unsigned char*>(&flag);
  return *byte != 0;
}

// The frame of a method export: runs `body` with the receiver's value, or
// gives `failure` (with the last error set) when the receiver is null. The
// whole call is guarded, so nothing unwinds into C.
template <class T, class H, class R, class F>
R method(const H* self, R failure, F&& body) noexcept {
  return guarded(failure, [&]() -> R {
    const T* value = receiver<T>(self);
    return value ? body(*value) : failure;
  });
}

// A fallible call's answer. A domain failure is the encoded error record and
// leaves *out alone. On success *out, when not null, receives what `deliver`
// makes of the value, and the result is the empty buffer. `deliver` returns
// none (with the last error set) when it cannot hand the value over; *out is
// then not written either.
template <class T, class Out, class Deliver>
FfiBuf answer(Result<T, KavroError> result, Out* out, Deliver&& deliver) {
  if (!result.ok()) return encode(result.error());
  std::optional<Out> made = deliver(std::move(*result));
  if (made && out != nullptr) *out = *made;
  return empty_buf();
}

// Delivers a value as a new handle. With no out-parameter no handle is made.
template <class H, class T>
auto as_handle(H** out) {
  return [out](T value) -> std::optional<H*> {
    if (out == nullptr) return std::nullopt;
    return make_handle<H>(std::move(value));
  };
}

// Delivers a value as a new buffer holding its encoding. With no
// out-parameter nothing is encoded.
template <class T>
auto as_buffer(FfiBuf* out) {
  return [out](const T& value) -> std::optional<FfiBuf> {
    if (out == nullptr) return std::nullopt;
    auto buffer = WireBuffer::create(value);
    if (!buffer) {
      into_result_buf(std::nullopt);  // stores "result too large to encode"
      return std::nullopt;
    }
    return std::move(*buffer).into_ffi_buf();
  };
}

// A list of (chapter, verse) pairs as bare bytes, two per verse, with no
// count. The empty list owns nothing and points at a placeholder.
inline FfiBuf verse_pairs_buf(const std::vector<Point>& verses) {
  if (verses.empty()) return FfiBuf{reinterpret_cast<std::uint8_t*>(1), 0, 0, 1};
  const std::size_t len = verses.size() * 2;
  auto* bytes = static_cast<std::uint8_t*>(std::malloc(len));
  if (bytes == nullptr) throw std::bad_alloc();
  for (std::size_t i = 0; i < verses.size(); ++i) {
    bytes[2 * i] = verses[i].chapter;
    bytes[2 * i + 1] = verses[i].verse;
  }
  return FfiBuf{bytes, len, len, 1};
}

}  // namespace kavro::ffi
