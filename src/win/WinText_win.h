#pragma once
// Conversions at the Win32 edge: the core speaks UTF-8, windows speak UTF-16.
#include <windows.h>

#include <string>
#include <string_view>

namespace tesvo {

std::wstring Widen(std::string_view utf8);
// One buffer reused for many conversions: filling a list with thousands of entries
// converts each without allocating. A text stays valid until the next call.
class WideText {
public:
    const wchar_t* Of(std::string_view utf8);

private:
    std::u16string units_;
    std::wstring text_;
};
std::string Narrow(std::wstring_view wide);
// A window's whole text, of any length.
std::wstring WindowText(HWND window);
// A window's text read with a limit of `limit` UTF-16 units including the terminator,
// as an edit field's text is read into a fixed buffer.
std::wstring WindowTextLimited(HWND window, int limit);

} // namespace tesvo
