// Writer and WireBuffer: results go to the host as one exact-size buffer per
// value. Each record has one encode_to(Writer&, const Record&) that both
// measures and writes it: a counting Writer sizes the value first, then a
// Writer over a buffer of exactly that size writes it, so the two passes
// cannot disagree. Lists and optional values are encoded by the templates
// below for any element that has an encode_to.
//
// Every string length and list count on the wire is 32-bit; a value holding
// a longer one cannot be encoded, and WireBuffer::create says so instead of
// writing a wrong prefix.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "kavro.h"

namespace kavro::ffi {

class Writer {
 public:
  // A writer that only counts.
  Writer() = default;
  // A writer into `out`, which must be at least as large as what is written.
  explicit Writer(std::span<std::uint8_t> out) : out_(out.data()), limit_(out.size()) {}

  void u8(std::uint8_t value);
  void u32(std::uint32_t value);
  void i32(std::int32_t value);
  // A length-prefixed string or byte list.
  void string(std::string_view text);
  void bytes(std::span<const std::uint8_t> bytes);
  // The count of a list; the elements follow.
  void count(std::size_t n);

  // Bytes written (or counted) so far.
  std::size_t size() const { return pos_; }
  // A length or count did not fit in 32 bits.
  bool too_large() const { return too_large_; }

 private:
  void raw(const std::uint8_t* data, std::size_t n);
  void length(std::size_t n);

  std::uint8_t* out_ = nullptr;  // nullptr: counting only
  std::size_t limit_ = 0;
  std::size_t pos_ = 0;
  bool too_large_ = false;
};

// The primitives that appear as list elements or optional values.
inline void encode_to(Writer& w, std::uint8_t byte) { w.u8(byte); }
inline void encode_to(Writer& w, std::string_view text) { w.string(text); }

template <class T>
void encode_to(Writer& w, const std::vector<T>& items) {
  w.count(items.size());
  for (const T& item : items) encode_to(w, item);
}

template <class T>
void encode_to(Writer& w, const std::optional<T>& value) {
  w.u8(value ? 1 : 0);
  if (value) encode_to(w, *value);
}

// Exactly one encoded value in a buffer of exactly its size (malloc'd, so
// boltffi_free_buf can free it).
class WireBuffer {
 public:
  // The encoding of `value`; none when a length or count in it exceeds 32
  // bits. Throws std::bad_alloc when the buffer cannot be allocated.
  template <class T>
  static std::optional<WireBuffer> create(const T& value) {
    Writer counter;
    encode_to(counter, value);
    if (counter.too_large()) return std::nullopt;
    WireBuffer buffer(counter.size());
    Writer writer(buffer.bytes());
    encode_to(writer, value);
    return buffer;
  }

  std::span<std::uint8_t> bytes() { return {data_.get(), size_}; }
  std::span<const std::uint8_t> bytes() const { return {data_.get(), size_}; }

  // Hands the allocation over as {ptr, size, size, 1}.
  FfiBuf into_ffi_buf() &&;

 private:
  struct Free {
    void operator()(std::uint8_t* p) const { std::free(p); }
  };
  explicit WireBuffer(std::size_t size);

  std::unique_ptr<std::uint8_t, Free> data_;
  std::size_t size_;
};

// The buffer result of an export: the encoding of `value`, or, when it is
// too large for the wire, the last error "result too large to encode" and the
// empty buffer.
FfiBuf into_result_buf(std::optional<WireBuffer> buffer);

template <class T>
FfiBuf encode(const T& value) {
  return into_result_buf(WireBuffer::create(value));
}

}  // namespace kavro::ffi
