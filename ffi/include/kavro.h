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

/* ---- Classes ----------------------------------------------------------
 *
 * Kavro (one reference data set with its matcher and format), KavroFormat
 * (how passages are written) and KavroQuery (the restrictions of a search)
 * are reached through opaque handles. Every constructor and builder method
 * returns a new handle, which the caller releases exactly once with the
 * release function of its class; builder methods leave their receiver as it
 * was. No function keeps a handle it is given.
 *
 * String arguments are wire strings (a 32-bit little-endian length, then
 * that many bytes of UTF-8); passage arguments are wire passage records.
 * Enumerations: offset unit 0 bytes, 1 characters, 2 UTF-16 units; book
 * style 0 name, 1 abbreviation, 2 OSIS code; testament 0 old, 1 new.
 *
 * On a bad argument a call stores the last-error message and returns NULL,
 * the empty buffer or false. The five calls with an `out` parameter can also
 * fail on their data: they then return the encoded error record (tag 0
 * configuration, 1 query; then the message) and leave *out alone; on
 * success they return the empty buffer and write the result to *out (when
 * out is not NULL). */

typedef struct KavroHandle KavroHandle;
typedef struct KavroFormatHandle KavroFormatHandle;
typedef struct KavroQueryHandle KavroQueryHandle;
typedef struct KavroOptionsHandle KavroOptionsHandle;

/* Kavro */
KAVRO_API KavroHandle* boltffi_init_class_kavro_ffi_kavro_new(void) KAVRO_NOEXCEPT;
KAVRO_API FfiBuf boltffi_init_class_kavro_ffi_kavro_with_config(const uint8_t* config_json,
                                                                size_t config_json_len,
                                                                KavroHandle** out) KAVRO_NOEXCEPT;
/* Optional passage record. */
KAVRO_API FfiBuf boltffi_method_class_kavro_ffi_kavro_parse(const KavroHandle* self,
                                                            const uint8_t* reference,
                                                            size_t reference_len,
                                                            uint32_t book_style) KAVRO_NOEXCEPT;
/* List of match records. */
KAVRO_API FfiBuf boltffi_method_class_kavro_ffi_kavro_search(const KavroHandle* self,
                                                             const uint8_t* text, size_t text_len,
                                                             uint32_t unit) KAVRO_NOEXCEPT;
KAVRO_API FfiBuf boltffi_method_class_kavro_ffi_kavro_search_with(const KavroHandle* self,
                                                                  const uint8_t* text,
                                                                  size_t text_len, uint32_t unit,
                                                                  const KavroQueryHandle* query,
                                                                  FfiBuf* out) KAVRO_NOEXCEPT;
/* *out: optional string. */
KAVRO_API FfiBuf boltffi_method_class_kavro_ffi_kavro_contradiction(const KavroHandle* self,
                                                                    const KavroQueryHandle* query,
                                                                    FfiBuf* out) KAVRO_NOEXCEPT;
/* List of completion records; a limit of 0 is no limit. */
KAVRO_API FfiBuf boltffi_method_class_kavro_ffi_kavro_complete(const KavroHandle* self,
                                                               const uint8_t* text, size_t text_len,
                                                               uint32_t cursor, uint32_t unit,
                                                               uint32_t book_style,
                                                               uint32_t limit) KAVRO_NOEXCEPT;
KAVRO_API FfiBuf boltffi_method_class_kavro_ffi_kavro_complete_with(
    const KavroHandle* self, const uint8_t* text, size_t text_len, uint32_t cursor, uint32_t unit,
    const KavroFormatHandle* format, uint32_t limit) KAVRO_NOEXCEPT;
/* Optional string. */
KAVRO_API FfiBuf boltffi_method_class_kavro_ffi_kavro_format_passage(
    const KavroHandle* self, const uint8_t* passage, size_t passage_len,
    const KavroFormatHandle* format) KAVRO_NOEXCEPT;
/* List of verse ranges (four bytes each). */
KAVRO_API FfiBuf boltffi_method_class_kavro_ffi_kavro_verse_ranges(
    const KavroHandle* self, const uint8_t* passage, size_t passage_len) KAVRO_NOEXCEPT;
/* Not wire-encoded: (chapter, verse) byte pairs, len = 2 * verses, no count. */
KAVRO_API FfiBuf boltffi_method_class_kavro_ffi_kavro_verses(const KavroHandle* self,
                                                             const uint8_t* passage,
                                                             size_t passage_len) KAVRO_NOEXCEPT;
KAVRO_API bool boltffi_method_class_kavro_ffi_kavro_contains(const KavroHandle* self,
                                                             const uint8_t* outer, size_t outer_len,
                                                             const uint8_t* inner,
                                                             size_t inner_len) KAVRO_NOEXCEPT;
