#pragma once
// Windows Remote Assistance, where the system has it: the user invites a helper, who
// then sees (and with the user's leave controls) the user's desktop.
#include <windows.h>

namespace tesvo {

// Starts the system's Remote Assistance in the mode where the user asks for help.
// False when the system has none (Wine, some editions) or it would not start.
bool StartRemoteAssistance(HWND owner);

} // namespace tesvo
