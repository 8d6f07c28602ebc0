#pragma once
// The maps window "DIALOG_MAPS": the maps page in an embedded web browser, a thin
// shell around MapsPresenter. Modeless: every call opens another window, which lives
// until the user closes it (closing destroys it and lets its browser go).
#include <windows.h>

#include <functional>
#include <string>

namespace tesvo {

// Opens `address` in the user's default web browser on behalf of window `owner`.
using OpenInBrowser = std::function<void(HWND owner, const std::string& address)>;

// The shell's "open" of the address.
void OpenWithShell(HWND owner, const std::string& address);

// Opens a new maps window owned by `owner`. Where the embedded browser cannot be
// created, or tells that it cannot show web pages, the page goes to `openInBrowser`
// instead (once per window). Returns the new window; null when none could be made.
// The "AX" window class must be registered (RegisterAxHostClass).
HWND OpenMapsWindow(HWND owner, HICON icon, OpenInBrowser openInBrowser = OpenWithShell);

} // namespace tesvo
