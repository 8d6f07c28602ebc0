# Writes a module-definition file that exports every function the import library
# IMPORT_LIBRARY names, with its stdcall decoration (dlltool's --kill-at strips it from the
# names looked up in the DLL), and a linker response file KEEP that names each of those
# functions undefined. Run with -DNM= -DIMPORT_LIBRARY= -DDLL= -DDEFINITIONS= -DKEEP=.
execute_process(COMMAND "${NM}" -g --defined-only "${IMPORT_LIBRARY}"
                OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cannot list the symbols of ${IMPORT_LIBRARY}")
endif()
# Functions show as " T _Name@N" on i686; the import thunks ("__imp_") and data stay out.
string(REGEX MATCHALL " T _[A-Za-z0-9_]+@[0-9]+" functions "${symbols}")
list(TRANSFORM functions REPLACE "^ T _" "")
list(REMOVE_DUPLICATES functions)
list(SORT functions)
if(NOT functions)
  message(FATAL_ERROR "no functions found in ${IMPORT_LIBRARY}")
endif()
list(JOIN functions "\n" exports)
file(WRITE "${DEFINITIONS}" "LIBRARY ${DLL}\nEXPORTS\n${exports}\n")
list(TRANSFORM functions PREPEND "--undefined=_")
list(JOIN functions "\n" undefined)
file(WRITE "${KEEP}" "${undefined}\n")
