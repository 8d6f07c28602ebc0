# Runs every subcommand of tesvo-cli on things that are not readable files (a folder,
# and natively a named pipe that nobody writes to) and checks that each one ends at
# once with its "cannot read" message, prints nothing and fails.
# Variables: CLI, EMULATOR and PATH_PREFIX (empty natively; under Wine the drive of the
# Unix root), FOLDER (a scratch folder), FIFO (ON to try a named pipe).
set(command ${CLI})
if(EMULATOR)
  set(command ${EMULATOR} ${CLI})
endif()

file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER}/a-folder ${FOLDER}/out)
set(targets ${FOLDER}/a-folder)
if(FIFO)
  execute_process(COMMAND mkfifo ${FOLDER}/a-pipe RESULT_VARIABLE made)
  if(NOT made EQUAL 0)
    message(FATAL_ERROR "mkfifo failed")
  endif()
  list(APPEND targets ${FOLDER}/a-pipe)
endif()

foreach(target IN LISTS targets)
  foreach(subcommand xml view report)
    set(arguments ${subcommand} ${PATH_PREFIX}${target})
    if(subcommand STREQUAL "report")
      list(APPEND arguments 0 ${PATH_PREFIX}${FOLDER}/out)
    endif()
    execute_process(COMMAND ${command} ${arguments} TIMEOUT 20
                    OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE result)
    if(result EQUAL 0 OR NOT errors MATCHES "cannot read" OR NOT output STREQUAL "")
      message(FATAL_ERROR "tesvo-cli ${arguments} gave \"${result}\", \"${output}\", \"${errors}\"")
    endif()
  endforeach()
endforeach()
file(REMOVE_RECURSE ${FOLDER})
