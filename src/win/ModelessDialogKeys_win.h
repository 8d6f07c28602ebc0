#pragma once
// Dialog keys (Tab, Shift+Tab, the arrows, Enter, Escape, mnemonics) for modeless
// dialogs. The program's message loop is the main window's modal one, which hands only
// the main window's messages to IsDialogMessage. While any modeless dialog is
// registered here, a message hook on the thread (WH_GETMESSAGE) takes each keyboard
// message meant for a registered dialog or one of its windows as it leaves the queue,
// lets the dialog look at it first, then gives it to IsDialogMessage; a message used
// there becomes WM_NULL, so the loop that fetched it dispatches nothing. This works
// whichever loop runs: the main window's, a message box's, or a test's.
#include <windows.h>

#include <functional>

namespace tesvo {

// A dialog's first look at a keyboard message for one of its windows (for instance to
// let an embedded control handle its own keys); true when it used the message.
using DialogKeyFilter = std::function<bool(MSG& message)>;

// Call from the dialog's WM_INITDIALOG and WM_DESTROY, on its own thread.
void AddModelessDialog(HWND dialog, DialogKeyFilter filter = nullptr);
void RemoveModelessDialog(HWND dialog);

} // namespace tesvo
