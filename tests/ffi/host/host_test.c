/* A host written in C, compiled as C and linked to the shared object: every
 * call goes through kavro.h, every buffer is freed and every handle released
 * once. Exits non-zero on the first failed check. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "kavro.h"
#include "kavro_wire.h"

/* Counts failed checks across all tests; main turns it into the exit status, so a failure is
   reported without stopping the later tests. */
static int failures = 0;

#define CHECK(cond)                                                            \
  do {                                                                         \
    if (!(cond)) {                                                             \
      fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
      ++failures;                                                              \
    }                                                                          \
  } while (0)

/* Compares the length first, so memcmp never reads past the shorter text, and a zero-length text
   matches only an empty want. */
static int text_is(KavroWireText t, const char* want) {
  return t.len == strlen(want) && memcmp(t.ptr, want, t.len) == 0;
}

/* Calls with a wire string made from `text`; the argument is freed. */
typedef struct Arg {
  uint8_t* bytes;
  size_t len;
} Arg;

/* The wire string returned by kavro_wire_string is owned by the caller; each test releases it with
   free once its calls are done. */
static Arg arg(const char* text) {
  Arg a;
  a.bytes = kavro_wire_string(text, &a.len);
  return a;
}

/* Checks the passage record of John 3:16 at the reader's position. */
static void check_john_3_16(KavroWireReader* r) {
  /* The record is a book number, two texts, a segment count of 1, a kind of 0, then chapter, verse
     and a zero end byte, and a final text; fields are read in that order, so any schema change
     breaks every caller. */
  CHECK(kavro_wire_u8(r) == 43);
  CHECK(text_is(kavro_wire_text(r), "John"));
  CHECK(text_is(kavro_wire_text(r), "John 3:16"));
  CHECK(kavro_wire_u32(r) == 1);
  CHECK(kavro_wire_u32(r) == 0); /* Verses */
  CHECK(kavro_wire_u8(r) == 3);
  CHECK(kavro_wire_u8(r) == 16);
  CHECK(kavro_wire_u8(r) == 0); /* no end */
  CHECK(text_is(kavro_wire_text(r), "John.3.16"));
}

static void test_parse(KavroHandle* k) {
  Arg a = arg("John 3:16");
  FfiBuf buf = boltffi_method_class_kavro_ffi_kavro_parse(k, a.bytes, a.len, 0);
  KavroWireReader r = kavro_wire_reader(buf.ptr, buf.len);
  /* A returned buffer is exactly its length with byte alignment; the leading byte 1 is checked
     before the record. */
  CHECK(buf.cap == buf.len && buf.align == 1);
  CHECK(kavro_wire_u8(&r) == 1);
  check_john_3_16(&r);
  /* r.ok stays true only if no read ran past the end, and pos == len proves no trailing bytes. */
  CHECK(r.ok && r.pos == r.len);
  boltffi_free_buf(buf);
  free(a.bytes);
}

static void test_search(KavroHandle* k) {
  /* A line feed, U+1F600 and a space before the reference. */
  static const struct {
    uint32_t unit, start, end, column;
  } rows[] = {{0, 6, 15, 6}, {1, 3, 12, 3}, {2, 4, 13, 4}};
  /* The prefix is 6 bytes, 3 code points or 4 UTF-16 units, matching starts of 6, 3 and 4 for
     units 0, 1 and 2; each end is start plus the 9 units of "John 3:16", and columns count from 1
     after the line feed. */
  Arg a = arg("\n\xF0\x9F\x98\x80 John 3:16");
  size_t i;
  for (i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
    /* The same argument is searched once per unit, so it is freed only after the loop. */
    FfiBuf buf = boltffi_method_class_kavro_ffi_kavro_search(k, a.bytes, a.len, rows[i].unit);
    KavroWireReader r = kavro_wire_reader(buf.ptr, buf.len);
    CHECK(kavro_wire_u32(&r) == 1);
    check_john_3_16(&r);
    CHECK(kavro_wire_u32(&r) == rows[i].start);
    CHECK(kavro_wire_u32(&r) == rows[i].end);
    CHECK(kavro_wire_u32(&r) == 2); /* line */
    CHECK(kavro_wire_u32(&r) == rows[i].column);
    CHECK(r.ok && r.pos == r.len);
    boltffi_free_buf(buf);
  }
  free(a.bytes);
}