KAVRO_API bool boltffi_method_class_kavro_ffi_kavro_overlaps(const KavroHandle* self,
                                                             const uint8_t* a, size_t a_len,
                                                             const uint8_t* b,
                                                             size_t b_len) KAVRO_NOEXCEPT;
/* List of book records. */
KAVRO_API FfiBuf boltffi_method_class_kavro_ffi_kavro_books(const KavroHandle* self) KAVRO_NOEXCEPT;
/* List of genre records. */
KAVRO_API FfiBuf boltffi_method_class_kavro_ffi_kavro_genres(const KavroHandle* self)
    KAVRO_NOEXCEPT;
/* Optional book id: [0] or [1, id]. */
KAVRO_API FfiBuf boltffi_method_class_kavro_ffi_kavro_find_book(const KavroHandle* self,
                                                                const uint8_t* name,
                                                                size_t name_len) KAVRO_NOEXCEPT;
/* Optional genre record. */
KAVRO_API FfiBuf boltffi_method_class_kavro_ffi_kavro_find_genre(const KavroHandle* self,
                                                                 const uint8_t* name,
                                                                 size_t name_len) KAVRO_NOEXCEPT;
KAVRO_API void boltffi_release_class_kavro_ffi_kavro(KavroHandle* handle) KAVRO_NOEXCEPT;

/* KavroFormat */
KAVRO_API KavroFormatHandle* boltffi_init_class_kavro_ffi_kavro_format_create(void) KAVRO_NOEXCEPT;
KAVRO_API KavroFormatHandle* boltffi_method_class_kavro_ffi_kavro_format_book(
    const KavroFormatHandle* self, uint32_t style) KAVRO_NOEXCEPT;
KAVRO_API KavroFormatHandle* boltffi_method_class_kavro_ffi_kavro_format_book_separator(
    const KavroFormatHandle* self, const uint8_t* separator, size_t separator_len) KAVRO_NOEXCEPT;
KAVRO_API KavroFormatHandle* boltffi_method_class_kavro_ffi_kavro_format_chapter_verse(
    const KavroFormatHandle* self, const uint8_t* separator, size_t separator_len) KAVRO_NOEXCEPT;
KAVRO_API KavroFormatHandle* boltffi_method_class_kavro_ffi_kavro_format_range(
    const KavroFormatHandle* self, const uint8_t* separator, size_t separator_len) KAVRO_NOEXCEPT;
KAVRO_API KavroFormatHandle* boltffi_method_class_kavro_ffi_kavro_format_verse_separator(
    const KavroFormatHandle* self, const uint8_t* separator, size_t separator_len) KAVRO_NOEXCEPT;
KAVRO_API KavroFormatHandle* boltffi_method_class_kavro_ffi_kavro_format_chapter_separator(
    const KavroFormatHandle* self, const uint8_t* separator, size_t separator_len) KAVRO_NOEXCEPT;
KAVRO_API KavroFormatHandle*
boltffi_method_class_kavro_ffi_kavro_format_omit_first_verse_of_chapter_range(
    const KavroFormatHandle* self, bool enabled) KAVRO_NOEXCEPT;
KAVRO_API KavroFormatHandle* boltffi_method_class_kavro_ffi_kavro_format_join_adjacent(
    const KavroFormatHandle* self, bool enabled) KAVRO_NOEXCEPT;
KAVRO_API KavroFormatHandle*
boltffi_method_class_kavro_ffi_kavro_format_chapter_in_single_chapter_books(
    const KavroFormatHandle* self, bool enabled) KAVRO_NOEXCEPT;
/* The receiver's options with the top-level keys of a JSON object laid over
 * them; *out: a new KavroFormat handle. */
KAVRO_API FfiBuf boltffi_method_class_kavro_ffi_kavro_format_with_json(
    const KavroFormatHandle* self, const uint8_t* json, size_t json_len,
    KavroFormatHandle** out) KAVRO_NOEXCEPT;
KAVRO_API void boltffi_release_class_kavro_ffi_kavro_format(KavroFormatHandle* handle)
    KAVRO_NOEXCEPT;

/* KavroOptions: how a Kavro is built. JSON texts, the context book and the
 * heading pattern are read only by build, every time it runs. */
KAVRO_API KavroOptionsHandle* boltffi_init_class_kavro_ffi_kavro_options_create(void)
    KAVRO_NOEXCEPT;
/* The full reference data as JSON, replacing any given before. */
KAVRO_API KavroOptionsHandle* boltffi_method_class_kavro_ffi_kavro_options_data(
    const KavroOptionsHandle* self, const uint8_t* json, size_t json_len) KAVRO_NOEXCEPT;
/* Data patches as JSON: all merges, in the order added, then all removals. */
KAVRO_API KavroOptionsHandle* boltffi_method_class_kavro_ffi_kavro_options_merge_data(
    const KavroOptionsHandle* self, const uint8_t* json, size_t json_len) KAVRO_NOEXCEPT;
