#pragma once
// The main window's tool bar: a rebar (910) at the top of the client area holding one
// band, the tool bar (911) with the buttons of ToolBarButtons(), big images with their
// texts below. Its drop-down buttons show menus of the menu bar as pop-ups.
#include <windows.h>

#include <commctrl.h>

namespace tesvo {

class MainToolBar {
public:
    MainToolBar() = default;
    ~MainToolBar() { Destroy(); }
    MainToolBar(const MainToolBar&) = delete;
    MainToolBar& operator=(const MainToolBar&) = delete;

    // Destroys the rebar and any tool bars (911 to 929) of `window` and builds them
    // anew. A button whose command this version lacks is disabled.
    void Build(HWND window);
    void Destroy();
    // Keeps the rebar as wide as the window's client area.
    void FitWidth() const;
    // The height the band takes from the client area, in pixels; 0 without tool bar.
    int BandHeight() const;

private:
    HWND window_ = nullptr;
    HWND rebar_ = nullptr;
    HWND toolBar_ = nullptr;
    HIMAGELIST images_ = nullptr;
    int bandHeight_ = 0;
};

// Shows the menu of the window's menu bar that drop-down button `command` (671 to
// 674) stands for, as a pop-up at the mouse position. Returns once the pop-up closed.
void ShowDropDownMenu(HWND window, int command);

} // namespace tesvo
