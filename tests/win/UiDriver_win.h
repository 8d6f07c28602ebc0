#pragma once
// Drives the program's real windows from a second thread while the test thread runs
// a modal dialog, the way a user would: find a window, type, choose, click, and
// answer message boxes. Clicks are posted, so a click that opens another modal box
// never blocks the driver.
#include <windows.h>

#include <functional>
#include <string>

namespace tesvo::test {

// A visible top-level window of this process whose caption is `caption`, created
// on thread `uiThread`; waits up to `timeoutMs`. nullptr when none came.
HWND WaitForWindow(DWORD uiThread, const std::wstring& caption, int timeoutMs = 10000);
// A visible message box of thread `uiThread` (a window with the message's static text).
HWND WaitForMessageBox(DWORD uiThread, int timeoutMs = 10000);
// Polls `condition` until it holds; false on time-out.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 10000);
// Waits until `window` is gone; false on time-out.
bool WaitUntilClosed(HWND window, int timeoutMs = 10000);

std::wstring ControlText(HWND dialog, int id);
void SetControlText(HWND dialog, int id, const std::wstring& text);
void Click(HWND dialog, int id);
void SetChecked(HWND dialog, int id, bool checked);
bool IsChecked(HWND dialog, int id);
// Selects entry `index` of a combo box and tells the dialog, as a user's choice does.
void ChooseComboEntry(HWND dialog, int id, int index);
std::wstring ComboEntry(HWND dialog, int id, int index);
int ComboCount(HWND dialog, int id);
int ComboSelection(HWND dialog, int id);
// List view rows and cells.
int ListRowCount(HWND dialog, int id);
std::wstring ListCell(HWND dialog, int id, int row, int column);
void SelectListRow(HWND dialog, int id, int row);
// Sends a command as a menu choice does, without waiting for it.
void PostCommand(HWND window, int command);
// The text of a message box (its static text).
std::wstring MessageBoxText(HWND box);
// Answers a message box with IDYES, IDNO or IDOK.
void Answer(HWND box, int button);
// Waits for the next message box, checks that its text starts with `start`, answers it
// with `button` and waits until it is gone (failures are recorded as test failures).
void AnswerMessageBox(DWORD uiThread, const std::wstring& start, int button);
// Waits for the input box captioned `caption`, types `text` and confirms it.
void TypeIntoInputBox(DWORD uiThread, const std::wstring& caption, const std::wstring& text);

// Runs `script(uiThreadId)` on a driver thread while `modal()` runs here. When the
// script ends (or fails) while windows of this thread are still open, they are closed,
// so a failing test never hangs the run.
void RunWithDriver(const std::function<void(DWORD uiThread)>& script,
                   const std::function<void()>& modal);

} // namespace tesvo::test
