#pragma once
// The main window's part of the online update: the start counter's question at each
// initialisation, the command "Έλεγχος Αναβαθμίσεων...", and the elevated restart
// with "-update" when a newer version is found.
#include <windows.h>

#include <filesystem>
#include <string>

namespace tesvo {

// The start counter in `dataFolder`\up.ini and, when it offers the check, the check.
// True when the main window is closing for the update.
bool RunUpdateScheduleFor(HWND mainWindow, const std::filesystem::path& dataFolder,
                          const std::string& defaultServer);

// The check of command 698. True when the main window is closing for the update.
bool CheckForUpdatesFrom(HWND mainWindow, const std::string& defaultServer);

// Starts the program file again elevated ("runas") with "-update".
bool StartElevatedUpdate(HWND owner);

} // namespace tesvo
