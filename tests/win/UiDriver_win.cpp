/*
 * Lets a test drive real Win32 windows from a second thread while the test thread sits inside a
 * modal call. RunWithDriver starts the driver thread with the script, runs the modal call itself,
 * and once the script ends keeps posting close commands until the modal call returns. Window
 * lookups poll EnumThreadWindows every 20 ms, limited to the UI thread's windows. Control helpers
 * address controls by dialog item id: reads use SendMessage and wait for the UI thread to answer,
 * while clicks and combo changes are posted, so a handler that opens a nested modal box never
 * blocks the driver.
 */
#include "win/UiDriver_win.h"

#include "app/MainIds.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace tesvo::test {
namespace {

// Passed through EnumThreadWindows' LPARAM; found stays nullptr until MatchWindow sees a match.
struct Search {
    DWORD thread;
    const std::wstring* caption;
    HWND found;
};

// Returning FALSE ends the enumeration at the first visible window whose whole caption equals the
// one searched for.
BOOL CALLBACK MatchWindow(HWND window, LPARAM lParam) {
    auto* search = reinterpret_cast<Search*>(lParam);
    // Message boxes carry the program's caption too; they are found by WaitForMessageBox.
    if (!IsWindowVisible(window) || GetDlgItem(window, 0xFFFF) != nullptr)
        return TRUE;
    // Captions longer than 511 characters are cut, so they never equal a longer expected caption.
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    if (*search->caption == text) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK CollectWindow(HWND window, LPARAM lParam) {
    if (IsWindowVisible(window))
        reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(window);
    return TRUE;
}

// Unlike CollectWindow this also keeps hidden windows, so CloseLeftovers reaches windows that have
// not been shown yet.
BOOL CALLBACK CollectAnyWindow(HWND window, LPARAM lParam) {
    reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(window);
    return TRUE;
}

// Closes whatever the script left open, until the modal call has returned: message
// boxes take IDNO or IDOK, dialogs IDCANCEL. Windows still being created (a prompt
// during a dialog's initialisation) are caught on a later round.
void CloseLeftovers(DWORD uiThread, const std::atomic<bool>& modalDone) {
    // 600 rounds of 100 ms cap the clean-up at about a minute; the loop stops early once the modal
    // call has returned.
    for (int round = 0; round < 600 && !modalDone; ++round) {
        std::vector<HWND> windows;
        EnumThreadWindows(uiThread, CollectAnyWindow, reinterpret_cast<LPARAM>(&windows));
        for (HWND window : windows) {
            // All three commands go to every window because the kind of window is not checked;
            // they are posted, so a handler that opens yet another box cannot stall this loop.
            PostMessageW(window, WM_COMMAND, IDNO, 0);
            PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
            PostMessageW(window, WM_COMMAND, IDOK, 0);
        }
        Sleep(100);
    }
}

} // namespace

HWND WaitForWindow(DWORD uiThread, const std::wstring& caption, int timeoutMs) {
    // The timeout counts 20 ms sleeps, not clock time, so enumeration time adds to the real wait;
    // 10000 gives 501 checks, and 0 still checks once.
    for (int waited = 0; waited <= timeoutMs; waited += 20) {
        Search search{uiThread, &caption, nullptr};
        EnumThreadWindows(uiThread, MatchWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found)
            return search.found;
        Sleep(20);
    }
    return nullptr;
}

// The first visible window of the thread that has a child with id 0xFFFF counts as a message box.
HWND WaitForMessageBox(DWORD uiThread, int timeoutMs) {
    for (int waited = 0; waited <= timeoutMs; waited += 20) {
        std::vector<HWND> windows;
        EnumThreadWindows(uiThread, CollectWindow, reinterpret_cast<LPARAM>(&windows));
        for (HWND window : windows)
            if (GetDlgItem(window, 0xFFFF) != nullptr)
                return window;
        Sleep(20);
    }
    return nullptr;
}

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
    for (int waited = 0; waited <= timeoutMs; waited += 20) {
        if (condition())
            return true;
        Sleep(20);
    }
    return false;
}

bool WaitUntilClosed(HWND window, int timeoutMs) {
    for (int waited = 0; waited <= timeoutMs; waited += 20) {
        // A window that is hidden but not yet destroyed already counts as closed.
        if (!IsWindow(window) || !IsWindowVisible(window))
            return true;
        Sleep(20);
    }
    return false;
}

