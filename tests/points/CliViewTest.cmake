# Runs "tesvo-cli view" once and checks what it printed, its exit status, and that
# the data file was left byte for byte as it was.
#   CLI, EMULATOR (empty natively), FILE: the command and the data file
#   ARGS: the teacher and period positions, separated by "|" (may be empty)
#   EXPECTED: the file holding the exact standard output; or
#   FAILS=ON: the command must fail with a message on standard error and print nothing
string(REPLACE "|" ";" positions "${ARGS}")
set(before "")
if(EXISTS "${FILE_ON_DISK}")
  file(SHA256 "${FILE_ON_DISK}" before)
endif()

execute_process(COMMAND ${EMULATOR} "${CLI}" view "${FILE}" ${positions}
                OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)

if(FAILS)
  if(status EQUAL 0)
    message(FATAL_ERROR "expected a failure, got status 0 and output:\n${output}")
  endif()
  if(errors STREQUAL "")
    message(FATAL_ERROR "expected a message on standard error")
  endif()
  if(NOT output STREQUAL "")
    message(FATAL_ERROR "expected no output, got:\n${output}")
  endif()
else()
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "status ${status}: ${errors}")
  endif()
  file(READ "${EXPECTED}" expected)
  if(NOT output STREQUAL expected)
    message(FATAL_ERROR "output differs from ${EXPECTED}:\n--- got\n${output}--- expected\n${expected}")
  endif()
endif()

if(EXISTS "${FILE_ON_DISK}")
  file(SHA256 "${FILE_ON_DISK}" after)
  if(NOT before STREQUAL after)
    message(FATAL_ERROR "the data file ${FILE_ON_DISK} was changed")
  endif()
endif()
