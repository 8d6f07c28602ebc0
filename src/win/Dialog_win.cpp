/*
 * Base class for dialogs built from resource templates. RunModal and CreateModeless pass the
 * object's pointer as the creation parameter. Procedure stores that pointer in the window's user
 * slot at WM_INITDIALOG and reads it back for every later message, and Dispatch routes each
 * message to the virtual handlers. An exception thrown by a handler stops in Procedure and becomes
 * one error message box.
 */
#include "win/Dialog_win.h"

#include <exception>

#include "win/Resources_win.h"
#include "win/WinText_win.h"

namespace tesvo {

INT_PTR Dialog::RunModal(HWND owner, const wchar_t* templateName) {
    return DialogBoxParamW(ProgramInstance(), templateName, owner, &Dialog::Procedure,
                           reinterpret_cast<LPARAM>(this));
}

HWND Dialog::CreateModeless(HWND owner, const wchar_t* templateName) {
    return CreateDialogParamW(ProgramInstance(), templateName, owner, &Dialog::Procedure,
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
    // Messages that arrive before WM_INITDIALOG find no pointer, so they return FALSE and get the
    // default handling.
    if (message == WM_INITDIALOG) {
        self = reinterpret_cast<Dialog*>(lParam);
        self->window_ = window;
        // window_ is set here, before Dispatch calls OnInit, so OnInit can already use the window.
        SetWindowLongPtrW(window, DWLP_USER, lParam);
    } else {
        self = reinterpret_cast<Dialog*>(GetWindowLongPtrW(window, DWLP_USER));
    }
    if (!self)
        return FALSE;
    // A failure inside one handler must not unwind through the system's code; the
    // user is told that what they asked for did not happen.
    try {
        return self->Dispatch(message, wParam, lParam);
    } catch (const std::exception& failure) {
        self->ReportFailure(failure.what());
    } catch (...) {
        self->ReportFailure("");
    }
    return FALSE;
}

void Dialog::ReportFailure(const std::string& detail) {
    // While the message is up, other messages still arrive; one failure, one message.
    static bool reporting = false;
    // The flag is static, so it is shared by every dialog: a failure in any dialog while the box
    // is up is not reported.
    if (reporting)
        return;
    reporting = true;
    std::string text = kCommandFailedMessage;
    if (!detail.empty())
        text += "\r\n\r\n(" + detail + ")";
    MessageBoxW(window_, Widen(text).c_str(), L"Tesvo", MB_OK | MB_ICONERROR);
    reporting = false;
    // Exceptions from the follow-up handler are swallowed too, so nothing unwinds out of the
    // dialog procedure.
    try {
        OnFailureReported();
    } catch (...) {
    }
}

INT_PTR Dialog::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        // Returning TRUE from WM_INITDIALOG lets the system give focus to the default control.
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
        // A dialog procedure hands back a message's result through DWLP_MSGRESULT; the return
        // value only says whether the message was handled.
        if (handled)
            SetWindowLongPtrW(window_, DWLP_MSGRESULT, result);
        return handled ? TRUE : FALSE;
    }
    }
}

} // namespace tesvo
