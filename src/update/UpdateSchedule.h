#pragma once
// The start counter that offers the update check every so many starts: "Update" in
// section "General" of "up.ini" in the data folder counts the starts down to 0.
#include <cstdint>
#include <filesystem>

namespace tesvo {

inline constexpr char kUpdateSettingsFile[] = "up.ini";
inline constexpr uint32_t kStartsBetweenChecks = 20;

struct ScheduleStep {
    bool offerCheck = false; // ask now whether to check
    uint32_t next = 0;       // the value written back
};

// A counter below 1 offers the check and starts again from 20; any other counts one
// start down, never above 20.
ScheduleStep NextScheduleStep(int32_t counter);

// Reads the counter from `settingsFile` (0 when the file or the value is missing),
// writes the next value back and tells whether to offer the check now.
bool AdvanceUpdateSchedule(const std::filesystem::path& settingsFile);

} // namespace tesvo