static void test_complete(KavroHandle* k) {
  Arg a = arg("Joh");
  /* The cursor 3 sits at the end of "Joh", and the limit 1 keeps the list to one suggestion. */
  FfiBuf buf = boltffi_method_class_kavro_ffi_kavro_complete(k, a.bytes, a.len, 3, 0, 0, 1);
  KavroWireReader r = kavro_wire_reader(buf.ptr, buf.len);
  CHECK(kavro_wire_u32(&r) == 1); /* limit 1 */
  CHECK(text_is(kavro_wire_text(&r), "John"));
  CHECK(kavro_wire_u32(&r) == 0); /* Book */
  CHECK(kavro_wire_u32(&r) == 0); /* start */
  CHECK(kavro_wire_u32(&r) == 3); /* end: the cursor */
  /* The trailing text is read only to advance the reader for the end-of-buffer check. */
  kavro_wire_text(&r);
  CHECK(r.ok && r.pos == r.len);
  boltffi_free_buf(buf);
  free(a.bytes);
}

static void test_format_chain(KavroHandle* k) {
  /* John 3:16-18 as a passage argument: book 43, empty texts, one segment. */
  static const uint8_t passage[] = {43, 0, 0, 0, 0, 0,  0, 0, 0,  1, 0, 0, 0,
                                    0,  0, 0, 0, 3, 16, 1, 3, 18, 0, 0, 0, 0};
  Arg tilde = arg("~"), dot = arg("."), json = arg("{\"range\": \" to \"}");
  /* Each builder call returns a new handle and leaves its input as it was, so all five handles
     stay valid and each is released separately. */
  KavroFormatHandle* base = boltffi_init_class_kavro_ffi_kavro_format_create();
  KavroFormatHandle* sep =
      boltffi_method_class_kavro_ffi_kavro_format_book_separator(base, tilde.bytes, tilde.len);
  KavroFormatHandle* cv =
      boltffi_method_class_kavro_ffi_kavro_format_chapter_verse(sep, dot.bytes, dot.len);
  KavroFormatHandle* osis = boltffi_method_class_kavro_ffi_kavro_format_book(cv, 2);
  KavroFormatHandle* from_json = NULL;
  /* On success the error buffer is empty and from_json is set through the out-parameter. */
  FfiBuf error =
      boltffi_method_class_kavro_ffi_kavro_format_with_json(osis, json.bytes, json.len, &from_json);
  FfiBuf buf;
  KavroWireReader r;
  CHECK(error.len == 0 && from_json != NULL);

  buf = boltffi_method_class_kavro_ffi_kavro_format_passage(k, passage, sizeof passage, from_json);
  r = kavro_wire_reader(buf.ptr, buf.len);
  CHECK(kavro_wire_u8(&r) == 1);
  /* The JSON adds the range separator " to " on top of the separators set by the chain. */
  CHECK(text_is(kavro_wire_text(&r), "John~3.16 to 18"));
  boltffi_free_buf(buf);

  buf = boltffi_method_class_kavro_ffi_kavro_format_passage(k, passage, sizeof passage, base);
  r = kavro_wire_reader(buf.ptr, buf.len);
  CHECK(kavro_wire_u8(&r) == 1);
  /* Formatting with base gives the default form, which shows the chain did not change it. */
  CHECK(text_is(kavro_wire_text(&r), "John 3:16-18")); /* the first handle is unchanged */
  boltffi_free_buf(buf);

  boltffi_release_class_kavro_ffi_kavro_format(from_json);
  boltffi_release_class_kavro_ffi_kavro_format(osis);
  boltffi_release_class_kavro_ffi_kavro_format(cv);
  boltffi_release_class_kavro_ffi_kavro_format(sep);
  boltffi_release_class_kavro_ffi_kavro_format(base);
  free(tilde.bytes);
  free(dot.bytes);
  free(json.bytes);
}

