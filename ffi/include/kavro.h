/* kavro.h: the C interface of the kavro shared library (libkavro.so).
 *
 * The header is valid C99 and valid C++11 or later (C++ needs noexcept); it
 * needs nothing but itself and the standard headers it includes. From the
 * top: the version, memory, errors, threads, the runtime functions, the wire
 * encoding of records, argument failures, and the four classes.
 *
 * Memory. Every argument and result that is not a number, a flag or a handle
 * travels as bytes in the library's little-endian wire encoding (section
 * "Wire encoding"). Bytes arguments are a pointer and a length that the
 * caller owns; they are read during the call only and may be freed as soon
 * as it returns. Buffers and strings that the library returns belong to the
 * caller, who gives each one back exactly once: an FfiBuf to
 * boltffi_free_buf, an FfiString to boltffi_free_string. Handles are
 * released exactly once with the release function of their class.
 *
 * Errors. A call that rejects an argument stores a message in the calling
 * thread's last-error slot and returns its failure result: NULL, the empty
 * buffer {NULL, 0, 0, 1} or false (section "Argument failures"). Read the
 * message with boltffi_last_error_message. A successful call leaves the slot
 * alone, so a message may be older than the last call. No class function
 * returns NULL or the empty buffer when it succeeds, except where the
 * result alone cannot tell: contains and overlaps (false is also a real
 * "no") and the five calls with an `out` parameter (the empty buffer is also
 * their success). For those, empty the slot first (boltffi_clear_last_error,
 * or read it) and look at it after the call: a message means the call
 * failed. Failures of the data itself (bad JSON, an unknown book in a query)
 * are not argument failures: they come back as an error record (section
 * "Classes").
 *
 * Threads. Any thread may call any function, and several threads may use
 * one handle at once: no function changes the value behind a handle. Release
 * a handle only when no other thread is using it. The last-error slot is per
 * thread.
 *
 * From Python (ctypes): declare FfiBuf and FfiString as ctypes.Structure
 * with the fields below in the same order (c_void_p for ptr, c_size_t for
 * the rest), handles as c_void_p, bool as c_bool, bytes arguments as
 * c_char_p with their length, and set restype and argtypes of every function
 * called: ctypes otherwise assumes an int result, which cuts handles short
 * and breaks every FfiBuf result.
 *
 * Examples. A comment line that starts with '>' is an example, which the
 * library's tests run as written; the '>' lines of one block run on one
 * Kavro. A line with "->" is a call and its answer: parse "R" (in book
 * style name, or "as abbreviation", "as osis"), search "T" (the passages
 * found, "A | B"; with "in bytes", "in chars" or "in utf16" also where each
 * one is in that unit), search_with "T" and contradiction (with the query
 * of the block), and build (options_build: "built", or "error" when the
 * message is the pattern engine's own). "nothing" is none or no match, and
 * "error: M" an error record with the message M. The lines before the
 * first call set the Kavro up: data, merge and remove give their JSON to
 * one KavroOptions, format a KavroFormat made by format_with_json, and
 * context book and context heading their string; without them the Kavro is
 * kavro_new's. A query line holds the query of the calls after it, one
 * KavroQuery method and its argument per entry. In a quoted argument \n is
 * a line feed, \r a carriage return, \" a quote and \u{1F600} a
 * character. */
#ifndef KAVRO_H
#define KAVRO_H

#include <stdbool.h> /* bool */
#include <stddef.h>  /* size_t */
#include <stdint.h>  /* uint8_t, int32_t, uint32_t */

/* The version of this header and of the library it declares. These three
 * lines are the only place that states it: the build reads them to name
 * the shared object (libkavro.so.MAJOR.MINOR.PATCH, with the SONAME
 * libkavro.so.MAJOR), the pkg-config file kavro.pc and the CMake package
 * kavro. A new MAJOR means the interface changed incompatibly. */
#define KAVRO_VERSION_MAJOR 0
#define KAVRO_VERSION_MINOR 1
#define KAVRO_VERSION_PATCH 0
/* The three numbers joined by dots, as a string literal (through the two
 * helper macros after it). */
#define KAVRO_VERSION_STRING               \
  KAVRO_VERSION_TEXT_(KAVRO_VERSION_MAJOR) \
  "." KAVRO_VERSION_TEXT_(KAVRO_VERSION_MINOR) "." KAVRO_VERSION_TEXT_(KAVRO_VERSION_PATCH)
#define KAVRO_VERSION_TEXT_(n) KAVRO_VERSION_QUOTE_(n)
#define KAVRO_VERSION_QUOTE_(n) #n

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

/* One allocation of bytes. len bytes from ptr are the content; cap is the
 * size of the allocation, 0 when the buffer owns nothing (ptr is then NULL
 * or a placeholder that must not be read). align is the alignment the
 * allocation was made with, 1 in every buffer this library returns:
 * boltffi_free_buf frees with cap and align, and frees nothing when align
 * is not a power of two or cap is above 2^63 - align. Give buffers back as
 * they came; a host never sets these fields. The empty buffer is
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
 * library makes one (see boltffi_pending_cancel). */
typedef struct BoltffiPending* PendingHandle;

/* ---- Runtime functions ---------------------------------------------------
 *
 * A host of this library needs four of them: boltffi_free_buf,
 * boltffi_free_string, boltffi_last_error_message and
 * boltffi_clear_last_error. */

KAVRO_API void boltffi_free_buf(FfiBuf buf) KAVRO_NOEXCEPT;
KAVRO_API void boltffi_free_string(FfiString s) KAVRO_NOEXCEPT;

/* Moves this thread's last-error message into *out (the empty string when
 * there is none) and empties the slot. A string already in *out is freed
 * first, so pass a zeroed FfiString or one you no longer need. Returns 1 when
 * out is NULL, else 0. */
KAVRO_API int32_t boltffi_last_error_message(FfiString* out) KAVRO_NOEXCEPT;
/* Empties this thread's slot. */
KAVRO_API void boltffi_clear_last_error(void) KAVRO_NOEXCEPT;

/* The other six complete the runtime interface that every library with
 * this calling convention exports, so that a generic host runtime finds the
 * whole set. A host of this library never needs them: its calls take bytes
 * as a pointer and a length, never as a library buffer; no result is a
 * bare wire string (strings sit inside options and records, so
 * boltffi_buf_into_string fails on every result); and it has no callbacks
 * and no asynchronous calls. */

/* A library-owned copy of len bytes; NULL or len 0 gives the empty buffer. */
KAVRO_API FfiBuf boltffi_buf_from_bytes(const uint8_t* bytes, size_t len) KAVRO_NOEXCEPT;
/* A zero-filled library-owned buffer of len bytes; 0 gives the empty buffer. */
KAVRO_API FfiBuf boltffi_buf_with_len(size_t len) KAVRO_NOEXCEPT;
/* Consumes a buffer holding exactly one wire string and returns its text,
 * reusing the allocation; {NULL, 0, 0} when the buffer is not exactly one
 * valid UTF-8 wire string (the buffer is freed either way). */
KAVRO_API FfiString boltffi_buf_into_string(FfiBuf buf) KAVRO_NOEXCEPT;
/* The buffer of a failed host callback: the marker "BOLTFFI_CALLBACK", the
 * byte 1, the message length (32-bit) and the message as UTF-8. A NULL
 * message stands for "foreign callback failed". */
