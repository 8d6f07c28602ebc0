#pragma once
// The program's own module and the resources it carries.
#include <windows.h>

#include <optional>
#include <string_view>

namespace tesvo {

// The program's module, for loading resources.
HINSTANCE ProgramInstance();

// The bytes of a resource of type "DATA" in the program file; nothing when it cannot
// be found, loaded or locked.
std::optional<std::string_view> LoadDataResource(const wchar_t* name);

} // namespace tesvo