static void test_contradiction(KavroHandle* k) {
  Arg john = arg("John");
  KavroQueryHandle* empty = boltffi_init_class_kavro_ffi_kavro_query_create();
  KavroQueryHandle* old = boltffi_method_class_kavro_ffi_kavro_query_old_testament(empty);
  KavroQueryHandle* q = boltffi_method_class_kavro_ffi_kavro_query_book(old, john.bytes, john.len);
  /* The out buffer starts as the empty buffer and is filled by the call; it is freed after
     reading, along with the empty result that marks success. */
  FfiBuf out = {NULL, 0, 0, 1};
  FfiBuf result = boltffi_method_class_kavro_ffi_kavro_contradiction(k, q, &out);
  KavroWireReader r = kavro_wire_reader(out.ptr, out.len);
  CHECK(result.len == 0);
  CHECK(kavro_wire_u8(&r) == 1);
  CHECK(text_is(kavro_wire_text(&r), "no included genre or book is in the included testaments"));
  CHECK(r.ok && r.pos == r.len);
  boltffi_free_buf(out);
  boltffi_free_buf(result);
  boltffi_release_class_kavro_ffi_kavro_query(q);
  boltffi_release_class_kavro_ffi_kavro_query(old);
  boltffi_release_class_kavro_ffi_kavro_query(empty);
  free(john.bytes);
}

/* Book records carry a 1-based id byte equal to their position, three texts and a non-zero byte;
   the loop stops early if a read fails. */
static void test_books_and_genres(KavroHandle* k) {
  FfiBuf books = boltffi_method_class_kavro_ffi_kavro_books(k);
  FfiBuf genres = boltffi_method_class_kavro_ffi_kavro_genres(k);
  KavroWireReader r = kavro_wire_reader(books.ptr, books.len);
  uint32_t i, n = kavro_wire_u32(&r);
  CHECK(n == 66);
  for (i = 1; i <= n && r.ok; ++i) {
    CHECK(kavro_wire_u8(&r) == i);
    kavro_wire_text(&r);
    kavro_wire_text(&r);
    kavro_wire_text(&r);
    CHECK(kavro_wire_u8(&r) > 0);
  }
  CHECK(r.ok && r.pos == r.len);
  r = kavro_wire_reader(genres.ptr, genres.len);
  /* Only the genre count is checked, so the rest of that buffer is left unread. */
  CHECK(kavro_wire_u32(&r) == 15);
  boltffi_free_buf(books);
  boltffi_free_buf(genres);
}

static void test_argument_failure(KavroHandle* k) {
  static const char want[] = "text: null pointer with non-zero length (buf_len=3)";
  FfiString message = {NULL, 0, 0};
  /* A null pointer with a non-zero length is rejected before any work: the call returns the empty
     buffer, and the reason is kept for boltffi_last_error_message, which returns 0 when it copies
     it out. */
  FfiBuf buf = boltffi_method_class_kavro_ffi_kavro_search(k, NULL, 3, 0);
  CHECK(buf.ptr == NULL && buf.len == 0 && buf.cap == 0 && buf.align == 1);
  CHECK(boltffi_last_error_message(&message) == 0);
  CHECK(message.len == strlen(want) && memcmp(message.ptr, want, message.len) == 0);
  /* The message string is owned by the caller and is freed with the string release, not the buffer
     release. */
  boltffi_free_string(message);
}

int main(void) {
  KavroHandle* k = boltffi_init_class_kavro_ffi_kavro_new();
  CHECK(k != NULL);
  test_parse(k);
  test_search(k);
  test_complete(k);
  test_format_chain(k);
  test_contradiction(k);
  test_books_and_genres(k);
  test_argument_failure(k);
  /* The Kavro handle is released last, after every test that uses it. */
  boltffi_release_class_kavro_ffi_kavro(k);
  if (failures == 0) printf("host test passed\n");
  return failures == 0 ? 0 : 1;
}
