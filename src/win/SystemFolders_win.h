#pragma once
// The folders the program asks Windows for.
#include <filesystem>

namespace tesvo {

std::filesystem::path WorkingFolder();
std::filesystem::path DocumentsFolder();
std::filesystem::path ProfileFolder();
// The system's temporary folder without its trailing backslash.
std::filesystem::path TemporaryFolder();
// The full path of the running program file.
std::filesystem::path ProgramFile();

} // namespace tesvo