KAVRO_API FfiBuf boltffi_callback_error(const uint8_t* message, size_t len) KAVRO_NOEXCEPT;
/* pending_cancel sets the flag; pending_free drops the reference, the flag
 * going with its last one. NULL does nothing. */
KAVRO_API void boltffi_pending_cancel(PendingHandle handle) KAVRO_NOEXCEPT;
KAVRO_API void boltffi_pending_free(PendingHandle handle) KAVRO_NOEXCEPT;

/* ---- Wire encoding ----------------------------------------------------
 *
 * A result buffer holds exactly one encoded value and nothing else (len
 * equals cap). Integers are little-endian; nothing is aligned or padded:
 * each value follows the one before it directly.
 *
 *   u8         1 byte, unsigned: book ids, chapters, verses, chapter counts
 *   u32        4 bytes, unsigned: offsets, lines, columns, lengths, counts
 *   i32        4 bytes, signed (two's complement): variant tags and kinds
 *   string     u32 n, then n bytes of UTF-8; no terminator
 *   option<T>  u8 0 for none; or u8 1, then the T
 *   list<T>    u32 count, then that many T, one after the other
 *   bytes      u32 count, then that many bytes
 *
 * Every length and count is a u32: no string or list on the wire is longer
 * than 2^32 - 1 bytes or elements. So a text argument is at most 2^32 - 1
 * bytes and every offset into it fits in a u32. A result that would need a
 * longer string or list is not encoded: the call returns its empty result
 * with the last error "result too large to encode".
 *
 * The records, fields in wire order.
 *
 * Passage (17 bytes, plus the bytes of the three strings, plus the
 * segments):
 *   u8             book      the book's id in the data
 *   string         name      the book's display name, e.g. "John", in
 *                            every book style
 *   string         text      the passage written out with the book in the
 *                            call's book style, e.g. "John 3:16-18"
 *   list<Segment>  segments  in the order written
 *   string         osis      e.g. "John.3.16-John.3.18"; empty when the
 *                            book has no OSIS code
 * As an argument, a passage is read for its book and segments alone: name,
 * text and osis must be present and valid UTF-8 (empty will do) but are
 * ignored. The book is not checked against the data, and numbers are taken
 * as they are: zero, backwards ranges and chapters past a book's end all
 * pass. A passage returned by parse or search can be passed back as it is.
 *
 * Segment: an i32 tag, then the fields of its variant.
 *   tag 0, Verses:    u8 chapter, u8 verse,
 *                     option<u8 end chapter, u8 end verse>
 *                     (7 bytes without an end, 9 with one)
 *   tag 1, Chapters:  u8 chapter, option<u8 end chapter>
 *                     (6 bytes without an end, 7 with one)
 * A verse range inside one chapter repeats the chapter in its end. In bytes:
 *   3:16      0 0 0 0  3 16 0
 *   3:16-18   0 0 0 0  3 16 1  3 18
 *   3:16-4:2  0 0 0 0  3 16 1  4 2
 *   5         1 0 0 0  5 0
 *   5-7       1 0 0 0  5 1  7
 * So "John 3:16" as a passage argument is the 24 bytes
 *   43  0 0 0 0  0 0 0 0  1 0 0 0  0 0 0 0 3 16 0  0 0 0 0
 * (book, empty name, empty text, one segment, empty osis).
 *
 * Match, one reference found by a search:
 *   Passage  passage
 *   u32      start    where the reference begins: its book name, or the
 *                     first digit of a bare reference
 *   u32      end      just past its last character
 *   u32      line     the line of start, counted from 1; only a line feed
 *                     ends a line (a carriage return before it belongs to
 *                     the line it ends)
 *   u32      column   where start lies in its line, counted from 1: a
 *                     match at the start of a line is in column 1
 * start, end and column count in the offset unit of the call: bytes of the
 * UTF-8 text, characters (Unicode scalar values) or UTF-16 code units. The
 * column is start minus the offset of its line's first character, plus 1,
 * both in that unit, so a character of four UTF-8 bytes before the match
 * adds 4 to it in bytes, 1 in characters and 2 in UTF-16 code units. The
 * offsets of a Completion count the same way. Matches come in the order of
 * their start.
 *   > search "\n\u{1F600} John 3:16" in bytes -> John 3:16 at 6-15, line 2, column 6
 *   > search "\n\u{1F600} John 3:16" in chars -> John 3:16 at 3-12, line 2, column 3
 *   > search "\n\u{1F600} John 3:16" in utf16 -> John 3:16 at 4-13, line 2, column 4
 *   > search "Read:\r\nJohn 3:16" in bytes -> John 3:16 at 7-16, line 2, column 1
 *
 * Completion, one proposal while a reference is typed:
 *   string   label        what a menu shows, e.g. "John 3:16"
 *   i32      kind         0 book, 1 chapter (a whole chapter or a chapter
 *                         range), 2 verse
 *   u32      start        insert_text replaces the text from start
 *   u32      end          up to end, which is always the cursor
 *   string   insert_text
 * start and end count in the offset unit of the call.
 *
 * BookInfo, one book of the data (14 bytes, plus the bytes of the three
 * strings):
 *   u8       id
 *   string   name          the display name
 *   string   abbreviation  the display abbreviation
 *   string   osis          the OSIS code; empty when the book has none
 *   u8       chapters      0 when the data has no verse counts for it
 *                          (255 for a book of more chapters)
 *
 * GenreInfo, one genre:
 *   string   title
 *   bytes    books   the ids of its books, ascending
 *
 * VerseRange, the verses one segment covers (4 bytes):
 *   u8 start chapter, u8 start verse, u8 end chapter, u8 end verse
 * An end verse of 0 ends a chapter whose verse count the data lacks.
 *
 * Error record, the failure of a fallible call's data (see "Classes"):
 *   i32      kind     0 configuration (with_config, format_with_json,
 *                     options_build), 1 query (search_with, contradiction)
 *   string   message  the whole message
 *
 * Optional book id (find_book): the 1 byte 0, or the 2 bytes 1 and the id.
 *
 * The verse list (verses) is the one result that is not wire-encoded: the
 * (chapter, verse) byte pairs one after the other, len = 2 * verses, no
 * count. An empty list has len 0, cap 0 and a ptr that is not NULL but must
 * not be read; give it to boltffi_free_buf like any other buffer.
 *
 * ---- Argument failures ------------------------------------------------
 *
 * Arguments are checked in order, the receiver first, and the first bad one
 * ends the call: it returns NULL, the empty buffer or false and stores one
 * of these last-error messages ({name} is the parameter's name in this
 * header, {len} the length passed with it):
 *
 *   "__boltffi_receiver: null class handle"   self is NULL
 *   "format: null class handle"               format is NULL
 *   "query: null class handle"                query is NULL
 *   "{name}: null pointer with non-zero length (buf_len={len})"
 *   "{name}: wire decode failed: {error} (buf_len={len})", {error} being
 *       BufferTooSmall           the bytes end before the value does (an
 *                                argument of length 0 included)
 *       InvalidValue(OptionTag)  an option flag other than 0 or 1
 *       InvalidValue(EnumTag)    a segment tag other than 0 or 1
 *   "{name}: invalid UTF-8 (buf_len={len})"   a string argument, or a
 *                                passage's name, text or osis, that is not
 *                                valid UTF-8
 *   "invalid enum discriminant for OffsetUnit"   unit above 2; the same
 *                                with BookStyle (book_style or style above
 *                                2) and Testament (testament above 1)
 *   "out of memory"
 *
 * search and search_with also fail, with the same empty result (search_with
 * leaves *out alone), where a heading pattern that PCRE2 runs reaches a
 * limit (see options_context_heading); the last error names the limit and
 * the byte B of the text where the attempt that reached it starts:
 *   "heading pattern: step budget of {n} steps spent at byte {B}"
 *   "heading pattern: backtracking memory limit of 64 MiB reached at byte {B}"
 *   "heading pattern: match limit of 4294967295 steps for one attempt
 *       reached at byte {B}"
 *   "heading pattern: engine error {code} at byte {B}"   any other failure
 *       of PCRE2, which none of its documented causes makes possible here
 * They never give part of the references.
 *
 * Bytes after a complete string or passage argument are ignored. A passage
 * record where a string is expected, or the reverse, fails with
 * BufferTooSmall or reads as something else: check which one a parameter
 * takes. */

