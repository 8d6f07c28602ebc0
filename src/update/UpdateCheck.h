#pragma once
// The program's use of the updater: the start counter's question, the check for a
// newer version (command "Έλεγχος Αναβαθμίσεων..."), and what follows when one is
// found: the elevated update run in a second instance, or the run in this process
// on systems without elevation.
#include <filesystem>
#include <string>

#include "update/UpdateRequest.h"

namespace tesvo {

inline constexpr char kCheckNowQuestion[] = "Να γίνει τώρα έλεγχος για αναβαθμισμένες εκδόσεις?";
inline constexpr char kNoNewerVersion[] = "Δεν υπάρχει νεότερη έκδοση!";
inline constexpr char kUpdateNotStarted[] =
    "Η αναβάθμιση δεν ξεκίνησε.\r\nΤο πρόγραμμα συνεχίζει να λειτουργεί κανονικά.";

// What the check needs from the program and the system.
class UpdateCheckHost {
public:
    virtual ~UpdateCheckHost() = default;
    // A Yes/No question; true unless the answer was No.
    virtual bool Ask(const std::string& question) = 0;
    virtual void Notify(const std::string& text) = 0;
    // The updater on the program's own executable; returns its result code.
    virtual int RunUpdater(UpdateMode mode) = 0;
    // Whether the system can start the program elevated (Windows 6 and later).
    virtual bool CanElevate() = 0;
    // Starts the program again, elevated, with "-update"; false when it did not start.
    virtual bool StartElevatedUpdate() = 0;
    // Closes the main window; the data is saved as at any exit.
    virtual void CloseProgram() = 0;
};

// The check; true when the program is closing so the update can take place.
bool CheckForUpdates(UpdateCheckHost& host);

// The schedule step of each main window initialisation: counts the start in
// `settingsFile` and, when the counter says so, offers the check. True when the
// program is closing for the update.
bool RunUpdateSchedule(const std::filesystem::path& settingsFile, UpdateCheckHost& host);

} // namespace tesvo
