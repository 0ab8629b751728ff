/* kavro.h: the C interface of the kavro shared library.
 *
 * Every argument and result that is not a number, a flag or a handle travels
 * as bytes in the library's little-endian wire encoding. Buffers and strings
 * that the library returns belong to the caller, who gives each one back
 * exactly once: an FfiBuf to boltffi_free_buf (or boltffi_buf_into_string,
 * which consumes it), an FfiString to boltffi_free_string.
 *
 * A call that rejects an argument stores a message in the calling thread's
 * last-error slot and returns its empty result; read the message with
 * boltffi_last_error_message. Successful calls leave the slot alone.
 *
 * The header is valid C99 and C++. */
#ifndef KAVRO_H
#define KAVRO_H

#include <stdbool.h> /* bool */
#include <stddef.h>  /* size_t */
#include <stdint.h>  /* uint8_t, int32_t */

#if defined(_WIN32)
#define KAVRO_API
#else
#define KAVRO_API __attribute__((visibility("default")))
#endif

/* No exported function lets a failure unwind into the caller. */
#ifdef __cplusplus
#define KAVRO_NOEXCEPT noexcept
#else
#define KAVRO_NOEXCEPT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* One allocation of bytes. cap 0 means the buffer owns nothing (ptr is then
 * NULL or a placeholder that is never read). The empty buffer is
 * {NULL, 0, 0, 1}. */
typedef struct FfiBuf {
  uint8_t* ptr;
  size_t len;
  size_t cap;
  size_t align;
} FfiBuf;

/* One UTF-8 string, not NUL-terminated. ptr NULL means no string; cap 0 means
 * nothing to free. The empty string the library writes is {(uint8_t*)1, 0, 0}. */
typedef struct FfiString {
  uint8_t* ptr;
  size_t len;
  size_t cap;
} FfiString;

/* A counted reference to a shared cancellation flag. No function of this
 * library creates one; the two pending functions below accept them. */
typedef struct BoltffiPending* PendingHandle;

/* A library-owned copy of len bytes; NULL or len 0 gives the empty buffer. */
KAVRO_API FfiBuf boltffi_buf_from_bytes(const uint8_t* bytes, size_t len) KAVRO_NOEXCEPT;
/* A zero-filled library-owned buffer of len bytes; 0 gives the empty buffer. */
KAVRO_API FfiBuf boltffi_buf_with_len(size_t len) KAVRO_NOEXCEPT;
/* Consumes a buffer holding exactly one wire string and returns its text,
 * reusing the allocation; {NULL, 0, 0} when the buffer is not exactly one
 * valid UTF-8 wire string (the buffer is freed either way). */
KAVRO_API FfiString boltffi_buf_into_string(FfiBuf buf) KAVRO_NOEXCEPT;
KAVRO_API void boltffi_free_buf(FfiBuf buf) KAVRO_NOEXCEPT;
KAVRO_API void boltffi_free_string(FfiString s) KAVRO_NOEXCEPT;

/* Moves this thread's last-error message into *out (the empty string when
 * there is none) and empties the slot. A string already in *out is freed
 * first, so pass a zeroed FfiString or one you no longer need. Returns 1 when
 * out is NULL, else 0. */
KAVRO_API int32_t boltffi_last_error_message(FfiString* out) KAVRO_NOEXCEPT;
KAVRO_API void boltffi_clear_last_error(void) KAVRO_NOEXCEPT;

/* The buffer of a failed host callback: the marker "BOLTFFI_CALLBACK", the
 * byte 1, the message length (32-bit) and the message as UTF-8. A NULL
 * message stands for "foreign callback failed". */
KAVRO_API FfiBuf boltffi_callback_error(const uint8_t* message, size_t len) KAVRO_NOEXCEPT;

KAVRO_API void boltffi_pending_cancel(PendingHandle handle) KAVRO_NOEXCEPT;
KAVRO_API void boltffi_pending_free(PendingHandle handle) KAVRO_NOEXCEPT;

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* KAVRO_H */
