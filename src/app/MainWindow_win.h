#pragma once
// The main window "DIALOG_1": three selectors, the list and the report button, a
// thin shell around MainPresenter.
#include <windows.h>

#include "app/AppState.h"
#include "app/RibbonHost_win.h"

namespace tesvo {

// Runs the main window modally until the user exits. Returns 1 when it ended with
// the data to be saved, 2 after "exit without saving" (the document is then gone).
INT_PTR RunMainWindow(AppState& state, HICON icon);
// The same with the ribbon framework made by `ribbonFramework` (tests use stand-ins).
INT_PTR RunMainWindow(AppState& state, HICON icon, const RibbonFrameworkFactory& ribbonFramework);

} // namespace tesvo
