# cmake -DOBJDUMP=... -DPROGRAMS=a.exe;b.exe -P CheckImports.cmake
# Fails if a program imports a DLL that a plain Windows installation lacks:
# the compiler's runtimes must be linked in.
cmake_policy(VERSION 3.25)
set(system_dlls
  advapi32 comctl32 comdlg32 gdi32 imm32 kernel32 msvcrt ole32 oleaut32 shell32
  shlwapi user32 uxtheme version winmm ws2_32)
set(failed "")
foreach(program IN LISTS PROGRAMS)
  execute_process(COMMAND ${OBJDUMP} -p ${program} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} -p ${program} failed")
  endif()
  string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
  if(NOT imports)
    message(FATAL_ERROR "${program}: no imports found; not a Windows program?")
  endif()
  foreach(line IN LISTS imports)
    string(REGEX REPLACE "DLL Name: ([^.]+)\\.[dD][lL][lL].*" "\\1" dll "${line}")
    string(TOLOWER "${dll}" dll)
    if(NOT dll IN_LIST system_dlls AND NOT dll MATCHES "^api-ms-win-")
      string(APPEND failed "\n  ${program} imports ${dll}.dll")
    endif()
  endforeach()
endforeach()
if(failed)
  message(FATAL_ERROR "imports beyond Windows' own DLLs:${failed}")
endif()
