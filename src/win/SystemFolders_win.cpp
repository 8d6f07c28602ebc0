/*
 * Asks Windows for folder paths. Shell folders are read into a fixed MAX_PATH buffer and give an
 * empty path when the call fails. The working folder, the temporary folder and the program file
 * grow their buffers to whatever length the system reports.
 */
#include "win/SystemFolders_win.h"

#include <windows.h>
#include <shlobj.h>

#include <string>
#include <vector>

namespace tesvo {
namespace {

std::filesystem::path ShellFolder(int csidl) {
    wchar_t path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path)))
        return {};
    return std::filesystem::path(path);
}

std::wstring WithoutTrailingBackslash(std::wstring path) {
    if (!path.empty() && path.back() == L'\\')
        path.pop_back();
    return path;
}

} // namespace

std::filesystem::path WorkingFolder() {
    const DWORD length = GetCurrentDirectoryW(0, nullptr);
    // length counts the terminator. The second call returns the units without it, and that count
    // trims the string.
    std::vector<wchar_t> buffer(length + 1);
    const DWORD got = GetCurrentDirectoryW(length + 1, buffer.data());
    return std::filesystem::path(std::wstring(buffer.data(), got));
}

std::filesystem::path DocumentsFolder() {
    return ShellFolder(CSIDL_PERSONAL);
}

std::filesystem::path ProfileFolder() {
    return ShellFolder(CSIDL_PROFILE);
}

std::filesystem::path TemporaryFolder() {
    // Asked with a buffer too small, the system answers with the size it needs.
    std::vector<wchar_t> buffer(MAX_PATH + 1);
    for (;;) {
        const DWORD got = GetTempPathW(static_cast<DWORD>(buffer.size()), buffer.data());
        if (got == 0)
            return {};
        if (got < buffer.size())
            return std::filesystem::path(WithoutTrailingBackslash(std::wstring(buffer.data(), got)));
        // got is the size needed, terminator included: 300 for a 299-character path. Resizing to
        // got + 1 makes the next call fit.
        buffer.resize(got + 1);
    }
}

std::filesystem::path ProgramFile() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD got =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        // A name that fills the buffer may be cut short, so the buffer is doubled and the call
        // repeated: 260, 520, 1040 units. A failure returns 0 and yields an empty path.
        if (got < buffer.size())
            return std::filesystem::path(std::wstring(buffer.data(), got));
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace tesvo