// The length is asked first, one extra character is allocated for the terminator WM_GETTEXT
// writes, and the resize then drops that terminator.
std::wstring ControlText(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    const int length = static_cast<int>(SendMessageW(control, WM_GETTEXTLENGTH, 0, 0));
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    SendMessageW(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
}

void SetControlText(HWND dialog, int id, const std::wstring& text) {
    SendMessageW(GetDlgItem(dialog, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// Sends BN_CLICKED with the button's handle as lParam, as a real button notifies its parent.
void Click(HWND dialog, int id) {
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// BM_SETCHECK changes only the box; the dialog gets no notification, unlike Click.
void SetChecked(HWND dialog, int id, bool checked) {
    SendMessageW(GetDlgItem(dialog, id), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool IsChecked(HWND dialog, int id) {
    return SendMessageW(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void ChooseComboEntry(HWND dialog, int id, int index) {
    HWND combo = GetDlgItem(dialog, id);
    // CB_SETCURSEL does not notify the parent, so the CBN_SELCHANGE a user's choice would cause is
    // posted by hand.
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(combo));
}

std::wstring ComboEntry(HWND dialog, int id, int index) {
    HWND combo = GetDlgItem(dialog, id);
    const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    // An index outside the list gives CB_ERR, turned into a marker string that tests can compare.
    if (length == CB_ERR)
        return L"<none>";
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
}

int ComboCount(HWND dialog, int id) {
    return static_cast<int>(SendMessageW(GetDlgItem(dialog, id), CB_GETCOUNT, 0, 0));
}

int ComboSelection(HWND dialog, int id) {
    // Gives CB_ERR (-1) when nothing is selected.
    return static_cast<int>(SendMessageW(GetDlgItem(dialog, id), CB_GETCURSEL, 0, 0));
}

int ListRowCount(HWND dialog, int id) {
    return static_cast<int>(SendMessageW(GetDlgItem(dialog, id), LVM_GETITEMCOUNT, 0, 0));
}

std::wstring ListCell(HWND dialog, int id, int row, int column) {
    // Cell text longer than 1023 characters comes back cut to fit this buffer.
    wchar_t buffer[1024] = {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = buffer;
    item.cchTextMax = 1024;
    SendMessageW(GetDlgItem(dialog, id), LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&item));
    return buffer;
}

void SelectListRow(HWND dialog, int id, int row) {
    LVITEMW item{};
    // stateMask names the same two bits, so only selection and focus of this row change.
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(GetDlgItem(dialog, id), LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&item));
}

void PostCommand(HWND window, int command) {
    // Notification code 0 and no control handle, as a menu choice arrives.
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

std::wstring MessageBoxText(HWND box) {
    return ControlText(box, 0xFFFF);
}

void Answer(HWND box, int button) {
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
}

// The ASSERT macros leave only this helper on failure; the calling script goes on unless it checks
// for a fatal failure itself.
void AnswerMessageBox(DWORD uiThread, const std::wstring& start, int button) {
    HWND box = WaitForMessageBox(uiThread);
    ASSERT_NE(box, nullptr) << "no message box";
    // Only a prefix of the box text is compared, so callers need not spell out the whole message.
    EXPECT_EQ(MessageBoxText(box).substr(0, start.size()), start);
    Answer(box, button);
    ASSERT_TRUE(WaitUntilClosed(box));
}

void TypeIntoInputBox(DWORD uiThread, const std::wstring& caption, const std::wstring& text) {
    HWND box = WaitForWindow(uiThread, caption);
    ASSERT_NE(box, nullptr) << "no input box";
    SetControlText(box, IDC_INPUT_TEXT, text);
    Click(box, IDOK);
    ASSERT_TRUE(WaitUntilClosed(box));
}

void RunWithDriver(const std::function<void(DWORD uiThread)>& script,
                   const std::function<void()>& modal) {
    // Taken before the driver starts: this thread runs the modal call and owns its windows.
    const DWORD uiThread = GetCurrentThreadId();
    std::atomic<bool> modalDone{false};
    // The lambda holds references to locals; join comes before they go out of scope.
    std::thread driver([&] {
        script(uiThread);
        CloseLeftovers(uiThread, modalDone);
    });
    modal();
    // Set only once the modal call has returned; until then CloseLeftovers keeps posting.
    modalDone = true;
    driver.join();
}

} // namespace tesvo::test