/* ---- Classes ----------------------------------------------------------
 *
 * Four classes are reached through opaque handles:
 *   Kavro         one reference data set with its matcher and format: it
 *                 parses, searches, completes and formats references and
 *                 lists books and genres;
 *   KavroOptions  how a Kavro is built: reference data and patches as
 *                 JSON, the book of bare references, the format;
 *   KavroFormat   how passages are written: book style, separators, flags;
 *   KavroQuery    the restrictions of one search: testaments, genres,
 *                 books and passages to keep or leave out.
 * Every constructor and builder method returns a new handle (constructors
 * return NULL only when out of memory), which the caller releases exactly
 * once with the release function of its class; builder methods leave their
 * receiver as it was, so each step of a chain is a handle of its own to
 * release. No function keeps a handle it is given: a format or query may be
 * released right after the call that reads it.
 *
 * Arguments, by parameter:
 *   strings    every const uint8_t* with a length, except the passages
 *              below: a wire string (u32 length, then that many bytes of
 *              UTF-8), e.g. "abc" is 3 0 0 0 'a' 'b' 'c'. This includes
 *              the `passage` of the five KavroQuery passage methods, which
 *              is a reference as people write it, e.g. "John 3".
 *   passages   the `passage` of format_passage, verse_ranges and verses,
 *              and outer, inner, a and b: a Passage record (see "Wire
 *              encoding").
 *   unit       offsets in results and the cursor: 0 bytes of the UTF-8
 *              text, 1 characters, 2 UTF-16 code units.
 *   book_style, style   which string of a book a passage's `text` (and a
 *              completion's label and insert_text) starts with: 0 the name
 *              ("John 3:16"), 1 the abbreviation ("Jn 3:16"), 2 the OSIS
 *              code ("John 3:16", "Gen 1:1"). It does not change a passage's
 *              `name` (always the name) or `osis`. Every book has a name
 *              and an abbreviation; only the OSIS code can be missing (in
 *              caller data), and a book without a string in the style in
 *              force gives no passage: parse and format_passage return
 *              none, search drops the match, complete proposes nothing for
 *              it.
 *   testament  0 old, 1 new: the book ids 1 to 39 and 40 to 66, whatever
 *              the data.
 *   enabled    a C bool; any non-zero byte counts as true.
 *   out        see below.
 * The JSON texts that with_config, format_with_json and the data methods
 * of KavroOptions read are described in kavro.md (ffi/include/kavro.md in
 * the source tree; <docdir>/kavro.md when installed, <docdir> being
 * share/doc/kavro below the prefix unless configured otherwise).
 *
 * The five calls with an `out` parameter (with_config, search_with,
 * contradiction, format_with_json, options_build) can also fail on their
 * data: they then return an encoded error record and leave *out alone,
 * without touching the last error. On success they return the empty buffer
 * and write the result to *out, without reading or freeing what *out held;
 * with out NULL the result is dropped. On a bad argument they return the
 * empty buffer, store the last error and leave *out alone. So a non-empty
 * result is a failure of the data; to tell a success from a bad argument,
 * set *out to NULL (or the empty buffer) before the call and see whether it
 * was written, or clear the last error first. */

typedef struct KavroHandle KavroHandle;
typedef struct KavroFormatHandle KavroFormatHandle;
typedef struct KavroQueryHandle KavroQueryHandle;
typedef struct KavroOptionsHandle KavroOptionsHandle;

/* Kavro */
/* The embedded default data (66 books, their genres and verse counts) and
 * the default format. */
KAVRO_API KavroHandle* boltffi_init_class_kavro_ffi_kavro_new(void) KAVRO_NOEXCEPT;
/* *out: a new Kavro on reference data read from JSON (parts left out are
 * the defaults); JSON or data that does not read is a configuration error
 * record. */
KAVRO_API FfiBuf boltffi_init_class_kavro_ffi_kavro_with_config(const uint8_t* config_json,
                                                                size_t config_json_len,
                                                                KavroHandle** out) KAVRO_NOEXCEPT;
