// A small helper for the run script and the installer test: waits for a top-level
// window by its caption, prints its screen rectangle, or closes it the way its close
// box does; reads a shortcut. Message boxes with the same caption that come up
// meanwhile (such as the offer to add a first teacher) are answered No, so an
// unattended run never stops at a question.
//   tesvo-wintool wait CAPTION [TIMEOUT_MS]
//   tesvo-wintool rect CAPTION        -> "x y width height"
//   tesvo-wintool close CAPTION [TIMEOUT_MS]
//   tesvo-wintool command CAPTION ID  (posts the command ID, as a menu choice does)
//   tesvo-wintool link SHORTCUT       -> target and working folder, one line each
#include <windows.h>
#include <shlobj.h>

#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <string>

namespace {

bool IsMessageBox(HWND window) {
    return GetDlgItem(window, 0xFFFF) != nullptr;
}

HWND FindVisible(const wchar_t* caption) {
    HWND window = nullptr;
    while ((window = FindWindowExW(nullptr, window, nullptr, caption)) != nullptr) {
        if (!IsWindowVisible(window))
            continue;
        if (IsMessageBox(window)) {
            PostMessageW(window, WM_COMMAND, IDNO, 0);
            PostMessageW(window, WM_COMMAND, IDOK, 0);
            continue;
        }
        return window;
    }
    return nullptr;
}

HWND WaitFor(const wchar_t* caption, int timeoutMs) {
    for (int waited = 0; waited <= timeoutMs; waited += 100) {
        if (HWND window = FindVisible(caption))
            return window;
        Sleep(100);
    }
    return nullptr;
}

void PrintUtf8Line(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string line(size > 0 ? size - 1 : 0, '\0');
    if (size > 1)
        WideCharToMultiByte(CP_UTF8, 0, text, -1, line.data(), size, nullptr, nullptr);
    std::printf("%s\n", line.c_str());
}

// Reads a shortcut file through the system's shell link object, as the shell would.
int PrintShortcut(const wchar_t* path) {
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
        return 1;
    int result = 1;
    IShellLinkW* link = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IShellLinkW, reinterpret_cast<void**>(&link)))) {
        IPersistFile* file = nullptr;
        if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
            wchar_t target[MAX_PATH] = {};
            wchar_t folder[MAX_PATH] = {};
            if (SUCCEEDED(file->Load(path, STGM_READ)) &&
                SUCCEEDED(link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH)) &&
                SUCCEEDED(link->GetWorkingDirectory(folder, MAX_PATH))) {
                PrintUtf8Line(target);
                PrintUtf8Line(folder);
                result = 0;
            }
            file->Release();
        }
        link->Release();
    }
    CoUninitialize();
    return result;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3)
        return 2;
    const wchar_t* command = argv[1];
    if (wcscmp(command, L"link") == 0)
        return PrintShortcut(argv[2]);
    const wchar_t* caption = argv[2];
    const int timeoutMs = argc > 3 ? _wtoi(argv[3]) : 10000;
    if (wcscmp(command, L"wait") == 0)
        return WaitFor(caption, timeoutMs) ? 0 : 1;
    if (wcscmp(command, L"rect") == 0) {
        HWND window = WaitFor(caption, timeoutMs);
        RECT r{};
        if (!window || !GetWindowRect(window, &r))
            return 1;
        std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
        return 0;
    }
    if (wcscmp(command, L"command") == 0) {
        HWND window = WaitFor(caption, 10000);
        if (!window || argc < 4)
            return 1;
        PostMessageW(window, WM_COMMAND, MAKEWPARAM(_wtoi(argv[3]), 0), 0);
        return 0;
    }
    if (wcscmp(command, L"close") == 0) {
        HWND window = FindVisible(caption);
        if (!window)
            return 1;
        PostMessageW(window, WM_CLOSE, 0, 0);
        for (int waited = 0; waited <= timeoutMs; waited += 100) {
            if (!IsWindow(window))
                return 0;
            FindVisible(caption); // answers a message box the exit may bring up
            Sleep(100);
        }
        return 1;
    }
    return 2;
}
