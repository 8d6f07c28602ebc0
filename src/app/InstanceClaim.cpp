#include "app/InstanceClaim.h"

#include "base/Text.h"

namespace tesvo {

std::string FormatClaimHolder(const ClaimHolder& holder) {
    return holder.computer + "\r\n" + FormatUnsigned(holder.processId) + "\r\n";
}

std::optional<ClaimHolder> ParseClaimHolder(std::string_view text) {
    const size_t first = text.find("\r\n");
    if (first == std::string_view::npos || first == 0)
        return std::nullopt;
    const size_t second = text.find("\r\n", first + 2);
    if (second == std::string_view::npos)
        return std::nullopt;
    const std::string_view number = text.substr(first + 2, second - first - 2);
    if (number.empty() || number.size() > 10)
        return std::nullopt;
    uint64_t value = 0;
    for (const char c : number) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value == 0 || value > UINT32_MAX)
        return std::nullopt;
    return ClaimHolder{std::string(text.substr(0, first)), static_cast<uint32_t>(value)};
}

std::string HeldElsewhereMessage(const std::string& dataFile, const std::string& computer) {
    return "Το αρχείο δεδομένων\r\n" + dataFile + "\r\nείναι ήδη ανοιχτό από το Tesvo στον υπολογιστή " +
           computer +
           ".\r\n\r\nΚλείστε το πρόγραμμα εκεί και ξεκινήστε το ξανά εδώ, ώστε να μη χαθούν "
           "αλλαγές.";
}

} // namespace tesvo
