#pragma once
// The chart's host window: a window of the control host "AX" holding the program's
// chart component, set up with a background colour and a movie URL.
#include <windows.h>

#include <string>

namespace tesvo::charts {

// Destroys the child `id` of `parent`, if any, and makes a new chart host there over
// `place` (child coordinates), with the COLORREF `background` and the movie URL
// (UTF-8; empty: a blank chart). The host is activated in place. Null when the host
// could not be made (the component's class not registered, no "AX" window class).
HWND CreateChartWindow(HWND parent, int id, COLORREF background, const RECT& place,
                       const std::string& movieUrl);

// 0xRRGGBB of a COLORREF (0x00BBGGRR): red and blue change places.
constexpr ULONG RgbOfColorref(COLORREF colour) {
    return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

} // namespace tesvo::charts