/* option<Passage>: the whole string read as OSIS ("John.3.16"), else the
 * first book name in it with the numbers after it on its line ("see John
 * 3:16-18; 4:1 and more" gives John 3:16-18; 4:1), checked against the
 * data's verse counts; none when there is none, or when the book has no
 * string in book_style. Text after the reference is ignored. Only the first
 * book name is tried: when no reference starts there, the result is none,
 * whatever follows. The passage's text is written with this Kavro's format
 * (a KavroOptions format, or the default), with the book in book_style.
 *
 * Numbers. Chapters and verses are numbers from 0 to 255. In a written
 * reference one to three digits make a number, 255 when its value is 255
 * or more ("999" is 255); four or more digits end the reference where they
 * stand. The reference is read from the left one piece at a time (a
 * chapter, a verse or a range; pieces are separated by ',' or ';'), and
 * each piece must exist in the book's verse counts (a book without verse
 * counts takes any number). The first piece that does not exist ends the
 * reference, and the pieces before it are the passage. That piece is cut
 * back and kept in two cases: a verse written after a '.' ("John 3.40" is
 * John 3), and a range whose number right after the dash is 255 or more
 * ("John 3:16-300" is John 3:16). Inside a list, the number before that
 * '.' is kept as the list reads a bare number there: after ',' and a verse
 * it is a verse of the same chapter, after ';' (or ',' and a chapter) a
 * chapter ("John 3:16, 4.60" is John 3:16 and verse 3:4, "John 3:16; 4.60"
 * John 3:16 and chapter 4). The reference then ends after what was kept: a
 * search finds "John 3:16-300" at bytes 0 to 9. A verse after a
 * second chapter is never cut back: in "John 3:16-4:300" and "John
 * 3-4:300" it is read as 255 and checked against chapter 4, which lacks
 * it, so neither gives a passage. An OSIS string is not checked against
 * the verse counts and takes numbers up to 255, leading zeros allowed; a
 * larger number makes it no OSIS string, and it is read as written text.
 *   > parse "John 3:16 and more" -> John 3:16
 *   > parse "John 3:999" -> nothing
 *   > parse "John 3:1000" -> John 3
 *   > parse "John 3:16-300" -> John 3:16
 *   > search "John 3:16-300" in bytes -> John 3:16 at 0-9, line 1, column 1
 *   > parse "John 3:16-4:300" -> nothing
 *   > parse "John 3-4:300" -> nothing
 *   > parse "John 3:16-40" -> nothing
 *   > parse "John 3.40" -> John 3
 *   > parse "John 3:16, 4.60" -> John 3:16,4
 *   > search "John 3:16; 4.60 and John 3, 4.60" -> John 3:16; 4 | John 3,4
 *   > parse "John 3:16, 3:40, 4:1" -> John 3:16
 *   > parse "John 3:16;\n4:1" -> John 3:16
 *   > parse "Gen 51:1 and John 3:16" -> nothing
 *   > parse "John.3.255" -> John 3:255
 *   > parse "John.3.256" -> John 3
 * Without verse counts every number stands:
 *   > data {"books": [{"id": 43, "book": "John", "abbreviation": "Jn"}], "chapter_verses": {}}
 *   > parse "John 3:999" -> John 3:255
 *   > parse "John 3:16-300" -> John 3:16-255
 *   > parse "John 3-4:300" -> John 3:1-4:255
 *   > parse "John 3:1000" -> John 3
 *
 * Roman numerals. A chapter may be written as a Roman numeral in the
 * letters i, v, x, l and c, all lower or all upper case: the canonical
 * forms from i to cclv (1 to 255), so "iiii", "ic" and "cclvi" are none.
 * Verses are written in digits: a numeral where a verse would stand ends
 * the reference ("John 3:xv" gives nothing, "John 3:16, xv" John 3:16).
 * A numeral glued to the book name is read only when the name ends with a
 * full stop ("Ps.xxiii"); "Psalmsxxiii" is a word. A bare numeral, ',' and
 * a number in digits are a chapter and a verse ("John iii, 15"). A lone
 * capital I followed by white space and a lower-case letter, or directly
 * by an apostrophe (' or U+2019) and a letter, is the English pronoun, not
 * a numeral, wherever numbers are read: "Luke 2, I came" and "Luke 2, I'm
 * sure" are Luke 2 and "John I read it" is no reference, while "John I,
 * 5", "Ps. I. 3", "Acts I", "John I'" and "Matthew V" keep their numerals
 * (a blank line before the lower-case word ends the sentence: "Acts I"
 * stays chapter 1).
 *   > parse "Acts ii" -> Acts 2
 *   > parse "John iii, 15" -> John 3:15
 *   > parse "Job v. 3" -> Job 5:3
 *   > parse "Ps CXIX" -> Psalm 119
 *   > parse "Ps.xxiii:1" -> Psalm 23:1
 *   > parse "Psalmsxxiii:1" -> nothing
 *   > parse "Ps iiii" -> nothing
 *   > parse "Luke 2, I came" -> Luke 2
 *   > parse "Luke 2, I'm sure" -> Luke 2
 *   > search "Mark 4, I\u{2019}d say, and John I'" -> Mark 4 | John 1
 *   > parse "John I read it" -> nothing
 *   > parse "John I, 5" -> John 1:5
 *   > search "Romans 8, I think, as Ps. I. 3 and Acts I\n\nsay" -> Romans 8 | Psalm 1:3 | Acts 1
 * After a verse, "f" adds the verse after it and "ff" runs to the end of
 * the chapter (with or without a space before them); only a lower-case f
 * counts. A letter from a to d right after a verse number marks a part of
 * the verse and is passed over: the whole verse is read.
 *   > parse "John 3:16f" -> John 3:16-17
 *   > parse "John 3:16ff" -> John 3:16-36
 *   > parse "John 3:16F" -> John 3
 *   > parse "John 3:16a" -> John 3:16
 *   > parse "John 3:16b-18" -> John 3:16-18
 *
 * The Kavro's format, the call's book style:
 *   > format {"chapter_verse": ".", "join_adjacent": true}
 *   > parse "1 John 3:16, 17" -> 1 John 3.16-17
 *   > parse "1 John 3:16, 17" as abbreviation -> 1 Jn 3.16-17
 *   > parse "1 John 3:16, 17" as osis -> 1John 3.16-17 */
KAVRO_API FfiBuf boltffi_method_class_kavro_ffi_kavro_parse(const KavroHandle* self,
                                                            const uint8_t* reference,
                                                            size_t reference_len,
                                                            uint32_t book_style) KAVRO_NOEXCEPT;
