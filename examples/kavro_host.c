/* kavro_host: a C host of the kavro shared library.
 *
 *   kavro_host parse "John 3:16"
 *   kavro_host search "Read John 3:16 and Gen 1:1-3." [bytes|chars|utf16]
 *
 * Parses a reference, or searches a text, and prints the records the
 * library returns. Everything goes through kavro.h: arguments are encoded as
 * wire strings, results are read from the buffers and freed, and the handle
 * is released. */
#include <stdio.h>
#include <string.h>

#include "kavro.h"
#include "kavro_wire.h"

/* Parses a reference or searches a text given on the command line, through kavro.h alone, and
   prints the records the library returns. main encodes the argument as a wire string, makes one
   call, and reads the result buffer with a KavroWireReader; print_passage consumes one Passage
   record from that reader. An empty result means an argument failure, reported by last_error from
   the thread's slot. The reader's ok flag is checked once at the end, then the buffer, the
   argument and the handle are given back. */
static void print_text(const char* label, KavroWireText t) {
  printf("%s\"%.*s\"", label, (int)t.len, t.ptr);
}

/* One passage record: book, name, text, segments, osis. */
static void print_passage(KavroWireReader* r) {
  uint8_t book = kavro_wire_u8(r);
  uint32_t count, i;
  printf("book %u", (unsigned)book);
  print_text(", name ", kavro_wire_text(r));
  print_text(", text ", kavro_wire_text(r));
  printf(", segments [");
  count = kavro_wire_u32(r);
  /* Stops once the reader runs dry, so a corrupt count cannot drive up to 2^32 iterations of
     zeros. */
  for (i = 0; i < count && r->ok; ++i) {
    /* The tag is an i32 on the wire; 0 is Verses, anything else is read as Chapters. */
    uint32_t tag = kavro_wire_u32(r);
    uint8_t chapter = kavro_wire_u8(r);
    printf(i ? ", " : "");
    if (tag == 0) {
      uint8_t verse = kavro_wire_u8(r);
      printf("verses %u:%u", (unsigned)chapter, (unsigned)verse);
      if (kavro_wire_u8(r) == 1) {
        /* Read into a variable first because the order in which printf's arguments are evaluated
           is unspecified. For "3:16-18" the bytes 3 16 1 3 18 print "verses 3:16-3:18". */
        uint8_t end_chapter = kavro_wire_u8(r);
        printf("-%u:%u", (unsigned)end_chapter, (unsigned)kavro_wire_u8(r));
      }
    } else {
      printf("chapters %u", (unsigned)chapter);
      if (kavro_wire_u8(r) == 1) printf("-%u", (unsigned)kavro_wire_u8(r));
    }
  }
  printf("]");
  print_text(", osis ", kavro_wire_text(r));
}

static int last_error(void) {
  /* Zeroed because boltffi_last_error_message frees any string already in *out. */
  FfiString message = {0};
  boltffi_last_error_message(&message);
  fprintf(stderr, "error: %.*s\n", (int)message.len, (const char*)message.ptr);
  boltffi_free_string(message);
  return 1;
}

static int usage(void) {
  fprintf(stderr,
          "usage: kavro_host parse REFERENCE\n"
          "       kavro_host search TEXT [bytes|chars|utf16]\n");
  return 2;
}

int main(int argc, char** argv) {
  KavroHandle* kavro;
  uint8_t* arg;
  size_t arg_len;
  FfiBuf result;
  KavroWireReader r;
  int status = 0;

  if (argc < 3) return usage();
  kavro = boltffi_init_class_kavro_ffi_kavro_new();
  arg = kavro_wire_string(argv[2], &arg_len);
  if (kavro == NULL || arg == NULL) return 1;

  if (strcmp(argv[1], "parse") == 0) {
    result = boltffi_method_class_kavro_ffi_kavro_parse(kavro, arg, arg_len, 0 /* name */);
    r = kavro_wire_reader(result.ptr, result.len);
    if (result.len == 0) {
      status = last_error();
    } else if (kavro_wire_u8(&r) == 0) {
      printf("no reference\n");
    } else {
      print_passage(&r);
      printf("\n");
    }
  } else if (strcmp(argv[1], "search") == 0) {
    uint32_t unit = 0, count, i;
    /* Any other word, or none, falls back to bytes (0). */
    if (argc > 3) unit = strcmp(argv[3], "chars") == 0 ? 1 : strcmp(argv[3], "utf16") == 0 ? 2 : 0;
    result = boltffi_method_class_kavro_ffi_kavro_search(kavro, arg, arg_len, unit);
    r = kavro_wire_reader(result.ptr, result.len);
    if (result.len == 0) status = last_error();
    count = kavro_wire_u32(&r);
    for (i = 0; i < count && r.ok; ++i) {
      uint32_t start, end, line, column;
      print_passage(&r);
      /* The Match fields that follow its passage, counted in the chosen unit. */
      start = kavro_wire_u32(&r);
      end = kavro_wire_u32(&r);
      line = kavro_wire_u32(&r);
      column = kavro_wire_u32(&r);
      printf(", at %u..%u, line %u, column %u\n", start, end, line, column);
    }
  } else {
    free(arg);
    boltffi_release_class_kavro_ffi_kavro(kavro);
    return usage();
  }
  /* Checked once for the whole result, since an exhausted reader yields zeros rather than
     stopping. */
  if (!r.ok) {
    fprintf(stderr, "error: the result did not decode\n");
    status = 1;
  }
  boltffi_free_buf(result);
  free(arg);
  boltffi_release_class_kavro_ffi_kavro(kavro);
  return status;
}
