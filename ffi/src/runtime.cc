// The runtime's exported functions: buffers and strings handed to the host
// and taken back, the last-error message, the buffer of a failed host
// callback and the pending-handle functions. The last-error slot itself is in
// status.cc; the wire encoding is in wire/.
//
// Every buffer and string the library hands out is malloc'd with alignment
// 1, so a string made from a buffer (boltffi_buf_into_string) and a message
// moved out of the slot are freed the same way as any buffer.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "kavro.h"
#include "pending.h"
#include "status.h"
#include "util/unicode.h"
#include "wire/writer.h"

namespace kavro::ffi {
namespace {

// Larger requests cannot be allocated at all; refuse them before asking.
constexpr std::size_t kMaxAlloc = std::numeric_limits<std::ptrdiff_t>::max();

constexpr std::string_view kCallbackMarker = "BOLTFFI_CALLBACK";
constexpr std::string_view kCallbackDefault = "foreign callback failed";
constexpr std::string_view kCallbackTooLong = "callback error message exceeds the wire limit";

FfiString failed_string() { return FfiString{nullptr, 0, 0}; }

// A malloc'd buffer of `len` bytes, zeroed or copied from `bytes`; the
// empty buffer for length 0, and "out of memory" when it cannot be made.
FfiBuf new_buf(const std::uint8_t* bytes, std::size_t len) {
  if (len == 0) return empty_buf();
  auto* ptr = static_cast<std::uint8_t*>(len > kMaxAlloc ? nullptr : std::calloc(len, 1));
  if (ptr == nullptr) {
    set_last_error("out of memory");
    return empty_buf();
  }
  if (bytes != nullptr) std::memcpy(ptr, bytes, len);
  return FfiBuf{ptr, len, len, 1};
}

// Each maximal ill-formed subsequence becomes one U+FFFD.
std::string repair_utf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t pos = 0; pos < bytes.size();) {
    const unicode::Decoded d = unicode::decode(bytes, pos);
    if (d.valid) {
      text.append(bytes.substr(pos, d.len));
    } else {
      unicode::append_utf8(text, U'\uFFFD');
    }
    pos += d.len;
  }
  return text;
}

// The callback-error layout: marker, the byte 1, the message as a wire
// string.
struct CallbackError {
  std::string_view message;
};

void encode_to(Writer& w, const CallbackError& error) {
  for (char c : kCallbackMarker) w.u8(static_cast<std::uint8_t>(c));
  w.u8(1);
  w.string(error.message);
}

FfiBuf encode_callback_error(std::string_view message) {
  auto buffer = WireBuffer::create(CallbackError{message});
  if (!buffer) buffer = WireBuffer::create(CallbackError{kCallbackTooLong});
  return std::move(*buffer).into_ffi_buf();
}

}  // namespace
}  // namespace kavro::ffi

using kavro::ffi::empty_buf;
using kavro::ffi::guarded;

extern "C" {

KAVRO_API FfiBuf boltffi_buf_from_bytes(const uint8_t* bytes, size_t len) noexcept {
  if (bytes == nullptr) return empty_buf();
  return kavro::ffi::new_buf(bytes, len);
}

KAVRO_API FfiBuf boltffi_buf_with_len(size_t len) noexcept {
  return kavro::ffi::new_buf(nullptr, len);
}

KAVRO_API FfiString boltffi_buf_into_string(FfiBuf buf) noexcept {
  // A NULL buffer owns nothing, whatever its other fields say.
  const std::size_t len = buf.ptr == nullptr ? 0 : buf.len;
  const std::size_t cap = buf.ptr == nullptr ? 0 : buf.cap;
  const auto fail = [&] {
    if (cap != 0) std::free(buf.ptr);
    return kavro::ffi::failed_string();
  };
  if (len < 4) return fail();
  std::uint32_t n = 0;
  for (int i = 0; i < 4; ++i) n |= std::uint32_t{buf.ptr[i]} << (8 * i);
  // Exactly one wire string and nothing after it.
  if (len != std::size_t{n} + 4) return fail();
  std::memmove(buf.ptr, buf.ptr + 4, n);
  const std::string_view text(reinterpret_cast<const char*>(buf.ptr), n);
  if (!kavro::unicode::is_valid_utf8(text)) return fail();
  return FfiString{buf.ptr, n, cap};
}

KAVRO_API void boltffi_free_buf(FfiBuf buf) noexcept {
  if (buf.ptr == nullptr || buf.cap == 0) return;
  if (buf.align == 0 || (buf.align & (buf.align - 1)) != 0) return;
  if (buf.cap > (std::size_t{1} << 63) - buf.align) return;
  std::free(buf.ptr);
}

KAVRO_API void boltffi_free_string(FfiString s) noexcept {
  if (s.ptr == nullptr || s.cap == 0) return;
  std::free(s.ptr);
}

KAVRO_API int32_t boltffi_last_error_message(FfiString* out) noexcept {
  if (out == nullptr) return 1;
  boltffi_free_string(*out);
  *out = kavro::ffi::take_last_error();
  return 0;
}

KAVRO_API void boltffi_clear_last_error(void) noexcept { kavro::ffi::clear_last_error(); }

KAVRO_API FfiBuf boltffi_callback_error(const uint8_t* message, size_t len) noexcept {
  return guarded(empty_buf(), [&] {
    if (message == nullptr) return kavro::ffi::encode_callback_error(kavro::ffi::kCallbackDefault);
    const std::string text = kavro::ffi::repair_utf8({reinterpret_cast<const char*>(message), len});
    return kavro::ffi::encode_callback_error(text);
  });
}

KAVRO_API void boltffi_pending_cancel(PendingHandle handle) noexcept {
  if (handle == nullptr || !handle->cancelled) return;
  handle->cancelled->exchange(true, std::memory_order_seq_cst);
}

KAVRO_API void boltffi_pending_free(PendingHandle handle) noexcept {
  // Dropping the block's reference frees the flag with its last reference.
  delete handle;
}

}  // extern "C"