/* list<Match>: every reference in text, offsets in unit, each passage
 * written with this Kavro's format (a KavroOptions format, or the
 * default). After a book name the numbers are read as parse reads them
 * (see "Numbers" and "Roman numerals" there), across single line feeds (a
 * blank line ends them); a book name whose first piece does not exist is
 * no match.
 *   > search "John 3:16 and more" -> John 3:16
 *   > search "John 3:999, Mark 1:1" -> Mark 1:1
 *   > search "John 3:16-300 and John 3:1000" -> John 3:16 | John 3
 *   > search "John 3:16;\n4:1 and John 3:16;\n\n4:1" -> John 3:16; 4:1 | John 3:16
 *
 * Book names in text. A single space between two characters of a name
 * that are not white space, as the data write it ("1 John", "Song of
 * Solomon"), reads one word space of any kind in the text: a space
 * separator (general category Zs: U+0020, the no-break spaces U+00A0 and
 * U+202F, the thin space U+2009 and the rest), or one line break (LF or
 * CR LF) with any spaces and tabs beside it, where the text was wrapped. A
 * tab alone, two or more spaces (the columns of a table) and a blank line
 * (two paragraphs) are no space inside a name. What matches stands for the
 * name as the data write it: the match is that book's, and it starts at
 * the first byte of the name as written. parse and heading patterns read
 * names in text the same way; find_book, the data, the patches and
 * completion's book proposals take names as the data write them.
 *   > search "1\u{A0}John 3:16 and Song of\u{A0}Solomon 2:1" -> 1 John 3:16 | Song of Solomon 2:1
 *   > search "see 1\nJohn 3:16" in bytes -> 1 John 3:16 at 4-15, line 1, column 5
 *   > search "1\u{9}John 3:16 and Day 1   John 1, and 1\n\nJohn 3:17" -> John 3:16 | John 1 | John 3:17
 *   > parse "1\u{202F}Cor 13:4" -> 1 Corinthians 13:4
 *
 * Where a reference ends. A reference in running text, named or bare,
 * ends where the next book name starts, even inside its numbers, whether a
 * number follows that name or not, and whether it gives a match or not: in
 * "John 3:16 1 John 4:8" the 1 after the verse starts "1 John", and in
 * "Gen 1:1; 2 Kingdoms 7:14" the 2 starts "2 Ki", so the list ends before
 * it. Three kinds of name are the reference's own number instead:
 *   - a name that starts with a number (digits, or a numeral word such as
 *     I or III) does not start at a number that the reference before it
 *     reads as its own chapter or verse and that directly follows its book
 *     name or one of its ':' (white space of any kind between), or its '.'
 *     (nothing between). The number stays the reference's, and the name is
 *     read from its next word if that is a name: "Gen 1:1 John 3:16" is
 *     Genesis 1:1 and John 3:16, "Gen 1 John 3:16" Genesis 1 and John 3:16,
 *     "Rom 8:1 John Stott wrote" Romans 8:1 and "John 3:1 Sam 99" John
 *     3:1; so a list written one reference a line reads as written. A full
 *     stop and white space end a sentence ("John 3. 1 John 4:8" is John 3
 *     and 1 John 4:8), and a number the reference does not read stays with
 *     the name ("Is 1 John 3:16": "Is 1" is no reference, so this is 1 John
 *     3:16). After ',', ';' or a dash, and after a verse number, a numbered
 *     name starts where it stands;
 *   - a name that starts with a digit and runs straight into a letter of
 *     either case (no space or full stop between), where that digit
 *     directly follows, white space allowed, the reference's book name or
 *     one of its ':' or '.': in "John 3:1 said" and "John 1 SAID", "1 Sa"
 *     (1 Samuel) leaves the verse or chapter 1 in place. After ',', ';' or
 *     a dash such a name ends the list ("Rom 8:28; 1 Corinthian" is Romans
 *     8:28), and so does a name that starts with a numeral word (I, II,
 *     III) wherever it stands;
 *   - a name that no number follows, or that runs into a letter, and that
 *     is itself a Roman numeral: in "Ps lv" the Leviticus abbreviation
 *     "lv" is chapter 55.
 * A name that runs straight into a letter is a word and never a match,
 * and it hides no name that starts inside it: with a footnote number
 * before it, "1 Ps 23:1" is Psalm 23:1 ("1 P" is a name of 1 Peter).
 *   > search "Gen 1:1 John 3:16" -> Genesis 1:1 | John 3:16
 *   > search "John 3:1 Sam 99" -> John 3:1
 *   > search "Gen 1 John 3:16 and Rom 8:1 John Stott wrote" -> Genesis 1 | John 3:16 | Romans 8:1
 *   > search "John 3. 1 John 4:8 and Is 1 John 3:16" -> John 3 | 1 John 4:8 | 1 John 3:16
 *   > search "Gen 1:1\nJohn 3:16\n1 John 4:8 and John 3:16 1 John 4:8" -> Genesis 1:1 | John 3:16 | 1 John 4:8 | John 3:16 | 1 John 4:8
 *   > search "John 3:1 said that, Rom 8:2 since" -> John 3:1 | Romans 8:2
 *   > search "Gen 1:1 simply, 2 Cor 3:2 cover" -> Genesis 1:1 | 2 Corinthians 3:2
 *   > search "Rom 8:28; 1 Corinthian 13:4, and Gen 1:1; 2 Kingdoms 7:14" -> Romans 8:28 | Genesis 1:1
 *   > search "John 3:16, 2 Kingsley said, and John 3:16\u{2013}2 Kingsley" -> John 3:16 | John 3:16
 *   > search "Ps lv, 3 and 1 Ps 23:1; Ezek 34:11-16." -> Psalm 55:3 | Psalm 23:1 | Ezekiel 34:11-16
 *
 * Letters glued to a number. Where the numbers stop at a ':', '.' or dash
 * left without its number, because the number after it has letters glued
 * to it, or a unit after it (% or one of U+00A2 U+00A3 U+00A5 U+00B0
 * U+2030 U+2031 U+2032 U+2033 U+20AC U+2103 U+2109, spaces, U+00A0 or
 * U+202F allowed between), search takes the whole reference for a
 * measurement and finds no match there ("John 3:16-18kg", "John 3:5%",
 * "John 3:16, 4:5kg"). parse reads the numbers before that separator as
 * the list reads them: "John 3:16, 4:5kg" is John 3:16 and verse 3:4. A
 * number with letters or a unit after ',' or ';' only ends the list: "John
 * 3:16, 17kg" is John 3:16. A verse letter (a to d) and "f" or "ff" belong
 * to the number, and letters after a space end the reference as any word
 * does.
 *   > search "John 3:16abc, John 3:16kg, John 3:16, 4:5kg, John 3:5\u{A0}\u{2103}" -> nothing
 *   > parse "John 3:16kg" -> John 3
 *   > parse "John 3:16, 4:5kg" -> John 3:16,4
 *   > search "John 3:16, 17kg and John 3:16; 17 %" -> John 3:16 | John 3:16
 *   > search "John 3:16a, John 3:16f, John 3:16 kg" -> John 3:16 | John 3:16-17 | John 3:16
 *
 * A number glued to a name. A chapter in digits right after a book name,
 * with no space or full stop between ("Gen5:1", "1Jn3:16"), makes a
 * reference in search only where a piece of the list read from it starts
 * with a chapter, ':' or '.', and a verse ("Gen5.1", "Gen5, 6:1"): "Gen5",
 * "Gen5ff", "Gen5-6" and "Gen5-6:1" are none, while "Gen 5" and "Gen.5"
 * are Genesis 5. parse reads no name glued to its digits: to parse such a
 * name is a word, as a name glued to letters is, and the first name it
 * tries is a later one ("Gen5:1 and Gen 5:2" gives Genesis 5:2).
 *   > search "Gen5:1, 1Jn3:16 and Gen5.2" -> Genesis 5:1 | 1 John 3:16 | Genesis 5:2
 *   > search "Gen5, Gen5ff, Gen5-6 and Gen5-6:1" -> nothing
 *   > search "Gen5, 6:1 and Gen 5, Gen.5" -> Genesis 5; 6:1 | Genesis 5 | Genesis 5
 *   > parse "Gen5:1" -> nothing
 *   > parse "Gen5:1 and Gen 5:2" -> Genesis 5:2
 *
 * Ambiguous names. A name that the data mark ambiguous (kavro.md lists
 * the 31 of the default data, "Num", "Ex", "Col", "Mat", "Act" and "Is"
 * among them) is an ordinary word where it stands alone before its
 * numbers: it makes a reference only where a piece of its list starts
 * with a chapter, ':' and a verse, or '.' in place of ':' when the name is
 * written with a full stop. "Num 20", "Ex 20", "Col 3" and "Col 3.1" are
 * no reference; "Col 3:1", "Col. 3.1" and "Col 3; 4:1" are. parse,
 * find_book, completion and queries do not look at the mark.
 *   > search "Is 40 and Is 40:1, Is. 40.2, Is 40.3, Is. 40" -> Isaiah 40:1 | Isaiah 40:2
 *   > search "Num 20, Ex 20, Col 3 and Col 3.1" -> nothing
 *   > search "Col 3:1 and Col. 3.2" -> Colossians 3:1 | Colossians 3:2
 *   > search "Col 3; 4:1 and Col 3-4:1" -> Colossians 3; 4:1
 *   > parse "Col 3" -> Colossians 3
 *
 * Text written as OSIS. search reads no OSIS string: "Jude.1" or
 * "Gen.1.1-Gen.1.3" in a text is read as any written reference, a book
 * name and its numbers with '.' between chapter and verse, each book name
 * starting a reference of its own. So in a text "Jude.1" is Jude 1:1 (in
 * a book of one chapter a bare number is a verse) and "Gen.1.1-Gen.1.3"
 * is two references, while parse, given either as the whole string, reads
 * it as OSIS: the whole chapter Jude 1, and Genesis 1:1-3. Only a search
 * name starts a reference in search: an OSIS code that is none ("Phlm" of
 * Philemon) starts none.
 *   > search "Jude.1 and Gen.1.1-Gen.1.3" -> Jude 1:1 | Genesis 1:1 | Genesis 1:3
 *   > parse "Jude.1" -> Jude 1
 *   > parse "see Jude.1" -> Jude 1:1
 *   > parse "Gen.1.1-Gen.1.3" -> Genesis 1:1-3
 *   > search "Phlm.1.4 and Philem.1.4" -> Philemon 1:4
 *
 * Runs without white space. A book name inside a run of 64 or more bytes
 * with no ASCII white space (space, tab, line feed, form feed or carriage
 * return) starts no reference: such a run is a link, an identifier or a
 * list written without spaces ("John.3.16;John.3.17;..."), not prose. The
 * run is counted in bytes of UTF-8 on both sides of the name's first byte,
 * up to the white space before and after it: a vertical tab, a no-break
 * space and every character beyond ASCII belong to it. Bare references
 * (of a context book or heading) are not held to it. parse reads such
 * text as ever, up to its first reference. Below, the first link is 63
 * bytes long and the second 64; after "Link:" a space or a form feed
 * ends the run, which is then the link's 58 bytes, while a vertical tab
 * or a no-break space joins "Link:" to it (64 and 65 bytes); the list is
 * 69 bytes.
 *   > search "http://example.org/bible/John.3.16?version=web&notes=on&lang=en" -> John 3:16
 *   > search "https://example.org/bible/John.3.16?version=web&notes=on&lang=en" -> nothing
 *   > parse "https://example.org/bible/John.3.16?version=web&notes=on&lang=en" -> John 3:16
 *   > search "Link: https://example.org/bible/John.3.16?version=web&lang=en-GB" -> John 3:16
 *   > search "Link:\u{C}https://example.org/bible/John.3.16?version=web&lang=en-GB" -> John 3:16
 *   > search "Link:\u{B}https://example.org/bible/John.3.16?version=web&lang=en-GB" -> nothing
 *   > search "Link:\u{A0}https://example.org/bible/John.3.16?version=web&lang=en-GB" -> nothing
 *   > search "John.3.16;John.3.17;John.3.18;John.3.19;John.3.20;John.3.21;John.3.22" -> nothing
 *   > parse "John.3.16;John.3.17;John.3.18;John.3.19;John.3.20;John.3.21;John.3.22" -> John 3:16
 *
 *   > context book "John"
 *   > search "https://example.org/bible/read?at=3:16&version=web&notes=on&lang=en" -> John 3:16 */
