#pragma once
// The test control in the part of the Web Browser control the maps window uses: it
// records Navigate and, when told to, reports a navigation error a moment later through
// its DWebBrowserEvents2 connection, as a browser without its HTML engine does.
#include <exdisp.h>

#include <cstdint>
#include <memory>

#include "axhost/TestControl_win.h"

namespace tesvo::test {

// The Web Browser control's class identifier, which the maps window's template names.
inline constexpr CLSID kBrowserClass = {
    0x8856f961, 0x340a, 0x11d0, {0xa9, 0x6b, 0x00, 0xc0, 0x4f, 0xd7, 0x05, 0xa2}};

struct BrowserOptions {
    uint32_t navigateError = 0; // status of the NavigateError after Navigate; 0: none
};

// Registers the fake browser for the browser's class identifier on this thread's
// apartment (there it takes precedence over the system's browser).
std::unique_ptr<ControlRegistration> RegisterFakeBrowser(BrowserOptions options = {},
                                                         ControlOptions control = {});

} // namespace tesvo::test
