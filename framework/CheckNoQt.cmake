# Fails when a source outside the Qt backend includes a Qt header. Those
# targets are compiled without Qt's include paths anyway; this names the file
# and the line, and also catches headers that only the backend compiles.
#   cmake -DROOT=<source dir> -DSTAMP=<file to touch> -P CheckNoQt.cmake
set(globs
  app/*.h app/*.cpp view/*.h view/*.cpp engine/*.h engine/*.cpp
  framework/core/*.h framework/core/*.cpp framework/sdk/*.h)
file(GLOB files "${ROOT}/framework/*.h")
set(found "")
foreach(glob IN LISTS globs)
  file(GLOB_RECURSE more "${ROOT}/${glob}")
  list(APPEND files ${more})
endforeach()
list(REMOVE_DUPLICATES files)
foreach(file IN LISTS files)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*<Q")
  foreach(line IN LISTS lines)
    file(RELATIVE_PATH name "${ROOT}" "${file}")
    string(APPEND found "\n  ${name}: ${line}")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "Qt is for framework/qt/ alone; these include it:${found}")
endif()
file(TOUCH "${STAMP}")