KAVRO_API FfiBuf boltffi_method_class_kavro_ffi_kavro_search(const KavroHandle* self,
                                                             const uint8_t* text, size_t text_len,
                                                             uint32_t unit) KAVRO_NOEXCEPT;
/* *out: list<Match> as search gives it, only the references the query
 * keeps. A query entry naming an unknown book or genre, or a passage that
 * does not read, is a query error record: unknown book "X", unknown genre
 * "X" or could not parse the passage "X". One bad entry is reported: the
 * first in a fixed order of the query's lists, not the first one added.
 * The lists are checked in this order: testaments, genres, books, excluded
 * testaments, excluded genres, excluded books, then the passages of
 * inside, any_overlap, explicit_overlap, exact_overlap and exclude_overlap;
 * the entries of one list in the order they were added.
 *   > query inside "Nowhere 1", book "Xyz"
 *   > search_with "John 3:16" -> error: unknown book "Xyz"
 *   > query exclude_overlap "Nowhere 1", inside "John 99", exclude_book "Xyz"
 *   > search_with "John 3:16" -> error: unknown book "Xyz"
 *   > query exclude_overlap "Nowhere 1", inside "John 99"
 *   > search_with "John 3:16" -> error: could not parse the passage "John 99" */
KAVRO_API FfiBuf boltffi_method_class_kavro_ffi_kavro_search_with(const KavroHandle* self,
                                                                  const uint8_t* text,
                                                                  size_t text_len, uint32_t unit,
                                                                  const KavroQueryHandle* query,
                                                                  FfiBuf* out) KAVRO_NOEXCEPT;
/* *out: option<string>, a sentence saying why the query can match nothing;
 * errors as search_with. Three combinations are recognised, tested in this
 * order, and no others:
 *   1. genres or books are included, testaments too, and no included genre
 *      or book has a book in an included testament (what is excluded does
 *      not count here): "no included genre or book is in the included
 *      testaments";
 *   2. passages are included (inside, any_overlap, explicit_overlap,
 *      exact_overlap), and none lies in a book the query searches: "P is in
 *      books that aren't searched" ("P1, P2 are ..."), naming them all;
 *   3. passages are excluded too (exclude_overlap), and each included
 *      passage in a searched book lies inside an excluded one: "P is within
 *      the outside passages (E1, E2)", naming those included passages and
 *      every excluded one.
 * A searched book is one that the query's testaments, genres and books,
 * included and excluded, leave in; passages are named as they were added.
 * Any other query gives none, even one that matches nothing, such as one
 * that excludes every book and includes no passage.
 *   > query testament 0, book "John"
 *   > contradiction -> no included genre or book is in the included testaments
 *   > query book "Mark", inside "John 3:16", any_overlap "Rom 1"
 *   > contradiction -> John 3:16, Rom 1 are in books that aren't searched
 *   > query book "John", inside "John 3:16", inside "Rom 1", exclude_overlap "John 3"
 *   > contradiction -> John 3:16 is within the outside passages (John 3)
 *   > query testament 1, exclude_testament 1
 *   > contradiction -> nothing
 *   > search_with "John 3:16" -> nothing */
KAVRO_API FfiBuf boltffi_method_class_kavro_ffi_kavro_contradiction(const KavroHandle* self,
                                                                    const KavroQueryHandle* query,
                                                                    FfiBuf* out) KAVRO_NOEXCEPT;
/* list<Completion> for the text with the cursor at `cursor`, counted in
 * unit, written with this Kavro's format in book_style; a limit of 0 is no
 * limit. A cursor inside a character (a UTF-8 sequence or a surrogate pair)
 * or past the end gives the empty list. */
KAVRO_API FfiBuf boltffi_method_class_kavro_ffi_kavro_complete(const KavroHandle* self,
                                                               const uint8_t* text, size_t text_len,
                                                               uint32_t cursor, uint32_t unit,
                                                               uint32_t book_style,
                                                               uint32_t limit) KAVRO_NOEXCEPT;
/* The same, written with format's options (its book style included). */
KAVRO_API FfiBuf boltffi_method_class_kavro_ffi_kavro_complete_with(
    const KavroHandle* self, const uint8_t* text, size_t text_len, uint32_t cursor, uint32_t unit,
    const KavroFormatHandle* format, uint32_t limit) KAVRO_NOEXCEPT;
/* option<string>: the passage written with format's options; none when the
 * book is unknown or has no string in the format's book style. */
KAVRO_API FfiBuf boltffi_method_class_kavro_ffi_kavro_format_passage(
    const KavroHandle* self, const uint8_t* passage, size_t passage_len,
    const KavroFormatHandle* format) KAVRO_NOEXCEPT;
