/* The public header compiles on its own, as strict C99 and (the same file
 * built again) as C++11; built, never run. */
#include "kavro.h"

/* The version numbers are integers the preprocessor can compare, the
 * version string a string literal. */
#if !defined(KAVRO_VERSION_MAJOR) || !defined(KAVRO_VERSION_MINOR) ||                      \
    !defined(KAVRO_VERSION_PATCH) || KAVRO_VERSION_MAJOR < 0 || KAVRO_VERSION_MINOR < 0 || \
    KAVRO_VERSION_PATCH < 0
#error "kavro.h: the version numbers must be integer constants"
#endif
static const char kavro_version[] = KAVRO_VERSION_STRING;

int kavro_header_check(void) {
  FfiBuf buf = boltffi_buf_with_len(0);
  FfiString s = {NULL, 0, 0};
  boltffi_free_buf(buf);
  return boltffi_last_error_message(&s) + (int)sizeof kavro_version;
}
