# Install rules for the shared object, included from the root CMakeLists.txt:
#
#   <libdir>/libkavro.so.0.1.0, with the links libkavro.so.0 (the SONAME)
#       and libkavro.so (for the linker)
#   <includedir>/kavro.h
#   <docdir>/kavro.md, the JSON texts the library reads (share/doc/kavro by
#       default)
#   <libdir>/pkgconfig/kavro.pc
#   <libdir>/cmake/kavro/  kavroConfig.cmake, its version file and the
#       exported target kavro::kavro
#
# The core and PCRE2, RE2 and ICU are linked into the shared object, so neither
# the pkg-config file nor the CMake package names a dependency: a host
# compiles against kavro.h and links -lkavro, nothing more. Both files find
# the installed tree relative to themselves, so `cmake --install --prefix`
# and DESTDIR give a working tree wherever it lands.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(KAVRO_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/kavro)
set(KAVRO_PKGCONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

target_include_directories(kavro PUBLIC $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
install(TARGETS kavro EXPORT kavroTargets LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${PROJECT_SOURCE_DIR}/ffi/include/kavro.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${PROJECT_SOURCE_DIR}/ffi/include/kavro.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

install(EXPORT kavroTargets NAMESPACE kavro:: DESTINATION ${KAVRO_CMAKE_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/kavroConfig.cmake.in
  ${PROJECT_BINARY_DIR}/kavroConfig.cmake INSTALL_DESTINATION ${KAVRO_CMAKE_DIR})
# Compatible as the SONAME says: within one major version.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/kavroConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/kavroConfig.cmake ${PROJECT_BINARY_DIR}/kavroConfigVersion.cmake
  DESTINATION ${KAVRO_CMAKE_DIR})

# pkg-config: the prefix is found from the file's own place (${pcfiledir}),
# unless the directories were given as absolute paths.
if(IS_ABSOLUTE ${CMAKE_INSTALL_LIBDIR} OR IS_ABSOLUTE ${CMAKE_INSTALL_INCLUDEDIR})
  set(KAVRO_PC_PREFIX ${CMAKE_INSTALL_PREFIX})
else()
  file(RELATIVE_PATH KAVRO_PC_UP /${KAVRO_PKGCONFIG_DIR} /)
  string(REGEX REPLACE "/$" "" KAVRO_PC_UP "${KAVRO_PC_UP}")
  set(KAVRO_PC_PREFIX "\${pcfiledir}/${KAVRO_PC_UP}")
endif()
set(KAVRO_PC_LIBDIR ${CMAKE_INSTALL_LIBDIR})
set(KAVRO_PC_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR})
foreach(dir KAVRO_PC_LIBDIR KAVRO_PC_INCLUDEDIR)
  if(NOT IS_ABSOLUTE ${${dir}})
    set(${dir} "\${prefix}/${${dir}}")
  endif()
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/kavro.pc.in ${PROJECT_BINARY_DIR}/kavro.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/kavro.pc DESTINATION ${KAVRO_PKGCONFIG_DIR})
