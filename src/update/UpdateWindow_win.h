#pragma once
// The update window "DIALOG_UPDATE" and the Windows side of an updater run: the
// modeless window (with its tray icon during an update), the worker thread with the
// calling thread serving the window until the worker ends, the window's bars, texts
// and taskbar button as the worker's progress, and the summary box that answers
// itself.
#include <windows.h>

#include <memory>
#include <string>

#include "update/TaskbarProgress_win.h"
#include "update/Updater.h"
#include "win/Dialog_win.h"
#include "win/TrayIcon_win.h"

namespace tesvo {

// Clicks on the update window's tray icon.
inline constexpr UINT kUpdateTrayMessage = WM_USER + 10;
// Posted by the worker when it has finished.
inline constexpr UINT kUpdateDoneMessage = WM_USER + 11;
// The summary box answers itself after this long.
inline constexpr UINT kSummaryTimeoutMs = 20000;

class UpdateWindow final : public Dialog {
public:
    UpdateWindow(std::wstring title, bool visible, const UpdateTextSet& texts, HICON icon)
        : title_(std::move(title)), visible_(visible), texts_(texts), icon_(icon) {}
    ~UpdateWindow() override { Destroy(); }

    // Creates the window; false when it could not be created.
    bool Open();
    // The window while it exists; nullptr once it was destroyed (also by the user).
    HWND Window() const { return alive_ ? Handle() : nullptr; }
    void Destroy();
    // The worker's end message arrived.
    bool WorkerDone() const { return workerDone_; }
    // The text of a finished run, with the title as it was.
    void ShowCompleted();

private:
    bool OnInit() override;
    // Enter, Esc and "Άκυρο" do nothing while the run goes on.
    void OnOk() override {}
    void OnCancel() override {}
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

    std::wstring title_;
    bool visible_;
    const UpdateTextSet& texts_;
    HICON icon_;
    TrayIcon tray_;
    bool alive_ = false;
    bool workerDone_ = false;
};

// The worker's progress shown on the update window: sent messages, which the thread
// that owns the window serves while it waits. A closed window makes them do nothing.
class WindowProgress final : public UpdateProgress {
public:
    WindowProgress(HWND window, std::wstring title)
        : window_(window), title_(std::move(title)), taskbar_(window) {}

    void SetOverall(size_t done, size_t count) override;
    void SetFilePercent(unsigned percent) override;
    void SetDownloadText(const std::string& text) override;
    void SetTaskbarProgress(uint64_t completed, uint64_t total) override;

private:
    HWND window_;
    std::wstring title_; // as it was when the worker started
    TaskbarProgress taskbar_;
};

class WindowUpdaterHost final : public UpdaterHost {
public:
    explicit WindowUpdaterHost(UINT summaryTimeoutMs = kSummaryTimeoutMs)
        : summaryTimeoutMs_(summaryTimeoutMs) {}

    void OpenWindow(const std::string& title, bool visible, const UpdateTextSet& texts) override;
    void RunWorker(const std::function<void(UpdateProgress&)>& work) override;
    FinalAnswer ShowSummary(const std::string& text, const std::string& caption,
                            bool yesNo) override;
    void CloseWindow() override;

private:
    std::unique_ptr<UpdateWindow> window_;
    std::wstring title_;
    UINT summaryTimeoutMs_;
};

} // namespace tesvo
