/*
 * Recognizes the update switch by comparing only the first seven bytes of the arguments with
 * "-update", folding ASCII capitals alone to lower case.
 */
#include "app/CommandLine.h"

namespace tesvo {

bool IsUpdateSwitch(std::string_view arguments) {
    constexpr std::string_view kSwitch = "-update";
    if (arguments.size() < kSwitch.size())
        return false;
    for (size_t i = 0; i < kSwitch.size(); ++i) {
        char c = arguments[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != kSwitch[i])
            return false;
    }
    return true;
}

} // namespace tesvo
