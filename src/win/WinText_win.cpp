/*
 * Converts between the core's UTF-8 and the UTF-16 of windows by going through std::u16string,
 * whose units are copied one by one into wchar_t strings. Also reads a window's text.
 */
#include "win/WinText_win.h"

#include <vector>

#include "base/Text.h"

namespace tesvo {

std::wstring Widen(std::string_view utf8) {
    const std::u16string wide = Utf8ToUtf16(utf8);
    return std::wstring(wide.begin(), wide.end());
}

const wchar_t* WideText::Of(std::string_view utf8) {
    // Clearing keeps the capacity, so repeated conversions reuse the same memory.
    units_.clear();
    AppendUtf16(units_, utf8);
    text_.assign(units_.begin(), units_.end());
    return text_.c_str();
}

std::string Narrow(std::wstring_view wide) {
    return Utf16ToUtf8(std::u16string(wide.begin(), wide.end()));
}

std::wstring WindowText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    if (length <= 0)
        return {};
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1);
    const int got = GetWindowTextW(window, buffer.data(), length + 1);
    // A shorter or failed read trims the string, or leaves it empty.
    return std::wstring(buffer.data(), got > 0 ? got : 0);
}

std::wstring WindowTextLimited(HWND window, int limit) {
    std::vector<wchar_t> buffer(static_cast<size_t>(limit), L'\0');
    const int got = GetWindowTextW(window, buffer.data(), limit);
    return std::wstring(buffer.data(), got > 0 ? got : 0);
}

} // namespace tesvo
