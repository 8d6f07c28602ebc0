/*
 * Connects the main window to the update check. MainWindowCheckHost answers UpdateCheckHost with
 * message boxes, the updater run on the program file, and a "runas" restart. Guarded wraps each
 * entry point so that an exception shows an error and returns false, which leaves the main window
 * open.
 */
#include "update/UpdateCommands_win.h"

#include <shellapi.h>
#include <versionhelpers.h>

#include "update/ProgramUpdate_win.h"
#include "update/UpdateCheck.h"
#include "update/UpdateSchedule.h"
#include "win/SystemFolders_win.h"
#include "win/WinText_win.h"

namespace tesvo {
namespace {

constexpr wchar_t kCaption[] = L"Tesvo";
constexpr char kCheckFailed[] =
    "Ο έλεγχος για νεότερη έκδοση δεν ολοκληρώθηκε λόγω απρόσμενου σφάλματος.\r\n"
    "Το πρόγραμμα συνεχίζει να λειτουργεί κανονικά.";

class MainWindowCheckHost final : public UpdateCheckHost {
public:
    MainWindowCheckHost(HWND mainWindow, std::string defaultServer)
        : main_(mainWindow), server_(std::move(defaultServer)) {}

    bool Ask(const std::string& question) override {
        // MB_YESNO offers only Yes and No, so anything but No counts as consent.
        return MessageBoxW(main_, Widen(question).c_str(), kCaption, MB_YESNO | MB_ICONQUESTION) !=
               IDNO;
    }
    void Notify(const std::string& text) override {
        MessageBoxW(main_, Widen(text).c_str(), kCaption, MB_OK | MB_ICONINFORMATION);
    }
    // The main window waits, as under a modal dialog, while the updater runs.
    int RunUpdater(UpdateMode mode) override {
        // EnableWindow returns nonzero when the window was already disabled. In that case it is
        // left disabled afterwards, as a caller expects.
        const bool wasDisabled = EnableWindow(main_, FALSE) != FALSE;
        const int result = UpdateProgramFile(mode, server_);
        if (!wasDisabled)
            EnableWindow(main_, TRUE);
        return result;
    }
    bool CanElevate() override { return IsWindowsVistaOrGreater(); }
    bool StartElevatedUpdate() override { return tesvo::StartElevatedUpdate(main_); }
    void CloseProgram() override { PostMessageW(main_, WM_CLOSE, 0, 0); }

private:
    HWND main_;
    std::string server_;
};

// Any exception from the schedule or the check is reported. The result is then false, so the
// caller does not close the main window.
template <class Step> bool Guarded(HWND mainWindow, Step step) {
    try {
        return step();
    } catch (...) {
        MessageBoxW(mainWindow, Widen(kCheckFailed).c_str(), kCaption, MB_OK | MB_ICONERROR);
        return false;
    }
}

} // namespace

bool RunUpdateScheduleFor(HWND mainWindow, const std::filesystem::path& dataFolder,
                          const std::string& defaultServer) {
    return Guarded(mainWindow, [&] {
        MainWindowCheckHost host(mainWindow, defaultServer);
        return RunUpdateSchedule(dataFolder / kUpdateSettingsFile, host);
    });
}

bool CheckForUpdatesFrom(HWND mainWindow, const std::string& defaultServer) {
    return Guarded(mainWindow, [&] {
        MainWindowCheckHost host(mainWindow, defaultServer);
        return CheckForUpdates(host);
    });
}

bool StartElevatedUpdate(HWND owner) {
    const std::filesystem::path program = ProgramFile();
    const std::wstring folder = program.parent_path().wstring();
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    // SEE_MASK_NOASYNC makes the call wait until the start is done, before the caller closes the
    // window. SEE_MASK_FLAG_NO_UI keeps failures silent so that the caller can report them.
    info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.hwnd = owner;
    info.lpVerb = L"runas";
    info.lpFile = program.c_str();
    info.lpParameters = L"-update";
    info.lpDirectory = folder.c_str();
    info.nShow = SW_SHOWNORMAL;
    // The result is false when the start failed, as when the user declines the elevation prompt.
    return ShellExecuteExW(&info) != FALSE;
}

} // namespace tesvo
