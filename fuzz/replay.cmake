# Included from the root CMakeLists.txt when the tests are built: replays
# every fuzz target's seed corpus and its committed regression inputs as
# CTest tests of the main build (g++, and under the sanitizers when
# KAVRO_SANITIZE is on), without libFuzzer. A crash input copied into
# fuzz/regressions/<target>/ thus stays a test for good. Host-level targets
# link the shared object's own objects (the kavro target is defined first).
set(KAVRO_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})
file(GLOB KAVRO_FUZZ_LIB_TARGETS CONFIGURE_DEPENDS ${KAVRO_FUZZ_DIR}/lib/*_fuzzer.cc)
file(GLOB KAVRO_FUZZ_FFI_TARGETS CONFIGURE_DEPENDS ${KAVRO_FUZZ_DIR}/ffi/*_fuzzer.cc)

foreach(source IN LISTS KAVRO_FUZZ_LIB_TARGETS KAVRO_FUZZ_FFI_TARGETS)
  get_filename_component(name ${source} NAME_WE)
  string(REGEX REPLACE "_fuzzer$" "" name ${name})
  set(exe fuzz_replay_${name})
  if(source IN_LIST KAVRO_FUZZ_FFI_TARGETS)
    add_executable(${exe} ${source} ${KAVRO_FUZZ_DIR}/replay_main.cc $<TARGET_OBJECTS:kavro>)
    target_include_directories(${exe} PRIVATE
      ${PROJECT_SOURCE_DIR}/ffi/include ${PROJECT_SOURCE_DIR}/ffi/src)
  else()
    add_executable(${exe} ${source} ${KAVRO_FUZZ_DIR}/replay_main.cc)
  endif()
  target_link_libraries(${exe} PRIVATE kavro_core)
  add_test(NAME fuzz_replay.${name}
           COMMAND ${exe} ${KAVRO_FUZZ_DIR}/corpus/${name} ${KAVRO_FUZZ_DIR}/regressions/${name})
endforeach()
