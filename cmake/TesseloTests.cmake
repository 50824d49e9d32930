# How a test program joins CTest, the same call for both backends.
include(GoogleTest)

# tesselo_discover_tests(target [WINE_GUI] [gtest_discover_tests arguments...])
# Discovers the GoogleTest cases of target. On Windows they run under Wine,
# with the persistent wineserver as a fixture; WINE_GUI runs each of them
# through tools/wine/run-gui, on an X display of its own (a 1280 x 1024
# screen). Their list is taken when CTest starts, not during the build, so
# that building starts no Wine and no display server. Elsewhere this is
# gtest_discover_tests itself.
function(tesselo_discover_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "WINE_GUI" "" "PROPERTIES")
  set(properties ${arg_PROPERTIES})
  if(TESSELO_TESTS_UNDER_WINE)
    list(APPEND properties FIXTURES_REQUIRED wine_server)
    list(APPEND arg_UNPARSED_ARGUMENTS DISCOVERY_MODE PRE_TEST)
    if(arg_WINE_GUI)
      set_property(TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR ${TESSELO_WINE_GUI})
    endif()
  endif()
  if(properties)
    gtest_discover_tests(${target} ${arg_UNPARSED_ARGUMENTS} PROPERTIES ${properties})
  else()
    gtest_discover_tests(${target} ${arg_UNPARSED_ARGUMENTS})
  endif()
endfunction()

# tesselo_windows_tests(test...): plain add_test tests that run a Windows
# program join the wineserver fixture too.
function(tesselo_windows_tests)
  if(TESSELO_TESTS_UNDER_WINE)
    set_tests_properties(${ARGN} PROPERTIES FIXTURES_REQUIRED wine_server)
  endif()
endfunction()
