#include "update/TimedMessageBox_win.h"

namespace tesvo {
namespace {

// The box being shown on this thread: found by the hook as it is created, answered by
// the timer.
struct PendingBox {
    HHOOK hook = nullptr;
    HWND box = nullptr;
    int answer = IDOK;
    bool timedOut = false;
};

thread_local PendingBox* pending = nullptr;

LRESULT CALLBACK WatchCreation(int code, WPARAM wParam, LPARAM lParam) {
    // The first window this thread creates after the call is the box itself; its
    // buttons and text follow.
    if (code == HCBT_CREATEWND && pending && !pending->box)
        pending->box = reinterpret_cast<HWND>(wParam);
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void CALLBACK AnswerBox(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    if (!pending || !pending->box || !IsWindow(pending->box))
        return;
    pending->timedOut = true;
    PostMessageW(pending->box, WM_COMMAND, MAKEWPARAM(pending->answer, BN_CLICKED), 0);
}

} // namespace

TimedBoxResult TimedMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption,
                               UINT flags, UINT timeoutMs) {
    PendingBox box;
    const UINT buttons = flags & MB_TYPEMASK;
    box.answer = buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? IDYES : IDOK;
    PendingBox* outer = pending;
    pending = &box;
    box.hook = SetWindowsHookExW(WH_CBT, WatchCreation, nullptr, GetCurrentThreadId());
    // A thread timer: the box's own message loop dispatches it.
    const UINT_PTR timer = SetTimer(nullptr, 0, timeoutMs, AnswerBox);
    TimedBoxResult result;
    result.button = MessageBoxW(owner, text.c_str(), caption.c_str(), flags);
    KillTimer(nullptr, timer);
    if (box.hook)
        UnhookWindowsHookEx(box.hook);
    pending = outer;
    result.timedOut = box.timedOut && result.button == box.answer;
    return result;
}

} // namespace tesvo
