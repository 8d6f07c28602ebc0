#pragma once
// The program's life cycle from start to exit.
#include <windows.h>

#include <string>

namespace tesvo {

int RunProgram(const std::wstring& arguments);

} // namespace tesvo
