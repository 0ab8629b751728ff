/* The public header compiles as strict C99 on its own (built, never run). */
#include "kavro.h"

int kavro_header_check(void) {
  FfiBuf buf = boltffi_buf_with_len(0);
  FfiString s = {NULL, 0, 0};
  boltffi_free_buf(buf);
  return boltffi_last_error_message(&s);
}
