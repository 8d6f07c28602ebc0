#pragma once
// Screenshots taken by window tests, saved as PNG files for a person to look at.
#include <windows.h>

#include <filesystem>

namespace tesvo::test {

// Saves what the screen shows of `window` (its whole frame) as a PNG file. False when
// the picture could not be taken or written.
bool SaveWindowPicture(HWND window, const std::filesystem::path& file);

// The folder screenshots go to: the build folder of the tests.
std::filesystem::path ScreenshotFolder();

} // namespace tesvo::test
