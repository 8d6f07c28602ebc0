#include "app/InstanceClaim_win.h"

#include <chrono>
#include <thread>

#include "app/InstanceClaim.h"
#include "win/WinText_win.h"

namespace tesvo {

namespace {

std::string ThisComputer() {
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    if (!GetComputerNameW(name, &size))
        return "?";
    return Narrow(std::wstring(name, size));
}

struct WindowSearch {
    DWORD processId;
    HWND found;
    HWND any; // any visible window of the holder (a message box it shows while starting)
};

// The holder's main window: its visible top-level dialog captioned "Tesvo".
BOOL CALLBACK FindMainWindow(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<WindowSearch*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId || !IsWindowVisible(window))
        return TRUE;
    if (!search->any)
        search->any = window;
    wchar_t caption[16] = {};
    wchar_t windowClass[16] = {};
    GetWindowTextW(window, caption, 16);
    GetClassNameW(window, windowClass, 16);
    if (std::wstring(caption) != L"Tesvo" || std::wstring(windowClass) != L"#32770")
        return TRUE;
    search->found = window;
    return FALSE;
}

} // namespace

InstanceClaim::InstanceClaim(const std::filesystem::path& dataFile) {
    std::filesystem::path lockFile = dataFile;
    lockFile += kLockFileSuffix;
    // Others may read who holds it, but no one else may hold it while this handle is
    // open; the system deletes the file when the handle goes, however the program ends.
    lock_ = CreateFileW(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                        FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (lock_ != INVALID_HANDLE_VALUE) {
        const std::string record =
            FormatClaimHolder({ThisComputer(), static_cast<uint32_t>(GetCurrentProcessId())});
        DWORD written = 0;
        SetEndOfFile(lock_);
        WriteFile(lock_, record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
        FlushFileBuffers(lock_);
        outcome_ = Outcome::Claimed;
        return;
    }
    const DWORD error = GetLastError();
    if (error != ERROR_SHARING_VIOLATION && error != ERROR_LOCK_VIOLATION) {
        outcome_ = Outcome::Undecided; // a read-only folder, say: never keep the user out
        return;
    }
    ReadHolder(lockFile);
}

void InstanceClaim::ReadHolder(const std::filesystem::path& lockFile) {
    // The holder may be writing its record this very moment: a few tries.
    for (int attempt = 0; attempt < 20; ++attempt) {
        HANDLE file = CreateFileW(lockFile.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            char buffer[512] = {};
            DWORD read = 0;
            ReadFile(file, buffer, sizeof buffer - 1, &read, nullptr);
            CloseHandle(file);
            if (const auto holder = ParseClaimHolder(std::string_view(buffer, read))) {
                if (holder->computer == ThisComputer()) {
                    outcome_ = Outcome::HeldHere;
                    holderProcess_ = holder->processId;
                } else {
                    outcome_ = Outcome::HeldElsewhere;
                    holderComputer_ = holder->computer;
                }
                return;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Held, but by whom cannot be told: treat it as held here, so nothing is overwritten.
    outcome_ = Outcome::HeldHere;
}

InstanceClaim::~InstanceClaim() {
    if (lock_ != INVALID_HANDLE_VALUE)
        CloseHandle(lock_);
}

void InstanceClaim::ShowHolder() const {
    if (!holderProcess_)
        return;
    // A holder started a moment ago may not show its window yet.
    WindowSearch search{holderProcess_, nullptr, nullptr};
    for (int attempt = 0; attempt < 100 && !search.found; ++attempt) {
        search.any = nullptr;
        EnumWindows(FindMainWindow, reinterpret_cast<LPARAM>(&search));
        if (!search.found)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const HWND window = search.found ? search.found : search.any;
    if (!window)
        return;
    if (IsIconic(window))
        ShowWindow(window, SW_RESTORE);
    SetForegroundWindow(window);
}

} // namespace tesvo
