#include "app/RemoteAssistance_win.h"

#include <shellapi.h>

#include <string>

namespace tesvo {
namespace {

std::wstring FolderPath(UINT(WINAPI* get)(LPWSTR, UINT)) {
    wchar_t buffer[MAX_PATH] = {};
    const UINT length = get(buffer, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(buffer, length) : std::wstring();
}

bool IsFile(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// msra.exe lives in the system folder. A 32-bit program on 64-bit Windows sees the
// 32-bit system folder there; the 64-bit one is reached as "Sysnative".
std::wstring FindRemoteAssistance() {
    const std::wstring system = FolderPath(GetSystemDirectoryW);
    if (!system.empty() && IsFile(system + L"\\msra.exe"))
        return system + L"\\msra.exe";
    const std::wstring windows = FolderPath(GetWindowsDirectoryW);
    if (!windows.empty() && IsFile(windows + L"\\Sysnative\\msra.exe"))
        return windows + L"\\Sysnative\\msra.exe";
    return std::wstring();
}

} // namespace

bool StartRemoteAssistance(HWND owner) {
    const std::wstring program = FindRemoteAssistance();
    if (program.empty())
        return false;
    SHELLEXECUTEINFOW run{};
    run.cbSize = sizeof(run);
    run.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    run.hwnd = owner;
    run.lpVerb = L"open";
    run.lpFile = program.c_str();
    run.lpParameters = L"/novice"; // the user invites someone to help
    run.nShow = SW_SHOWNORMAL;
    return ShellExecuteExW(&run) != FALSE;
}

} // namespace tesvo
