# The project's warning flags, for the main build and the fuzz build alike.
# KAVRO_WERROR turns every warning into an error; scripts/test.sh builds
# everything with it, so a warning fails CI and gets fixed, not ignored.
option(KAVRO_WERROR "Treat compiler warnings as errors (CI turns this on)" OFF)
add_compile_options(-Wall -Wextra)
if(KAVRO_WERROR)
  add_compile_options(-Werror)
endif()