/* list<VerseRange>, one per segment. */
KAVRO_API FfiBuf boltffi_method_class_kavro_ffi_kavro_verse_ranges(
    const KavroHandle* self, const uint8_t* passage, size_t passage_len) KAVRO_NOEXCEPT;
/* The verse list, not wire-encoded: (chapter, verse) byte pairs, len =
 * 2 * verses, no count (see "Wire encoding"). The empty list has len 0 and
 * a ptr that is not NULL; a failure has ptr NULL. */
KAVRO_API FfiBuf boltffi_method_class_kavro_ffi_kavro_verses(const KavroHandle* self,
                                                             const uint8_t* passage,
                                                             size_t passage_len) KAVRO_NOEXCEPT;
/* Whether outer holds every verse of inner, and whether a and b share a
 * verse, by the verse counts of the first passage's book; passages of
 * different books do neither. false is also the answer to a bad argument:
 * clear the last error before the call and read it after a false. */
KAVRO_API bool boltffi_method_class_kavro_ffi_kavro_contains(const KavroHandle* self,
                                                             const uint8_t* outer, size_t outer_len,
                                                             const uint8_t* inner,
                                                             size_t inner_len) KAVRO_NOEXCEPT;
KAVRO_API bool boltffi_method_class_kavro_ffi_kavro_overlaps(const KavroHandle* self,
                                                             const uint8_t* a, size_t a_len,
                                                             const uint8_t* b,
                                                             size_t b_len) KAVRO_NOEXCEPT;
/* list<BookInfo>, in ascending id order. */
KAVRO_API FfiBuf boltffi_method_class_kavro_ffi_kavro_books(const KavroHandle* self) KAVRO_NOEXCEPT;
/* list<GenreInfo>, in the order of the data. */
KAVRO_API FfiBuf boltffi_method_class_kavro_ffi_kavro_genres(const KavroHandle* self)
    KAVRO_NOEXCEPT;
/* Optional book id, [0] or [1, id], of a book's name or one of the
 * abbreviations the data list for it, in any case, with white space around
 * and full stops after it ignored ("john", "Jn.", "1 John"). */
KAVRO_API FfiBuf boltffi_method_class_kavro_ffi_kavro_find_book(const KavroHandle* self,
                                                                const uint8_t* name,
                                                                size_t name_len) KAVRO_NOEXCEPT;
/* option<GenreInfo> of a genre's title or abbreviation, looked up as
 * find_book looks up books, a space counting as a hyphen. */
KAVRO_API FfiBuf boltffi_method_class_kavro_ffi_kavro_find_genre(const KavroHandle* self,
                                                                 const uint8_t* name,
                                                                 size_t name_len) KAVRO_NOEXCEPT;
KAVRO_API void boltffi_release_class_kavro_ffi_kavro(KavroHandle* handle) KAVRO_NOEXCEPT;

/* KavroFormat: created with book style 0 (names) and the separators of
 * "John 3:16-18,20; 4:1" (book " ", chapter_verse ":", range "-",
 * verse_separator ",", chapter_separator "; "); each setter returns a copy
 * with one option changed. */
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
/* Off by default. On: a range across chapters that starts at verse 1 is
 * written without it ("3:1-4:2" becomes "3-4:2"). */
KAVRO_API KavroFormatHandle*
boltffi_method_class_kavro_ffi_kavro_format_omit_first_verse_of_chapter_range(
    const KavroFormatHandle* self, bool enabled) KAVRO_NOEXCEPT;
/* Off by default. On: neighbouring segments that continue each other are
 * joined ("3:16,17" becomes "3:16-17"). Verses join only within a chapter:
 * the later one must start in the chapter where the earlier ends, at the
 * next verse, so "3:36, 4:1" stays two segments. Whole chapters join
 * across chapters ("3, 4" becomes "3-4"); a whole chapter and a verse
 * never join.
 *   > format {"join_adjacent": true}
 *   > parse "John 3:16, 17, 3:18-20" -> John 3:16-20
 *   > parse "John 3:36, 4:1" -> John 3:36; 4:1
 *   > parse "John 3, 4, 5-6" -> John 3-6
 *   > parse "John 3, 4:1" -> John 3; 4:1 */
KAVRO_API KavroFormatHandle* boltffi_method_class_kavro_ffi_kavro_format_join_adjacent(
    const KavroFormatHandle* self, bool enabled) KAVRO_NOEXCEPT;
/* On by default. Off: references into a book of one chapter leave the
 * chapter out ("Jude 1:3" becomes "Jude 3"). */
KAVRO_API KavroFormatHandle*
boltffi_method_class_kavro_ffi_kavro_format_chapter_in_single_chapter_books(
    const KavroFormatHandle* self, bool enabled) KAVRO_NOEXCEPT;
/* The receiver's options with the top-level keys of a JSON object laid over
 * them; *out: a new KavroFormat handle. JSON that does not read as format
 * options (an unknown key, a value of the wrong type) is a configuration
 * error record. */
KAVRO_API FfiBuf boltffi_method_class_kavro_ffi_kavro_format_with_json(
    const KavroFormatHandle* self, const uint8_t* json, size_t json_len,
    KavroFormatHandle** out) KAVRO_NOEXCEPT;
KAVRO_API void boltffi_release_class_kavro_ffi_kavro_format(KavroFormatHandle* handle)
    KAVRO_NOEXCEPT;

/* KavroOptions: how a Kavro is built; created with the default data, no
 * patches, no context and the default format. The setters check nothing:
 * JSON texts, the context book and the heading pattern are read only by
 * build, every time it runs. */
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
/* The book of bare references (a chapter and verse without a book, such as
 * "3:16"), named as find_book takes it; it wins over a heading pattern.
 *   > context book "John"
 *   > search "see 3:16 and Mark 1:1" -> John 3:16 | Mark 1:1
 *   > search "see 3:1 said that" -> John 3:1
 *
 *   > context book "Hezekiah"
 *   > build -> error: unknown book `Hezekiah` */
KAVRO_API KavroOptionsHandle* boltffi_method_class_kavro_ffi_kavro_options_context_book(
    const KavroOptionsHandle* self, const uint8_t* book, size_t book_len) KAVRO_NOEXCEPT;
