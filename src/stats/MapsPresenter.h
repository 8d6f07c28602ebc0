#pragma once
// The maps window's decisions, without any window: the page it shows, where its
// controls go, and when the page goes to the user's default web browser instead of
// the embedded one. The window (MapsWindow_win) carries them out.
#include <cstdint>
#include <string>

#include "base/MakerSite.h"
#include "base/ControlPlace.h"

namespace tesvo {

// The page with the maps of the school units, on the maker's web site.
inline constexpr const char kMapsPage[] = TESVO_WEB_SITE "link.php?x=3100";

struct MapsLayout {
    ControlPlace list;    // nothing fills it: zero width along the left edge
    ControlPlace browser; // the whole client area
};
MapsLayout LayOutMaps(int clientWidth, int clientHeight);

// True when a navigation error's status says that the browser cannot show web pages at
// all: the page arrived (or was found) but no document object could be made for it, as
// with a browser control whose HTML engine is missing. Errors of the page itself (the
// site is down, the address is unknown) are the browser's to show.
bool MeansNoPageEngine(uint32_t status);

// The embedded browser as the presenter drives it.
class MapsBrowser {
public:
    virtual ~MapsBrowser() = default;
    // Starts loading `address`; false when there is no browser to load it or it
    // refused at once.
    virtual bool Navigate(const std::string& address) = 0;
};

// The world outside the window.
class MapsOutside {
public:
    virtual ~MapsOutside() = default;
    // Opens `address` in the user's default web browser.
    virtual void OpenInDefaultBrowser(const std::string& address) = 0;
};

// One maps window's life. The page goes to the default browser at most once per
// window, whatever else goes wrong afterwards.
class MapsPresenter {
public:
    explicit MapsPresenter(MapsOutside& outside) : outside_(outside) {}

    // The window could not be made (the browser control cannot be created).
    void OnWindowFailed() { HandOver(); }
    // The window is up: the browser loads the page, or the page goes outside.
    void OnOpened(MapsBrowser& browser);
    // The browser's navigation error event with its status code.
    void OnNavigateError(uint32_t status);
    bool HandedOver() const { return handedOver_; }

private:
    void HandOver();

    MapsOutside& outside_;
    bool handedOver_ = false;
};

} // namespace tesvo
