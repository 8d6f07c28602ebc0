/*
 * Runs modal dialogs from resource templates and loads raw "DATA" resources of the program's own
 * module. RunModal hands the Dialog object to DialogBoxParamW. Procedure stores it in the window's
 * DWLP_USER slot at WM_INITDIALOG and fetches it from there for every later message. Dispatch then
 * routes OK, Cancel, other commands and all remaining messages to the virtual handlers.
 */
#include "app/Dialog_win.h"

#include "app/WinText_win.h"

namespace tesvo {

HINSTANCE ProgramInstance() {
    return GetModuleHandleW(nullptr);
}

std::optional<std::string_view> LoadDataResource(const wchar_t* name) {
    const HINSTANCE module = ProgramInstance();
    // A missing resource, a failed load or a failed lock each give nullopt. The view covers
    // SizeofResource bytes of the loaded resource.
    const HRSRC info = FindResourceW(module, name, L"DATA");
    if (!info)
        return std::nullopt;
    const HGLOBAL handle = LoadResource(module, info);
    const void* bytes = handle ? LockResource(handle) : nullptr;
    if (!bytes)
        return std::nullopt;
    return std::string_view(static_cast<const char*>(bytes), SizeofResource(module, info));
}

INT_PTR Dialog::RunModal(HWND owner, const wchar_t* templateName) {
    return DialogBoxParamW(ProgramInstance(), templateName, owner, &Dialog::Procedure,
                           reinterpret_cast<LPARAM>(this));
}

void Dialog::End(INT_PTR result) {
    EndDialog(window_, result);
}

std::string Dialog::ItemText(int id, int limit) const {
    return Narrow(limit > 0 ? WindowTextLimited(Item(id), limit) : WindowText(Item(id)));
}

void Dialog::SetItemText(int id, std::string_view utf8) const {
    SetDlgItemTextW(window_, id, Widen(utf8).c_str());
}

INT_PTR CALLBACK Dialog::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Dialog* self = nullptr;
    if (message == WM_INITDIALOG) {
        self = reinterpret_cast<Dialog*>(lParam);
        // window_ is set before Dispatch runs, so OnInit can already use the dialog's window and
        // items.
        self->window_ = window;
        SetWindowLongPtrW(window, DWLP_USER, lParam);
    } else {
        self = reinterpret_cast<Dialog*>(GetWindowLongPtrW(window, DWLP_USER));
    }
    // Messages that arrive before WM_INITDIALOG find no pointer yet and are left to the system.
    if (!self)
        return FALSE;
    try {
        return self->Dispatch(message, wParam, lParam);
    } catch (...) {
        // A failure inside one handler must not unwind through the system's code.
        return FALSE;
    }
}

INT_PTR Dialog::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        // Returning TRUE lets the system give the focus to the default control.
        return OnInit() ? TRUE : FALSE;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        const int code = HIWORD(wParam);
        if (id == IDOK) {
            OnOk(); // the OK button, or Enter
            return TRUE;
        }
        if (id == IDCANCEL) {
            OnCancel();
            return TRUE;
        }
        return OnCommand(id, code, reinterpret_cast<HWND>(lParam)) ? TRUE : FALSE;
    }
    default: {
        bool handled = false;
        const INT_PTR result = OnMessage(message, wParam, lParam, handled);
        // A dialog procedure's return value only says whether the message was handled. The
        // handler's actual result travels in DWLP_MSGRESULT.
        if (handled)
            SetWindowLongPtrW(window_, DWLP_MSGRESULT, result);
        return handled ? TRUE : FALSE;
    }
    }
}

} // namespace tesvo
