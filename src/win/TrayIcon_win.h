#pragma once
// The program's icon in the notification area, the surface of short notices
// ("copied", the about text) shown as balloons.
#include <windows.h>

#include <shellapi.h>

#include <string>

namespace tesvo {

// Owner's message for clicks on the icon (not handled: clicks do nothing).
inline constexpr UINT kTrayCallbackMessage = WM_USER + 9;
inline constexpr UINT kBalloonTimeoutMs = 5000;

class TrayIcon {
public:
    TrayIcon() = default;
    ~TrayIcon() { Remove(); }
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    // Adds the icon (id 0) for `owner`, with an empty tip; clicks reach `owner` as
    // `callbackMessage`. True when the system took it.
    bool Add(HWND owner, HICON icon, UINT callbackMessage = kTrayCallbackMessage);
    // Shows `text` titled `title` in a balloon where the system offers balloons; the
    // text is also the icon's tip. With an empty title or text only the icon is
    // refreshed. True when a balloon was handed to the system.
    bool ShowBalloon(const std::string& title, const std::string& text);
    void Remove();

    // Decided on the first call that adds or changes the icon.
    bool BalloonsSupported() const { return support_ == Support::Supported; }

private:
    enum class Support { Undecided, Supported, Unsupported };
    void DecideBalloonSupport();

    NOTIFYICONDATAW data_{};
    bool added_ = false;
    Support support_ = Support::Undecided;
};

} // namespace tesvo
