# Build-time step: writes the resource script of the ribbon from its markup. The
# compiled markup names its labels and images by resource id; this script puts them
# into the program: one string table entry per <String Id= Content=>, one bitmap per
# <Image Id= Source=> (paths relative to the markup), and the compiled markup itself
# as "APPLICATION_RIBBON" of type UIFILE.
#   cmake -DMARKUP=ribbon.xml -DBINARY=ribbon.bin -DOUTPUT=ribbon.rc -P RibbonResources.cmake
file(READ "${MARKUP}" markup)
get_filename_component(markupFolder "${MARKUP}" DIRECTORY)

# The markup's text as a resource script's string: entities resolved, quotes doubled.
function(rc_string text out)
  string(REPLACE "&quot;" "\"\"" text "${text}")
  string(REPLACE "&apos;" "'" text "${text}")
  string(REPLACE "&lt;" "<" text "${text}")
  string(REPLACE "&gt;" ">" text "${text}")
  string(REPLACE "&amp;" "&" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(strings "")
string(REGEX MATCHALL "<String Id=\"[0-9]+\" Content=\"[^\"]*\"" found "${markup}")
foreach(entry IN LISTS found)
  string(REGEX REPLACE "<String Id=\"([0-9]+)\".*" "\\1" id "${entry}")
  string(REGEX REPLACE ".* Content=\"([^\"]*)\"" "\\1" text "${entry}")
  rc_string("${text}" text)
  string(APPEND strings "    ${id} \"${text}\"\n")
endforeach()

set(bitmaps "")
string(REGEX MATCHALL "<Image Id=\"[0-9]+\" Source=\"[^\"]*\"" found "${markup}")
foreach(entry IN LISTS found)
  string(REGEX REPLACE "<Image Id=\"([0-9]+)\".*" "\\1" id "${entry}")
  string(REGEX REPLACE ".* Source=\"([^\"]*)\"" "\\1" source "${entry}")
  set(path "${markupFolder}/${source}")
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "Ribbon image ${source} is missing")
  endif()
  string(APPEND bitmaps "${id} BITMAP \"${path}\"\n")
endforeach()

set(ribbon "")
if(BINARY)
  set(ribbon "APPLICATION_RIBBON UIFILE \"${BINARY}\"\n")
endif()

file(WRITE "${OUTPUT}.new" "#pragma code_page(65001)
// Generated from ${MARKUP}; do not edit.
STRINGTABLE
BEGIN
${strings}END

${bitmaps}
${ribbon}")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
