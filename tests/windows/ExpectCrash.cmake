# cmake -DRUN=tools/wine/run -DPREFIX=... -DPROGRAM=crash.exe -P ExpectCrash.cmake
# Passes only if the program started, then ended with a failing status.
cmake_policy(VERSION 3.25)
execute_process(COMMAND ${RUN} --prefix ${PREFIX} ${PROGRAM}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT out MATCHES "crashing now")
  message(FATAL_ERROR "the program did not start (status ${status}):\n${out}${err}")
endif()
if(out MATCHES "still running" OR status EQUAL 0)
  message(FATAL_ERROR "a crash ended with status ${status}, not a failure:\n${out}${err}")
endif()
