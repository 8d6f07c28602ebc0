/*
 * Counts program starts down in the settings file and tells when to offer the update check. The
 * counter is read, stepped by NextScheduleStep and written back before the answer is returned.
 */
#include "update/UpdateSchedule.h"

#include <algorithm>
#include <string>

#include "base/Files.h"
#include "base/Text.h"
#include "update/Ini.h"

namespace tesvo {
namespace {

constexpr char kSection[] = "General";
constexpr char kKey[] = "Update";

} // namespace

ScheduleStep NextScheduleStep(int32_t counter) {
    if (counter < 1)
        return {true, kStartsBetweenChecks};
    // Counter 7 gives 6 without an offer. Counter 1 gives 0, which offers on the next start.
    // Counter 500 is capped to 20.
    return {false, std::min(static_cast<uint32_t>(counter - 1), kStartsBetweenChecks)};
}

bool AdvanceUpdateSchedule(const std::filesystem::path& settingsFile) {
    const std::string text = ReadFileBytes(settingsFile).value_or(std::string());
    const auto value = IniValue(text, kSection, kKey);
    const ScheduleStep step = NextScheduleStep(value ? ParseInt32(*value) : 0);
    // A counter that cannot be written only means the question comes again next time.
    WriteFileAtomically(settingsFile,
                        WithIniValue(text, kSection, kKey, FormatUnsigned(step.next)));
    return step.offerCheck;
}

} // namespace tesvo
