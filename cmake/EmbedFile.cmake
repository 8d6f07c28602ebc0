# Build-time step: turns the files given as NAME=PATH pairs in EMBED_ITEMS into a C++
# source holding their bytes, looked up by name with tesvo::EmbeddedResource.
set(body "")
set(table "")
set(index 0)
foreach(item IN LISTS EMBED_ITEMS)
  string(REPLACE "=" ";" pair "${item}")
  list(GET pair 0 name)
  list(GET pair 1 path)
  file(READ "${path}" hex HEX)
  string(LENGTH "${hex}" hexLength)
  math(EXPR size "${hexLength} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){32})" "\\1\n" bytes "${bytes}")
  string(APPEND body "static const unsigned char kData${index}[] = {${bytes} 0};\n")
  string(APPEND table "    {\"${name}\", kData${index}, ${size}},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE "${EMBED_OUTPUT}.new" "// Generated from the files in resources/; do not edit.
#include \"base/EmbeddedResources.h\"
#include <cstring>
namespace tesvo {
namespace {
${body}
struct Entry { const char* name; const unsigned char* data; size_t size; };
const Entry kEntries[] = {
${table}    {nullptr, nullptr, 0},
};
} // namespace
std::optional<std::string_view> EmbeddedResource(std::string_view name) {
    for (const Entry* e = kEntries; e->name; ++e)
        if (name == e->name)
            return std::string_view(reinterpret_cast<const char*>(e->data), e->size);
    return std::nullopt;
}
} // namespace tesvo
")
file(COPY_FILE "${EMBED_OUTPUT}.new" "${EMBED_OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${EMBED_OUTPUT}.new")
