/*
 * Implements Writer's primitives, which all end in raw. Without a buffer, raw only advances the
 * position; with one, it also copies at that position, so a single encode_to both counts the size
 * and writes the bytes. WireBuffer owns a calloc'd block that into_ffi_buf hands to the host, and
 * into_result_buf turns an absent buffer into a last-error message.
 */
#include "wire/writer.h"

#include <cassert>
#include <cstring>
#include <limits>
#include <new>

#include "status.h"

namespace kavro::ffi {

void Writer::raw(const std::uint8_t* data, std::size_t n) {
  if (out_ != nullptr && n != 0) {
    // The counting pass sized the buffer; a write past it is a bug here.
    assert(n <= limit_ - pos_);
    std::memcpy(out_ + pos_, data, n);
  }
  pos_ += n;
}

void Writer::u8(std::uint8_t value) { raw(&value, 1); }

void Writer::u32(std::uint32_t value) {
  const std::uint8_t le[4] = {
      static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
      static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
  raw(le, 4);
}

void Writer::i32(std::int32_t value) { u32(static_cast<std::uint32_t>(value)); }

void Writer::length(std::size_t n) {
  // The flag does not stop writing: the truncated prefix keeps the count consistent, and
  // WireBuffer::create discards the value once the counting pass has set the flag.
  if (n > std::numeric_limits<std::uint32_t>::max()) too_large_ = true;
  u32(static_cast<std::uint32_t>(n));
}

void Writer::count(std::size_t n) { length(n); }

void Writer::string(std::string_view text) {
  length(text.size());
  raw(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

void Writer::bytes(std::span<const std::uint8_t> bytes) {
  length(bytes.size());
  raw(bytes.data(), bytes.size());
}

WireBuffer::WireBuffer(std::size_t size)
    // Zero-filled, and never malloc(0): every wire value has at least one byte.
    : data_(static_cast<std::uint8_t*>(std::calloc(size == 0 ? 1 : size, 1))), size_(size) {
  if (!data_) throw std::bad_alloc();
}

FfiBuf WireBuffer::into_ffi_buf() && {
  const std::size_t size = size_;
  // A zero size is not handed over; the one-byte placeholder stays owned here and is freed
  // together with this WireBuffer.
  if (size == 0) return empty_buf();
  // Zeroed so that the moved-from buffer's bytes() span is empty once the pointer has been
  // released.
  size_ = 0;
  return FfiBuf{data_.release(), size, size, 1};
}

FfiBuf into_result_buf(std::optional<WireBuffer> buffer) {
  if (!buffer) {
    set_last_error("result too large to encode");
    return empty_buf();
  }
  return std::move(*buffer).into_ffi_buf();
}

}  // namespace kavro::ffi
