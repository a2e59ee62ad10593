# Runs a fuzz target once over every kept case file; any crash fails the test.
file(GLOB files ${CASES}/*)
if(files)
  execute_process(COMMAND ${FUZZER} -runs=1 ${files} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "fuzz cases failed: ${rc}")
  endif()
endif()
