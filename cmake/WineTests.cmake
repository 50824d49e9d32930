# Windows test programs run under Wine, in a prefix of this build tree.
#
# Building runs no Wine: the prefix is made the first time a test needs it
# (tools/wine/run and tools/wine/server make it when it is missing), test
# discovery runs when CTest starts, and every test requires the fixture that
# keeps one persistent wineserver for the whole run and stops it at the end.
# `cmake --build --preset windows --target wine_prefix` makes it by hand.

find_program(TESSELO_WINE64 NAMES wine64 PATHS /usr/lib/wine)
if(NOT TESSELO_WINE64)
  message(FATAL_ERROR "Wine is needed to run the Windows tests (scripts/deps installs wine and wine64)")
endif()

set(TESSELO_WINE_PREFIX ${PROJECT_BINARY_DIR}/wine/prefix CACHE INTERNAL "The build's Wine prefix")
set(TESSELO_WINE_TOOLS ${PROJECT_SOURCE_DIR}/tools/wine)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TESSELO_WINE_TOOLS}/run --prefix ${TESSELO_WINE_PREFIX})

add_custom_command(
  OUTPUT ${TESSELO_WINE_PREFIX}/.tesselo-prefix
  COMMAND ${TESSELO_WINE_TOOLS}/prefix --japanese ${TESSELO_WINE_PREFIX}
  DEPENDS ${TESSELO_WINE_TOOLS}/prefix ${TESSELO_WINE_TOOLS}/common.sh
  COMMENT "Making the Wine prefix"
  VERBATIM)
add_custom_target(wine_prefix DEPENDS ${TESSELO_WINE_PREFIX}/.tesselo-prefix)

add_test(NAME WineServer.Start COMMAND ${TESSELO_WINE_TOOLS}/server start ${TESSELO_WINE_PREFIX})
add_test(NAME WineServer.Stop COMMAND ${TESSELO_WINE_TOOLS}/server stop ${TESSELO_WINE_PREFIX})
set_tests_properties(WineServer.Start PROPERTIES FIXTURES_SETUP wine_server)
set_tests_properties(WineServer.Stop PROPERTIES FIXTURES_CLEANUP wine_server)

# A GUI program under Wine needs an X display: tools/wine/run-gui gives it one
# of its own, and a Wine desktop of its own on it.
set(TESSELO_WINE_GUI ${TESSELO_WINE_TOOLS}/run-gui --prefix ${TESSELO_WINE_PREFIX})
