#include "win/ModelessDialogKeys_win.h"

#include <algorithm>
#include <vector>

namespace tesvo {
namespace {

struct ModelessDialog {
    HWND window;
    DialogKeyFilter filter;
};

// Every window of the program lives on its one user-interface thread.
std::vector<ModelessDialog> dialogs;
HHOOK hook = nullptr;

bool IsKeyboardMessage(UINT message) {
    return message >= WM_KEYFIRST && message <= WM_KEYLAST;
}

// The registered dialog that `window` belongs to; null when none.
const ModelessDialog* DialogOf(HWND window) {
    for (const ModelessDialog& dialog : dialogs)
        if (window == dialog.window || IsChild(dialog.window, window))
            return &dialog;
    return nullptr;
}

bool UsedByDialog(MSG& message) {
    const ModelessDialog* dialog = DialogOf(message.hwnd);
    if (!dialog)
        return false;
    // The filter may close the dialog: work on copies.
    const HWND window = dialog->window;
    const DialogKeyFilter filter = dialog->filter;
    if (filter && filter(message))
        return true;
    return IsWindow(window) && IsDialogMessageW(window, &message);
}

LRESULT CALLBACK GetMessageHook(int code, WPARAM removal, LPARAM lParam) {
    if (code == HC_ACTION && removal == PM_REMOVE) {
        MSG& message = *reinterpret_cast<MSG*>(lParam);
        if (IsKeyboardMessage(message.message) && message.hwnd) {
            try {
                if (UsedByDialog(message)) {
                    message.message = WM_NULL;
                    message.wParam = 0;
                    message.lParam = 0;
                }
            } catch (...) {
                // A key that could not be looked at is dispatched as usual.
            }
        }
    }
    return CallNextHookEx(hook, code, removal, lParam);
}

} // namespace

void AddModelessDialog(HWND dialog, DialogKeyFilter filter) {
    RemoveModelessDialog(dialog);
    dialogs.push_back({dialog, std::move(filter)});
    if (!hook)
        hook = SetWindowsHookExW(WH_GETMESSAGE, &GetMessageHook, nullptr, GetCurrentThreadId());
}

void RemoveModelessDialog(HWND dialog) {
    dialogs.erase(std::remove_if(dialogs.begin(), dialogs.end(),
                                 [&](const ModelessDialog& d) { return d.window == dialog; }),
                  dialogs.end());
    if (dialogs.empty() && hook) {
        UnhookWindowsHookEx(hook);
        hook = nullptr;
    }
}

} // namespace tesvo
