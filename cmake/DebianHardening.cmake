# The hardening Debian builds its own packages with, for the optimised Linux
# build the .deb is made from: what `dpkg-buildflags` gives with
# DEB_BUILD_MAINT_OPTIONS=hardening=+all (fortified libc calls, the strong
# stack protector, format checks, read-only relocations bound at start-up; the
# compiler makes position-independent executables already). Only the hardening
# is taken: the build type keeps the optimisation and the debug information,
# and nothing here touches the floating-point flags the engine depends on.
#
# Debug builds (the sanitizer, fuzz and coverage presets) go without: the
# fortified calls need optimisation, and the sanitizers do the checking there.
set(tesselo_hardening_default OFF)
if(TESSELO_BACKEND STREQUAL "qt" AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU"
    AND CMAKE_BUILD_TYPE MATCHES "^(RelWithDebInfo|Release|MinSizeRel)$")
  set(tesselo_hardening_default ON)
endif()
option(TESSELO_DEBIAN_HARDENING "Build with Debian's hardening flags (dpkg-buildflags)" ${tesselo_hardening_default})
if(NOT TESSELO_DEBIAN_HARDENING)
  return()
endif()

find_program(TESSELO_DPKG_BUILDFLAGS NAMES dpkg-buildflags REQUIRED
  DOC "dpkg-buildflags, from dpkg-dev (scripts/deps installs it)")
set(tesselo_hardening_flags)
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
      ${TESSELO_DPKG_BUILDFLAGS} --get ${kind}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  # -g, -O2 and the source-path mapping belong to the build type and the
  # developer; -Wdate-time guards only what the program does not use.
  list(FILTER flags EXCLUDE REGEX "^(-g.*|-O.*|-ffile-prefix-map=.*|-fdebug-prefix-map=.*|-Wdate-time)$")
  if(flags MATCHES "fast-math|ffp-contract")
    message(FATAL_ERROR "dpkg-buildflags ${kind} changes floating point: ${flags}")
  endif()
  if(kind STREQUAL "LDFLAGS")
    add_link_options(${flags})
  else()
    add_compile_options(${flags})
  endif()
  list(APPEND tesselo_hardening_flags ${flags})
endforeach()
message(STATUS "Debian hardening: ${tesselo_hardening_flags}")