KAVRO_API KavroOptionsHandle* boltffi_method_class_kavro_ffi_kavro_options_remove_data(
    const KavroOptionsHandle* self, const uint8_t* json, size_t json_len) KAVRO_NOEXCEPT;
/* The book of bare references; it wins over a heading pattern. */
KAVRO_API KavroOptionsHandle* boltffi_method_class_kavro_ffi_kavro_options_context_book(
    const KavroOptionsHandle* self, const uint8_t* book, size_t book_len) KAVRO_NOEXCEPT;
/* A heading pattern (PCRE2 syntax) in which every "{book}" stands for any
 * book name; bare references take the book of the last heading. */
KAVRO_API KavroOptionsHandle* boltffi_method_class_kavro_ffi_kavro_options_context_heading(
    const KavroOptionsHandle* self, const uint8_t* pattern, size_t pattern_len) KAVRO_NOEXCEPT;
/* A copy of the format's options; the format handle may be released after. */
KAVRO_API KavroOptionsHandle* boltffi_method_class_kavro_ffi_kavro_options_format(
    const KavroOptionsHandle* self, const KavroFormatHandle* format) KAVRO_NOEXCEPT;
/* *out: a new Kavro handle; a failure is a configuration error record. */
KAVRO_API FfiBuf boltffi_method_class_kavro_ffi_kavro_options_build(
    const KavroOptionsHandle* self, KavroHandle** out) KAVRO_NOEXCEPT;
KAVRO_API void boltffi_release_class_kavro_ffi_kavro_options(KavroOptionsHandle* handle)
    KAVRO_NOEXCEPT;

/* KavroQuery: names and passages are checked only when a Kavro uses the
 * query. */
KAVRO_API KavroQueryHandle* boltffi_init_class_kavro_ffi_kavro_query_create(void) KAVRO_NOEXCEPT;
KAVRO_API KavroQueryHandle* boltffi_method_class_kavro_ffi_kavro_query_testament(
    const KavroQueryHandle* self, uint32_t testament) KAVRO_NOEXCEPT;
KAVRO_API KavroQueryHandle* boltffi_method_class_kavro_ffi_kavro_query_exclude_testament(
    const KavroQueryHandle* self, uint32_t testament) KAVRO_NOEXCEPT;
KAVRO_API KavroQueryHandle* boltffi_method_class_kavro_ffi_kavro_query_old_testament(
    const KavroQueryHandle* self) KAVRO_NOEXCEPT;
KAVRO_API KavroQueryHandle* boltffi_method_class_kavro_ffi_kavro_query_new_testament(
    const KavroQueryHandle* self) KAVRO_NOEXCEPT;
KAVRO_API KavroQueryHandle* boltffi_method_class_kavro_ffi_kavro_query_genre(
    const KavroQueryHandle* self, const uint8_t* genre, size_t genre_len) KAVRO_NOEXCEPT;
KAVRO_API KavroQueryHandle* boltffi_method_class_kavro_ffi_kavro_query_exclude_genre(
    const KavroQueryHandle* self, const uint8_t* genre, size_t genre_len) KAVRO_NOEXCEPT;
KAVRO_API KavroQueryHandle* boltffi_method_class_kavro_ffi_kavro_query_book(
    const KavroQueryHandle* self, const uint8_t* book, size_t book_len) KAVRO_NOEXCEPT;
KAVRO_API KavroQueryHandle* boltffi_method_class_kavro_ffi_kavro_query_exclude_book(
    const KavroQueryHandle* self, const uint8_t* book, size_t book_len) KAVRO_NOEXCEPT;
KAVRO_API KavroQueryHandle* boltffi_method_class_kavro_ffi_kavro_query_inside(
    const KavroQueryHandle* self, const uint8_t* passage, size_t passage_len) KAVRO_NOEXCEPT;
KAVRO_API KavroQueryHandle* boltffi_method_class_kavro_ffi_kavro_query_any_overlap(
    const KavroQueryHandle* self, const uint8_t* passage, size_t passage_len) KAVRO_NOEXCEPT;
KAVRO_API KavroQueryHandle* boltffi_method_class_kavro_ffi_kavro_query_explicit_overlap(
    const KavroQueryHandle* self, const uint8_t* passage, size_t passage_len) KAVRO_NOEXCEPT;
KAVRO_API KavroQueryHandle* boltffi_method_class_kavro_ffi_kavro_query_exact_overlap(
    const KavroQueryHandle* self, const uint8_t* passage, size_t passage_len) KAVRO_NOEXCEPT;
KAVRO_API KavroQueryHandle* boltffi_method_class_kavro_ffi_kavro_query_exclude_overlap(
    const KavroQueryHandle* self, const uint8_t* passage, size_t passage_len) KAVRO_NOEXCEPT;
KAVRO_API void boltffi_release_class_kavro_ffi_kavro_query(KavroQueryHandle* handle) KAVRO_NOEXCEPT;

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* KAVRO_H */
