// A small helper for the run script: waits for a top-level window by its caption,
// prints its screen rectangle, or closes it the way its close box does. Message boxes
// with the same caption that come up meanwhile (such as the offer to add a first
// teacher) are answered No, so an unattended run never stops at a question.
//   tesvo-wintool wait CAPTION [TIMEOUT_MS]
//   tesvo-wintool rect CAPTION        -> "x y width height"
//   tesvo-wintool close CAPTION [TIMEOUT_MS]
//   tesvo-wintool command CAPTION ID  (posts the command ID, as a menu choice does)
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <cwctype>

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

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3)
        return 2;
    const wchar_t* command = argv[1];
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
