#pragma once
// The one-line input box "DIALOG_3": a caption, a prompt and one edit field.
#include <windows.h>

#include <optional>
#include <string>

namespace tesvo {

// The field's text is read into 100 characters, its terminator included.
inline constexpr int kInputBoxLimit = 100;

// Runs the input box modally, owned by `owner`, with `icon` as its icon and `initial`
// in the field. OK gives the field's text (at most 99 characters); "Άκυρο", Escape or
// the close box give nothing.
std::optional<std::string> RunInputBox(HWND owner, HICON icon, const std::string& title,
                                       const std::string& prompt, const std::string& initial);

} // namespace tesvo
