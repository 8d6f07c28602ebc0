/*
 * Keeps one notification-area icon whose NOTIFYICONDATAW stays in data_ and is reused for every
 * later shell call. Balloon support is decided once, on the first Add or ShowBalloon, and a
 * supported system is switched to the version 3 protocol at that moment. ShowBalloon first
 * refreshes the tip through data_, then sends a copy carrying the balloon fields.
 */
#include "win/TrayIcon_win.h"

#include <versionhelpers.h>

#include <algorithm>

#include "win/Balloon.h"

namespace tesvo {

namespace {

// Copies as much of `text` as the fixed field holds, always terminated.
template <size_t N> void CopyInto(wchar_t (&field)[N], const std::u16string& text) {
    // N - 1 leaves room for the terminator: a 200-unit text in a 128-unit field keeps 127 units.
    const size_t count = std::min(text.size(), N - 1);
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(count), field);
    field[count] = L'\0';
}

} // namespace

bool TrayIcon::Add(HWND owner, HICON icon, UINT callbackMessage) {
    if (added_)
        Remove();
    data_ = NOTIFYICONDATAW{};
    data_.cbSize = sizeof data_;
    data_.hWnd = owner;
    data_.uID = 0;
    data_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data_.uCallbackMessage = callbackMessage;
    data_.hIcon = icon;
    data_.szTip[0] = L'\0';
    // Remove deletes only when this is true, so a refused icon is never deleted.
    added_ = Shell_NotifyIconW(NIM_ADD, &data_) != FALSE;
    DecideBalloonSupport();
    return added_;
}

// Balloons came with Windows XP (5.1); the icon then speaks the version 3 protocol.
void TrayIcon::DecideBalloonSupport() {
    if (support_ != Support::Undecided)
        return;
    if (!IsWindowsXPOrGreater()) {
        support_ = Support::Unsupported;
        return;
    }
    data_.uVersion = NOTIFYICON_VERSION;
    Shell_NotifyIconW(NIM_SETVERSION, &data_);
    support_ = Support::Supported;
}

bool TrayIcon::ShowBalloon(const std::string& title, const std::string& text) {
    const BalloonTexts balloon = PrepareBalloon(title, text);
    DecideBalloonSupport();
    if (balloon.showBalloon)
        CopyInto(data_.szTip, balloon.tip);
    data_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    Shell_NotifyIconW(NIM_MODIFY, &data_);
    if (!balloon.showBalloon || !BalloonsSupported())
        return false;
    // The copy keeps NIF_INFO and the balloon texts out of data_, so a later tip refresh does not
    // show the balloon again.
    NOTIFYICONDATAW info = data_;
    info.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_INFO;
    CopyInto(info.szInfo, balloon.text);
    CopyInto(info.szInfoTitle, balloon.title);
    info.dwInfoFlags = NIIF_INFO;
    info.uTimeout = kBalloonTimeoutMs;
    return Shell_NotifyIconW(NIM_MODIFY, &info) != FALSE;
}

void TrayIcon::Remove() {
    if (!added_)
        return;
    Shell_NotifyIconW(NIM_DELETE, &data_);
    added_ = false;
}

} // namespace tesvo
