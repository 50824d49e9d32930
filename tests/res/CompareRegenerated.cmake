# Runs the image generator into OUT and fails unless its files equal the committed ones.
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${PYTHON}" "${GENERATOR}" --out "${OUT}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the generator failed: ${status}")
endif()
foreach(name toolbar.bmp Tesselo.ico)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${OUT}/${name}" "${COMMITTED}/${name}"
    RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "${name} differs from what tools/gen_res_images.py draws; rerun it and commit")
  endif()
endforeach()
