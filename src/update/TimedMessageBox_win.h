#pragma once
// A message box that answers itself after a while. A timer of the calling thread
// presses the box's first button (Yes, or OK) when time is up; the same on every
// system, since not every system's own timed box honours its time-out.
#include <windows.h>

#include <string>

namespace tesvo {

struct TimedBoxResult {
    int button = 0;        // IDYES, IDNO, IDOK...
    bool timedOut = false; // the box answered itself
};

TimedBoxResult TimedMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption,
                               UINT flags, UINT timeoutMs);

} // namespace tesvo
