#pragma once
// One running program per data file. The program that opens a data file claims it with
// a lock file beside it ("tesvo.xml.lock"), held open without write sharing for as
// long as the program runs and deleted by the system when its handle goes, crash
// included. A lock file rather than a named object, because it also works when two
// computers open the same data folder on a network share; it names the computer and
// the process that holds it, so a second start on the same computer can bring the
// first one's window to the front.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tesvo {

inline constexpr const char* kLockFileSuffix = ".lock";

struct ClaimHolder {
    std::string computer; // the computer's name, as the system gives it
    uint32_t processId = 0;
};

// What the lock file says: "computer\r\nprocess id\r\n".
std::string FormatClaimHolder(const ClaimHolder& holder);
// Nothing when the text is not such a record (a lock file still being written).
std::optional<ClaimHolder> ParseClaimHolder(std::string_view text);

// The message for a data file held by the program on another computer.
std::string HeldElsewhereMessage(const std::string& dataFile, const std::string& computer);

} // namespace tesvo
