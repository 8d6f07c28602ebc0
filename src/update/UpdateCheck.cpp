#include "update/UpdateCheck.h"

#include "update/UpdateSchedule.h"

namespace tesvo {

bool CheckForUpdates(UpdateCheckHost& host) {
    if (host.RunUpdater(UpdateMode::CheckOnly) != UpdateResult::NewerFound) {
        host.Notify(kNoNewerVersion);
        return false;
    }
    if (host.CanElevate()) {
        // The program stays open when the second instance never started (the user
        // declined the elevation): closing it would only lose the user's place.
        if (!host.StartElevatedUpdate()) {
            host.Notify(kUpdateNotStarted);
            return false;
        }
        host.CloseProgram();
        return true;
    }
    if (host.RunUpdater(UpdateMode::Update) == UpdateResult::CloseAgreed) {
        host.CloseProgram();
        return true;
    }
    return false;
}

bool RunUpdateSchedule(const std::filesystem::path& settingsFile, UpdateCheckHost& host) {
    if (!AdvanceUpdateSchedule(settingsFile) || !host.Ask(kCheckNowQuestion))
        return false;
    return CheckForUpdates(host);
}

} // namespace tesvo
