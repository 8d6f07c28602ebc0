/*
 * Runs the updater with the Windows file operations, the WinINet client and the update window. Any
 * exception is turned into UpdateResult::Finished. The server is chosen from TESVO_UPDATE_SERVER,
 * whose value is passed through UpdateServerBase together with the default.
 */
#include "update/ProgramUpdate_win.h"

#include <vector>

#include "update/UpdateFiles_win.h"
#include "update/Updater.h"
#include "win/SystemFolders_win.h"
#include "win/WinText_win.h"

namespace tesvo {

int RunUpdaterOnWindows(UpdateRequest& request, const UpdaterOptions& options) {
    try {
        WinUpdateFiles files;
        WinInetClient http(options.networkTimeoutMs);
        WindowUpdaterHost host(options.summaryTimeoutMs);
        // The three objects live only for this run and are destroyed in reverse order when it
        // ends.
        return RunUpdater(request, host, files, http);
    } catch (...) {
        return UpdateResult::Finished;
    }
}

std::string ConfiguredUpdateServer(const std::string& defaultServer) {
    std::vector<wchar_t> buffer(256);
    for (;;) {
        // GetEnvironmentVariableW returns 0 when the variable is unset or empty. When the value
        // fits, it returns the length without the terminator; otherwise it returns the size needed
        // with it. For example, a 300-character value first returns 301, the buffer grows to 301,
        // and the next call returns 300.
        const DWORD length = GetEnvironmentVariableW(kUpdateServerVariable, buffer.data(),
                                                     static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return UpdateServerBase("", defaultServer);
        if (length < buffer.size())
            return UpdateServerBase(Narrow(std::wstring(buffer.data(), length)), defaultServer);
        buffer.resize(length);
    }
}

int UpdateProgramFile(UpdateMode mode, const std::string& defaultServer,
                      const UpdaterOptions& options) {
    try {
        UpdateRequest request =
            ProgramUpdateRequest(ProgramFile(), ConfiguredUpdateServer(defaultServer), mode);
        return RunUpdaterOnWindows(request, options);
    } catch (...) {
        return UpdateResult::Finished;
    }
}

} // namespace tesvo
