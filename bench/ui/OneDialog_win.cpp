// The smallest program of this toolchain that shows a dialog: the yardstick for the
// program's start-up (tesvo-bench-ui startup compares the two). Built twice: with a
// dialog of one drop-down list, a list and a button (tesvo-one-dialog), and with the
// main window's own dialog and menu (tesvo-main-dialog), which tells what the window's
// controls cost apart from what the program does before showing it.
#include <windows.h>
#include <commctrl.h>

namespace {

INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG)
        return TRUE;
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(window, 0);
        return TRUE;
    }
    if (message == WM_CLOSE) {
        EndDialog(window, 0);
        return TRUE;
    }
    return FALSE;
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    return static_cast<int>(DialogBoxParamW(instance, TESVO_BENCH_DIALOG, nullptr, Procedure, 0));
}
