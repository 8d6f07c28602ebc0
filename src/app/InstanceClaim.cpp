/*
 * Formats and parses the claim record, which holds a computer name and a process id, each ended by
 * CRLF. It also words the Greek message for a data file held on another computer.
 */
#include "app/InstanceClaim.h"

#include "base/Text.h"

namespace tesvo {

std::string FormatClaimHolder(const ClaimHolder& holder) {
    return holder.computer + "\r\n" + FormatUnsigned(holder.processId) + "\r\n";
}

std::optional<ClaimHolder> ParseClaimHolder(std::string_view text) {
    const size_t first = text.find("\r\n");
    // The record is refused when there is no CRLF or the computer name is empty. Text after the
    // second CRLF is ignored, so "PC1\r\n42\r\nx" gives {"PC1", 42}.
    if (first == std::string_view::npos || first == 0)
        return std::nullopt;
    const size_t second = text.find("\r\n", first + 2);
    if (second == std::string_view::npos)
        return std::nullopt;
    const std::optional<uint32_t> processId =
        ParseDigits(text.substr(first + 2, second - first - 2));
    // A process id of zero, or one that ParseDigits rejects, makes the whole record invalid.
    if (!processId || *processId == 0)
        return std::nullopt;
    return ClaimHolder{std::string(text.substr(0, first)), *processId};
}

std::string HeldElsewhereMessage(const std::string& dataFile, const std::string& computer) {
    return "Το αρχείο δεδομένων\r\n" + dataFile + "\r\nείναι ήδη ανοιχτό από το Tesvo στον υπολογιστή " +
           computer +
           ".\r\n\r\nΚλείστε το πρόγραμμα εκεί και ξεκινήστε το ξανά εδώ, ώστε να μη χαθούν "
           "αλλαγές.";
}

} // namespace tesvo
