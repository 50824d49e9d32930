# How a test program joins CTest, the same call for both backends.
include(GoogleTest)

# tesselo_discover_tests(target [gtest_discover_tests arguments...])
# Discovers the GoogleTest cases of target. On Windows they run under Wine,
# with the prefix made before discovery and the persistent wineserver as a
# fixture; elsewhere this is gtest_discover_tests itself.
function(tesselo_discover_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "PROPERTIES")
  set(properties ${arg_PROPERTIES})
  if(CMAKE_CROSSCOMPILING_EMULATOR AND TARGET wine_prefix)
    add_dependencies(${target} wine_prefix)
    list(APPEND properties FIXTURES_REQUIRED wine_server)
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
  if(CMAKE_CROSSCOMPILING_EMULATOR AND TARGET wine_prefix)
    set_tests_properties(${ARGN} PROPERTIES FIXTURES_REQUIRED wine_server)
  endif()
endfunction()
