#pragma once
// The one small base of every dialog: it stores `this` at WM_INITDIALOG and
// dispatches to short members. Data goes into the derived object before the dialog
// runs and is read from it after. No exception leaves the dialog procedure.
#include <windows.h>

#include <string>
#include <string_view>

namespace tesvo {

// Told when a handler fails unexpectedly (out of memory, a broken file system...).
inline constexpr const char* kCommandFailedMessage =
    "Η εντολή δεν ολοκληρώθηκε λόγω απρόσμενου σφάλματος.\r\n"
    "Το πρόγραμμα συνεχίζει να λειτουργεί κανονικά.";

class Dialog {
public:
    virtual ~Dialog() = default;
    // Runs the dialog template modally. Returns the value given to End, or -1 when
    // the dialog could not be created.
    INT_PTR RunModal(HWND owner, const wchar_t* templateName);
    // Creates the dialog template as a modeless window, served by the caller's message
    // loop; it lives until DestroyWindow. nullptr when it could not be created.
    HWND CreateModeless(HWND owner, const wchar_t* templateName);
    HWND Handle() const { return window_; }

protected:
    // WM_INITDIALOG; return false when the focus was set by hand.
    virtual bool OnInit() { return true; }
    // WM_COMMAND other than IDOK and IDCANCEL; return true when handled.
    virtual bool OnCommand(int /*id*/, int /*code*/, HWND /*control*/) { return false; }
    virtual void OnOk() { End(IDOK); }
    // Escape, the close box and Alt+F4.
    virtual void OnCancel() { End(IDCANCEL); }
    // Any other message; set handled and return the dialog procedure's result.
    virtual INT_PTR OnMessage(UINT /*message*/, WPARAM, LPARAM, bool& handled) {
        handled = false;
        return 0;
    }

    // After the user was told of a failed handler: a window may show its data afresh.
    virtual void OnFailureReported() {}

    void End(INT_PTR result);
    HWND Item(int id) const { return GetDlgItem(window_, id); }
    std::string ItemText(int id, int limit = 0) const; // UTF-8; limit in UTF-16 units
    void SetItemText(int id, std::string_view utf8) const;

private:
    static INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    void ReportFailure(const std::string& detail);

    HWND window_ = nullptr;
};

} // namespace tesvo
