# Libraries that only some commands need (charts, the update, the maps page) are bound
# on their first call instead of before the program starts: Windows (and Wine) then
# spend nothing on them while the main window comes up.
#
# tesvo_link_delay_loaded(TARGET NAME...) makes a delay-import library for each NAME.dll
# from the toolchain's import library libNAME.a and links it ahead of the plain one. The
# plain library stays on the line for the few data objects some import libraries carry
# (GDI+'s C++ classes keep their cached formats there); its functions are never taken.
function(tesvo_link_delay_loaded target)
  foreach(name IN LISTS ARGN)
    tesvo_delay_import_library(${name} library)
    add_dependencies(${target} tesvo-delay-load-${name})
    target_link_libraries(${target} PUBLIC "${library}" ${name})
  endforeach()
endfunction()

function(tesvo_delay_import_library name out_variable)
  find_library(TESVO_IMPORT_LIBRARY_${name} NAMES lib${name}.a ${name} REQUIRED)
  set(import_library "${TESVO_IMPORT_LIBRARY_${name}}")
  set(folder "${CMAKE_BINARY_DIR}/delay-load")
  set(definitions "${folder}/${name}.def")
  set(library "${folder}/lib${name}-delay.a")
  add_custom_command(
    OUTPUT "${library}"
    COMMAND "${CMAKE_COMMAND}" -DNM=${CMAKE_NM} -DIMPORT_LIBRARY=${import_library}
            -DDLL=${name}.dll -DDEFINITIONS=${definitions}
            -P "${CMAKE_SOURCE_DIR}/cmake/WriteDelayDefinitions.cmake"
    COMMAND "${CMAKE_DLLTOOL}" --kill-at --input-def "${definitions}"
            --dllname ${name}.dll --output-delaylib "${library}"
    DEPENDS "${import_library}" "${CMAKE_SOURCE_DIR}/cmake/WriteDelayDefinitions.cmake"
    COMMENT "Delay-import library for ${name}.dll"
    VERBATIM)
  add_custom_target(tesvo-delay-load-${name} DEPENDS "${library}")
  set(${out_variable} "${library}" PARENT_SCOPE)
endfunction()
