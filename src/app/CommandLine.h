#pragma once
#include <string_view>

namespace tesvo {

// True when the arguments ask for the update run: their first 7 characters are
// "-update" in any mix of case; more text may follow.
bool IsUpdateSwitch(std::string_view arguments);

} // namespace tesvo
