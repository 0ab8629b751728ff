/* kavro_wire.h: the little a C host needs to speak the wire encoding of
 * kavro.h: making a string argument, and reading results one value at a
 * time. All integers are little-endian and nothing is aligned. A reader that
 * runs out of bytes stops with ok = 0 and then yields zeros and empty
 * strings, so a record can be read whole and checked once. */
#ifndef KAVRO_WIRE_H
#define KAVRO_WIRE_H

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

typedef struct KavroWireReader {
  const uint8_t* bytes;
  size_t len;
  size_t pos;
  int ok;
} KavroWireReader;

/* A string view into the reader's bytes (not NUL-terminated). */
typedef struct KavroWireText {
  const char* ptr;
  uint32_t len;
} KavroWireText;

static inline KavroWireReader kavro_wire_reader(const uint8_t* bytes, size_t len) {
  KavroWireReader r = {bytes, len, 0, 1};
  return r;
}

static inline int kavro_wire_need(KavroWireReader* r, size_t n) {
  if (!r->ok || r->len - r->pos < n) r->ok = 0;
  return r->ok;
}

static inline uint8_t kavro_wire_u8(KavroWireReader* r) {
  return kavro_wire_need(r, 1) ? r->bytes[r->pos++] : 0;
}

static inline uint32_t kavro_wire_u32(KavroWireReader* r) {
  uint32_t v = 0;
  int i;
  if (!kavro_wire_need(r, 4)) return 0;
  for (i = 3; i >= 0; --i) v = (v << 8) | r->bytes[r->pos + (size_t)i];
  r->pos += 4;
  return v;
}

static inline KavroWireText kavro_wire_text(KavroWireReader* r) {
  KavroWireText t = {"", 0};
  uint32_t n = kavro_wire_u32(r);
  if (!kavro_wire_need(r, n)) return t;
  t.ptr = (const char*)(r->bytes + r->pos);
  t.len = n;
  r->pos += n;
  return t;
}

/* A wire string argument for `text` (NUL-terminated), malloc'd; *len gets
 * its size. Free it with free(). */
static inline uint8_t* kavro_wire_string(const char* text, size_t* len) {
  size_t n = strlen(text);
  uint8_t* out = (uint8_t*)malloc(n + 4);
  if (out == NULL) return NULL;
  out[0] = (uint8_t)n;
  out[1] = (uint8_t)(n >> 8);
  out[2] = (uint8_t)(n >> 16);
  out[3] = (uint8_t)(n >> 24);
  memcpy(out + 4, text, n);
  *len = n + 4;
  return out;
}

#endif /* KAVRO_WIRE_H */
