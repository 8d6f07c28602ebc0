# Libraries that only some commands need (charts, the update, the maps page) are bound
# on their first call instead of before the program starts: Windows (and Wine) then
# spend nothing on them while the main window comes up.
#
# tesvo_link_delay_loaded(TARGET NAME...) makes a delay-import library for each NAME.dll
# from the toolchain's import library libNAME.a and links it ahead of the plain one. The
# plain library stays on the line for the few data objects some import libraries carry
# (GDI+'s C++ classes keep their cached formats there); its functions are never taken.
#
# The linker drops the call stub of an import-library member whose function is called
# only through its "__imp_" pointer, as every function declared dllimport is. In a
# delay-import library that pointer starts out at the stub, so a dropped stub leaves a
# null pointer behind. Each function of the library is therefore named undefined (the
# response file NAME.keep), which keeps every stub.
function(tesvo_link_delay_loaded target)
  foreach(name IN LISTS ARGN)
    tesvo_delay_import_library(${name} library keep)
    add_dependencies(${target} tesvo-delay-load-${name})
    target_link_libraries(${target} PUBLIC "${library}" ${name})
    target_link_options(${target} PUBLIC "LINKER:@${keep}")
  endforeach()
endfunction()

function(tesvo_delay_import_library name out_library out_keep)
  find_library(TESVO_IMPORT_LIBRARY_${name} NAMES lib${name}.a ${name} REQUIRED)
  set(import_library "${TESVO_IMPORT_LIBRARY_${name}}")
  set(folder "${CMAKE_BINARY_DIR}/delay-load")
  set(definitions "${folder}/${name}.def")
  set(library "${folder}/lib${name}-delay.a")
  set(keep "${folder}/${name}.keep")
  add_custom_command(
    OUTPUT "${library}" "${keep}"
    COMMAND "${CMAKE_COMMAND}" -DNM=${CMAKE_NM} -DIMPORT_LIBRARY=${import_library}
            -DDLL=${name}.dll -DDEFINITIONS=${definitions} -DKEEP=${keep}
            -P "${CMAKE_SOURCE_DIR}/cmake/WriteDelayDefinitions.cmake"
    COMMAND "${CMAKE_DLLTOOL}" --kill-at --input-def "${definitions}"
            --dllname ${name}.dll --output-delaylib "${library}"
    DEPENDS "${import_library}" "${CMAKE_SOURCE_DIR}/cmake/WriteDelayDefinitions.cmake"
    COMMENT "Delay-import library for ${name}.dll"
    VERBATIM)
  add_custom_target(tesvo-delay-load-${name} DEPENDS "${library}" "${keep}")
  set(${out_library} "${library}" PARENT_SCOPE)
  set(${out_keep} "${keep}" PARENT_SCOPE)
endfunction()
