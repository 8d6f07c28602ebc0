#pragma once
// The updater on Windows, and on the program's own executable: WinINet, CNG, the real
// files and the update window. The server can be changed with the environment
// variable TESVO_UPDATE_SERVER (a test server, or an office's own mirror).
#include <windows.h>

#include <string>

#include "update/UpdateRequest.h"
#include "update/UpdateWindow_win.h"
#include "update/WinInetClient_win.h"

namespace tesvo {

inline constexpr wchar_t kUpdateServerVariable[] = L"TESVO_UPDATE_SERVER";

struct UpdaterOptions {
    DWORD networkTimeoutMs = kNetworkTimeoutMs;
    UINT summaryTimeoutMs = kSummaryTimeoutMs;
};

// Runs `request` and returns the result code (UpdateResult). Never throws: an
// unexpected failure ends the run as Finished.
int RunUpdaterOnWindows(UpdateRequest& request, const UpdaterOptions& options = {});

// TESVO_UPDATE_SERVER when it is set, otherwise `defaultServer`.
std::string ConfiguredUpdateServer(const std::string& defaultServer);

// The updater on the running program file.
int UpdateProgramFile(UpdateMode mode, const std::string& defaultServer,
                      const UpdaterOptions& options = {});

} // namespace tesvo