/* A heading pattern: a regular expression in which every "{book}" stands
 * for any book name of the data (a case-insensitive group named book),
 * each read as search reads names in text (word spaces included).
 * Bare references take the book of the last heading above them, and are
 * not read above the first. The pattern is matched in multi-line mode (^
 * and $ at line feeds), in the syntax kavro.md lists under "Heading
 * patterns": Perl-style, with Unicode \d \w \s and POSIX classes, \p{..}
 * properties, (?i) and the other inline flags, and named groups written
 * (?<name>...) or (?P<name>...). In the examples, as in C, a quoted
 * pattern doubles its backslashes.
 *   > context heading "^## {book}"
 *   > search "3:1\n## John\nsee 3:16, 4:1\n## Acts\n\n2:1" -> John 3:16; 4:1 | Acts 2:1
 *
 *   > context heading "^#\\s*{book}\\s*$"
 *   > search "#\u{3000}Mark\u{2003}\nsee 1:1" -> Mark 1:1
 *
 * $ matches before a line feed only, so in text with CRLF line ends a
 * pattern that ends a heading at the line end takes the carriage return
 * with \r?$. A match whose book group took no part, or names no book,
 * starts no region: the bare references after it keep the book before it.
 *   > context heading "^# {book}$"
 *   > search "# John\r\nsee 3:16" -> nothing
 *
 *   > context heading "^# {book}\\r?$"
 *   > search "# John\r\nsee 3:16" -> John 3:16
 *
 *   > context heading "^# (?:{book}|Notes)"
 *   > search "# John\nsee 3:16\n# Notes\nsee 3:17" -> John 3:16 | John 3:17
 *
 * The pattern runs on a finite-automaton engine (RE2), with no step limit:
 * no text makes it give up, so no heading is ever dropped. A search reads
 * the text once, and from each heading it finds on as far as the pattern
 * could still match from there: to the end of the name for "^# {book}", to
 * the end of the line for "{book}(?:.*x)?" and "(?:.*: )?{book}", to the
 * end of the text where a part before or after the name can cross line
 * feeds ("{book}(?:[^x]*x)?", "(?s){book}(?:.*x)?"), which makes a text of
 * many headings cost the square of its length (kavro.md gives figures).
 * The build refuses, as a configuration error: "{book}" twice (a duplicate
 * group name); look-around and back-references, naming the construct and
 * its byte offset in the pattern; and what such an engine lacks (atomic
 * groups, possessive quantifiers, recursion, conditions, \K \G \R \X \Z,
 * (?x)), with the engine's own message.
 *   > context heading "{book}(?=:)"
 *   > build -> error: look-around is not supported: (?= at byte 6
 *
 *   > context heading "^# {book} (\\d+):\\1"
 *   > build -> error: back-references are not supported: \1 at byte 16
 *
 *   > context heading "{book} {book}"
 *   > build -> error
 *
 * \b and \B are Unicode word boundaries, whose word characters are those
 * of \w (letters, numbers and _). Over a text whose word characters are
 * all ASCII (English with curly quotes, dashes, no-break spaces, section
 * or degree signs, say) RE2 runs such a pattern as any other. Over a text
 * with a word character beyond ASCII (an accented or a Greek letter) a
 * backtracking engine (PCRE2) runs it instead, and over every text a
 * pattern that RE2 refuses for its size (a program too large for it, or a
 * count past 1,000, alone or by nesting), within two limits, which only a
 * pattern that backtracks without end reaches. Steps: one search spends
 * at most 100,000,000 steps plus 64 per byte of text; every attempt
 * (start position) costs 16, and one that needs more also each larger
 * limit it is run again under (64, 256, ..., the last one what is left),
 * so one attempt may take whatever is left (up to 4,294,967,295 steps).
 * Memory: the backtracking of one attempt may take 64 MiB. An attempt
 * starts on PCRE2's own stack of 32 KiB; one that needs more is run again
 * on a stack of 64 MiB, which the calling thread reserves as address
 * space the first time, keeps for its later searches and releases when it
 * ends. That run is not charged again: the attempt costs the steps it
 * would have cost on the large stack alone. A search whose attempts fit in
 * 32 KiB (\b{book}\b over prose) reserves nothing. Measured over accented
 * and Greek prose: \b{book}\b spends about 15 steps a byte and finds
 * every heading of a text of any length; ^.*\b{book}\b finds the heading
 * after a line of 16 MB; ^(?:\w+ )*{book}\b takes about 2 MiB of memory a
 * megabyte of line, and ^(?:\w+[^\w\n]+)*?{book}\b up to 16, so lines of
 * 1 MB pass both. A search that reaches a limit fails (section "Argument
 * failures" gives the messages), and a pattern that backtracks without
 * end over a line, such as "\b(a+)+$|{book}", does so over a few thousand
 * such lines. Such a pattern must also fit PCRE2 with every book name in it:
 * 65,536 code units of compiled code (the library's own additions not
 * counted), some 3,000 names of eight letters for each {book}; a larger
 * one is refused when the options are built, with "regular expression is
 * too large: about N code units for PCRE2, which runs \b and \B, at most
 * 65536", N being what the pattern with every name would take.
 *   > context heading "^\\W*{book}\\b"
 *   > search "** John\u{E9} **\nsee 3:16\n** John **\nsee 3:17" -> John 3:17 */
KAVRO_API KavroOptionsHandle* boltffi_method_class_kavro_ffi_kavro_options_context_heading(
    const KavroOptionsHandle* self, const uint8_t* pattern, size_t pattern_len) KAVRO_NOEXCEPT;
/* A copy of the format's options: how the built Kavro writes passages. */
KAVRO_API KavroOptionsHandle* boltffi_method_class_kavro_ffi_kavro_options_format(
    const KavroOptionsHandle* self, const KavroFormatHandle* format) KAVRO_NOEXCEPT;
/* *out: a new Kavro handle. JSON that does not read, data or patches that
 * are refused, a context book the data lack (unknown book `X`) or a heading
 * pattern that does not compile is a configuration error record. */
KAVRO_API FfiBuf boltffi_method_class_kavro_ffi_kavro_options_build(
    const KavroOptionsHandle* self, KavroHandle** out) KAVRO_NOEXCEPT;
KAVRO_API void boltffi_release_class_kavro_ffi_kavro_options(KavroOptionsHandle* handle)
    KAVRO_NOEXCEPT;

/* KavroQuery: created empty; each method returns a copy with one entry
 * added. A search with the query keeps a reference when its book is in one
 * of the added testaments (if any were added) and in one of the added
 * genres or books (if any), and in no excluded testament, genre or book;
 * when passages were added by inside, any_overlap, explicit_overlap or
 * exact_overlap, the reference must also meet one of those passages, from
 * whichever of the four lists (one is enough, not one of each list): lie
 * inside a passage of inside, overlap one of any_overlap, overlap one of
 * explicit_overlap with its verse-level segments (whole chapters do not
 * count) or cover exactly the verses of one of exact_overlap; and it must
 * overlap no passage added by exclude_overlap.
 * Genres and books are names or abbreviations; passages are strings holding
 * a reference as people write it ("John 3", "Rom 8:1-11"), not Passage
 * records. Nothing is checked until a Kavro uses the query (search_with,
 * contradiction).
 *   > query inside "Gen 1", any_overlap "John 3:16-18", exclude_overlap "Gen 1:3"
 *   > search_with "Gen 1:2, Gen 1:3, John 3:18-20, Mark 1:1" -> Genesis 1:2 | John 3:18-20 */
KAVRO_API KavroQueryHandle* boltffi_init_class_kavro_ffi_kavro_query_create(void) KAVRO_NOEXCEPT;
KAVRO_API KavroQueryHandle* boltffi_method_class_kavro_ffi_kavro_query_testament(
    const KavroQueryHandle* self, uint32_t testament) KAVRO_NOEXCEPT;
KAVRO_API KavroQueryHandle* boltffi_method_class_kavro_ffi_kavro_query_exclude_testament(
    const KavroQueryHandle* self, uint32_t testament) KAVRO_NOEXCEPT;
/* testament with 0 and with 1.
 *   > data {"books": [{"id": 1, "book": "Alpha", "abbreviation": "A"}]}
 *   > query new_testament
 *   > search_with "Alpha 1:1" -> nothing */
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
/* passage: a wire string such as "John 3", not a Passage record. */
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
