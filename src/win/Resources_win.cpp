/*
 * Finds the resources carried by the program's own module: LoadDataResource looks up a "DATA"
 * resource, loads and locks it, and hands back its bytes as a view.
 */
#include "win/Resources_win.h"

namespace tesvo {

HINSTANCE ProgramInstance() {
    return GetModuleHandleW(nullptr);
}

std::optional<std::string_view> LoadDataResource(const wchar_t* name) {
    const HINSTANCE module = ProgramInstance();
    const HRSRC info = FindResourceW(module, name, L"DATA");
    if (!info)
        return std::nullopt;
    const HGLOBAL handle = LoadResource(module, info);
    const void* bytes = handle ? LockResource(handle) : nullptr;
    if (!bytes)
        return std::nullopt;
    // The view has no terminator of its own; its length is what SizeofResource reports.
    return std::string_view(static_cast<const char*>(bytes), SizeofResource(module, info));
}

} // namespace tesvo
