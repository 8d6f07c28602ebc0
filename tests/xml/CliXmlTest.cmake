# Runs "tesvo-cli xml" on a file the writer wrote and checks that it writes the same
# bytes back, then that a missing file is an error. Variables: CLI, EMULATOR and
# PATH_PREFIX (empty natively; under Wine the drive of the Unix root), INPUT, MISSING, OUTPUT,
# NO_ROOT (a file whose text holds no element).
set(command ${CLI})
if(EMULATOR)
  set(command ${EMULATOR} ${CLI})
endif()

execute_process(COMMAND ${command} xml ${PATH_PREFIX}${INPUT}
                OUTPUT_FILE ${OUTPUT} ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "tesvo-cli xml ${INPUT} failed (${result}): ${errors}")
endif()
file(SHA256 ${INPUT} expected)
file(SHA256 ${OUTPUT} actual)
if(NOT expected STREQUAL actual)
  message(FATAL_ERROR "tesvo-cli xml did not write the bytes of ${INPUT}; see ${OUTPUT}")
endif()

execute_process(COMMAND ${command} xml ${PATH_PREFIX}${MISSING}
                OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE result)
if(result EQUAL 0 OR NOT errors MATCHES "cannot read" OR NOT output STREQUAL "")
  message(FATAL_ERROR "tesvo-cli xml on a missing file gave ${result}, \"${output}\", \"${errors}\"")
endif()

# A text without an element: the program installs an empty root and saves it.
execute_process(COMMAND ${command} xml ${PATH_PREFIX}${NO_ROOT}
                OUTPUT_FILE ${OUTPUT} ERROR_VARIABLE errors RESULT_VARIABLE result)
file(READ ${OUTPUT} output)
file(WRITE ${OUTPUT}.expected "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\r\n<!-- no teachers yet -->\r\n<root/>\r\n")
file(SHA256 ${OUTPUT}.expected expected)
file(SHA256 ${OUTPUT} actual)
if(NOT result EQUAL 0 OR NOT actual STREQUAL expected)
  message(FATAL_ERROR "tesvo-cli xml ${NO_ROOT} gave ${result}, \"${output}\", \"${errors}\"")
endif()
