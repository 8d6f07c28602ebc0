/*
 * Runs an updater job on Windows. OpenWindow creates the modeless update dialog, and RunWorker
 * starts the job on a second thread while the calling thread serves messages until that thread
 * ends. WindowProgress turns the worker's progress calls into messages sent to the dialog's
 * controls, title and taskbar button, and the worker posts kUpdateDoneMessage when it finishes.
 * Window() is nullptr once the dialog is destroyed, so later owners and worker starts get no
 * window.
 */
#include "update/UpdateWindow_win.h"

#include <commctrl.h>
#include <process.h>

#include "update/TimedMessageBox_win.h"
#include "update/UpdateIds.h"
#include "win/Resources_win.h"
#include "win/Session_win.h"
#include "win/WinText_win.h"

namespace tesvo {

// ---- The window ----

bool UpdateWindow::Open() {
    // The "-update" run starts before the program's own set-up of the common controls.
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
    // This must run before the dialog is created, or its progress bar controls have no registered
    // class.
    InitCommonControlsEx(&controls);
    // OnInit already sets alive_ during creation. This line overwrites it with whether creation
    // succeeded as a whole.
    alive_ = CreateModeless(nullptr, L"DIALOG_UPDATE") != nullptr;
    return alive_;
}

bool UpdateWindow::OnInit() {
    alive_ = true;
    SetWindowTextW(Handle(), title_.c_str());
    SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
    SendMessageW(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
    SetItemText(IDC_UPDATE_TEXT, texts_.checking);
    // The file bar's 0 to 100 range matches DownloadPercent. The overall bar's range is set afresh
    // by each SetOverall.
    SendDlgItemMessageW(Handle(), IDC_UPDATE_FILE_BAR, PBM_SETRANGE32, 0, 100);
    // A hidden run, such as a check, neither shows the window nor adds a tray icon.
    if (visible_) {
        ShowWindow(Handle(), SW_SHOW);
        tray_.Add(Handle(), icon_, kUpdateTrayMessage);
    }
    return true;
}

void UpdateWindow::Destroy() {
    // The destructor calls this too, so a window the user already closed is not destroyed twice.
    if (alive_)
        DestroyWindow(Handle());
}

void UpdateWindow::ShowCompleted() {
    if (!alive_)
        return;
    // This restores the plain title, because SetTaskbarProgress replaced it with the percent
    // title.
    SetWindowTextW(Handle(), title_.c_str());
    SetItemText(IDC_UPDATE_TEXT, texts_.completed);
}

INT_PTR UpdateWindow::OnMessage(UINT message, WPARAM, LPARAM lParam, bool& handled) {
    handled = true;
    switch (message) {
    case WM_CLOSE:
        // Closing only destroys the window. The worker keeps running, and RunWorker still waits
        // for its thread.
        DestroyWindow(Handle());
        return 0;
    case kUpdateDoneMessage:
        workerDone_ = true;
        return 0;
    case kUpdateTrayMessage:
        // A click on the icon brings the window back.
        if (lParam == WM_LBUTTONUP || lParam == WM_LBUTTONDBLCLK || lParam == NIN_SELECT ||
            lParam == NIN_KEYSELECT) {
            ShowWindow(Handle(), IsIconic(Handle()) ? SW_RESTORE : SW_SHOW);
            SetForegroundWindow(Handle());
        }
        return 0;
    case WM_DESTROY:
        // The tray icon goes with the window. Falling through to handled = false lets the default
        // processing see WM_DESTROY as well.
        tray_.Remove();
        alive_ = false;
        break;
    }
    // Every other message is left to the Dialog base class.
    handled = false;
    return 0;
}

// ---- Progress from the worker thread ----

void WindowProgress::SetOverall(size_t done, size_t count) {
    // The range is reset on each call to the current count, so done runs from 0 up to count.
    SendDlgItemMessageW(window_, IDC_UPDATE_OVERALL_BAR, PBM_SETRANGE32, 0,
                        static_cast<LPARAM>(count));
    SendDlgItemMessageW(window_, IDC_UPDATE_OVERALL_BAR, PBM_SETPOS, done, 0);
}

void WindowProgress::SetFilePercent(unsigned percent) {
    SendDlgItemMessageW(window_, IDC_UPDATE_FILE_BAR, PBM_SETPOS, percent, 0);
}

void WindowProgress::SetDownloadText(const std::string& text) {
    SetDlgItemTextW(window_, IDC_UPDATE_TEXT, Widen(text).c_str());
}

void WindowProgress::SetTaskbarProgress(uint64_t completed, uint64_t total) {
    // The taskbar gets every call, but the title changes only once some length is known.
    taskbar_.Set(completed, total);
    if (total == 0)
        return;
    const unsigned percent = DownloadPercent(completed, total);
    // The title is built from the one captured at worker start, narrowed to UTF-8 and widened
    // again.
    SetWindowTextW(window_, Widen(ProgressTitle(percent, Narrow(title_))).c_str());
}

// ---- The run ----

namespace {

// This lives on RunWorker's stack. It stays valid because RunWorker returns only after the thread
// has ended.
struct WorkerStart {
    const std::function<void(UpdateProgress&)>* work;
    HWND window;
    std::wstring title;
};

unsigned __stdcall WorkerMain(void* parameter) {
    const auto* start = static_cast<const WorkerStart*>(parameter);
    {
        // The taskbar object lives in this thread's apartment.
        const ComApartment com;
        // WindowProgress and its taskbar object are destroyed inside this block, before the COM
        // apartment ends.
        try {
            WindowProgress progress(start->window, start->title);
            (*start->work)(progress);
        } catch (...) {
            // The files keep the statuses reached; the summary tells of the failures.
        }
    }
    // This is posted even after an exception. If the window is already gone the post goes nowhere,
    // but the wait ends on the thread handle regardless.
    PostMessageW(start->window, kUpdateDoneMessage, 0, 0);
    return 0;
}

// Serves this thread's windows until `thread` ends: the worker's sent messages, the
// update window's own, and any other window of the thread. The wait ends with the
// worker even when the update window was closed meanwhile.
void ServeUntilEnded(HANDLE thread, const UpdateWindow* window) {
    bool quit = false;
    WPARAM quitCode = 0;
    for (;;) {
        // The loop wakes on the worker's end or on any input, including the messages the worker
        // sends.
        const DWORD woke = MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_ALLINPUT);
        // Once the thread is signalled, messages still queued are left for the caller's loop.
        if (woke == WAIT_OBJECT_0)
            break;
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                // WM_QUIT is held back and posted again after the wait, so the owning loop still
                // sees it and the program can quit.
                quit = true; // for the loop that owns the program, after the run
                quitCode = message.wParam;
                continue;
            }
            // The dialog is looked up again for each message because the user may close it
            // meanwhile.
            HWND dialog = window ? window->Window() : nullptr;
            if (dialog && IsDialogMessageW(dialog, &message))
                continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    if (quit)
        PostQuitMessage(static_cast<int>(quitCode));
}

} // namespace

void WindowUpdaterHost::OpenWindow(const std::string& title, bool visible,
                                   const UpdateTextSet& texts) {
    title_ = Widen(title);
    // The same resource icon serves as the window's big and small icon and as the tray icon.
    HICON icon = LoadIconW(ProgramInstance(), L"ICON_1");
    window_ = std::make_unique<UpdateWindow>(title_, visible, texts, icon);
    // When creation fails, Window() stays nullptr and the worker's progress goes to no window.
    window_->Open();
}

void WindowUpdaterHost::RunWorker(const std::function<void(UpdateProgress&)>& work) {
    HWND window = window_ ? window_->Window() : nullptr;
    WorkerStart start{&work, window, title_};
    // A return of 0 from _beginthreadex means no thread was created.
    const auto thread =
        reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, WorkerMain, &start, 0, nullptr));
    if (!thread) {
        // Without a second thread the work runs here; the window updates as it goes.
        WindowProgress progress(window, title_);
        // Here the progress calls are sends on the window's own thread, so they take effect at
        // once.
        work(progress);
        return;
    }
    // The worker's cross-thread sends block until this thread serves them, so waiting without
    // serving would hang both threads.
    ServeUntilEnded(thread, window_.get());
    CloseHandle(thread);
    if (window_)
        window_->ShowCompleted();
}

FinalAnswer WindowUpdaterHost::ShowSummary(const std::string& text, const std::string& caption,
                                           bool yesNo) {
    HWND owner = window_ ? window_->Window() : nullptr;
    const UINT flags = yesNo ? MB_YESNO | MB_ICONQUESTION : MB_OK | MB_ICONINFORMATION;
    const TimedBoxResult result =
        TimedMessageBox(owner, Widen(text), Widen(caption), flags, summaryTimeoutMs_);
    // A timeout is reported ahead of any button.
    if (result.timedOut)
        return FinalAnswer::TimedOut;
    switch (result.button) {
    case IDYES:
        return FinalAnswer::Yes;
    case IDNO:
        return FinalAnswer::No;
    // Any button other than Yes or No, such as OK, counts as Ok.
    default:
        return FinalAnswer::Ok;
    }
}

void WindowUpdaterHost::CloseWindow() {
    // Releasing the window runs its destructor, which destroys the dialog only while it still
    // exists.
    window_.reset();
}

} // namespace tesvo
