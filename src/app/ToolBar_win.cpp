/*
 * Builds the classic tool bar: a rebar across the top of the main window holds one band with a
 * tool bar. Its buttons come from the ToolBarButtons table, and its images are picked for the
 * screen's DPI. MainToolBar owns the rebar, the tool bar inside it and the image list. Build tears
 * down any earlier ones first, Destroy frees them, and BandHeight reports how much room the band
 * takes. ShowDropDownMenu pops up a drop-down button's menu, taken from the window's menu bar.
 */
#include "app/ToolBar_win.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/BuiltCommands.h"
#include "app/MainIds.h"
#include "app/MainLayout.h"
#include "app/ToolBar.h"
#include "win/Resources_win.h"
#include "win/WinText_win.h"

namespace tesvo {
namespace {

// White in the bitmaps is masked out and shows as the bar's background.
constexpr COLORREF kTransparentColour = RGB(255, 255, 255);
constexpr int kToolBarWidth = 768;

// Dots per inch of the window's screen (96 at 100%).
int WindowDpi(HWND window) {
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    // Looked up by name once, on the first call. Where user32 lacks the function, the screen's
    // LOGPIXELSY is used instead.
    static const auto getDpiForWindow =
        reinterpret_cast<GetDpiForWindowFunction>(reinterpret_cast<void*>(
            GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (getDpiForWindow) {
        // GetDpiForWindow returns 0 when it fails, so the fallback below runs.
        if (const UINT dpi = getDpiForWindow(window))
            return static_cast<int>(dpi);
    }
    HDC screen = GetDC(window);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen)
        ReleaseDC(window, screen);
    return dpi > 0 ? dpi : 96;
}

// The images "B_2", 48 pixels square, or their drawing at twice the size where the
// screen is scaled to 175% and more.
HIMAGELIST LoadToolBarImages(int dpi) {
    // 168 is 175% of 96. At 144 dpi (150%), the 48-pixel images are still used.
    const bool large = dpi >= 168;
    const int size = large ? 96 : 48;
    HBITMAP strip = static_cast<HBITMAP>(LoadImageW(ProgramInstance(), large ? L"B_2_2X" : L"B_2",
                                                    IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!strip)
        return nullptr;
    // The list cuts the strip into size-wide squares and keeps its own copy, so the strip is
    // deleted either way.
    HIMAGELIST images = ImageList_Create(size, size, ILC_COLOR24 | ILC_MASK, kToolBarImageCount, 0);
    if (images)
        ImageList_AddMasked(images, strip, kTransparentColour);
    DeleteObject(strip);
    return images;
}

// All buttons in one message: the bar lays itself out once instead of once a button.
void AddButtons(HWND toolBar, const std::array<ToolButton, kToolBarButtonCount>& buttons) {
    std::vector<std::wstring> texts;
    // Reserved so that push_back never reallocates: each iString points into a string in this
    // vector, and those strings must not move before TB_ADDBUTTONSW is sent.
    texts.reserve(buttons.size());
    std::vector<TBBUTTON> items(buttons.size());
    for (size_t i = 0; i < buttons.size(); ++i) {
        const ToolButton& button = buttons[i];
        TBBUTTON& item = items[i];
        if (button.kind == ToolButtonKind::Separator) {
            item.fsStyle = BTNS_SEP;
            continue;
        }
        texts.push_back(Widen(button.text));
        item.iBitmap = button.image;
        item.idCommand = button.command;
        item.fsStyle = static_cast<BYTE>(
            BTNS_BUTTON | (button.kind == ToolButtonKind::DropDown ? BTNS_DROPDOWN : 0));
        // Commands the program does not build are shown disabled, the same test the ribbon uses
        // for its enabled answer.
        item.fsState = IsCommandBuilt(button.command) ? TBSTATE_ENABLED : 0;
        item.iString = reinterpret_cast<INT_PTR>(texts.back().c_str());
    }
    SendMessageW(toolBar, TB_ADDBUTTONSW, items.size(), reinterpret_cast<LPARAM>(items.data()));
}

void InsertBand(HWND rebar, HWND toolBar) {
    SIZE full{};
    SendMessageW(toolBar, TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&full));
    REBARBANDINFOW band{};
    band.cbSize = sizeof(band);
    band.fMask = RBBIM_COLORS | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_STYLE | RBBIM_ID | RBBIM_SIZE;
    band.clrFore = GetSysColor(COLOR_BTNTEXT);
    band.clrBack = GetSysColor(COLOR_BTNFACE);
    band.fStyle = RBBS_FIXEDBMP | RBBS_NOVERT | RBBS_CHILDEDGE;
    band.hwndChild = toolBar;
    // The band's minimum and starting widths are the tool bar's full size, so the band does not
    // cut off buttons.
    band.cxMinChild = static_cast<UINT>(full.cx);
    band.cyMinChild = static_cast<UINT>(full.cy);
    band.cx = static_cast<UINT>(full.cx);
    // Band id 1; the rebar holds only this band.
    band.wID = 1;
    SendMessageW(rebar, RB_INSERTBANDW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&band));
}

} // namespace

void MainToolBar::Build(HWND window) {
    Destroy();
    // Also removes any child windows that still carry one of the bar's ids, so a rebuild never
    // leaves two controls with the same id.
    for (int id = IDC_REBAR; id <= IDC_LAST_TOOLBAR; ++id) {
        if (HWND old = GetDlgItem(window, id))
            DestroyWindow(old);
    }
    window_ = window;
    const int dpi = WindowDpi(window);
    // Scaled from 96 dpi: at 144 dpi the band is 1.5 times kToolBarBandHeight.
    const int height = MulDiv(kToolBarBandHeight, dpi, 96);
    RECT client{};
    GetClientRect(window, &client);
    rebar_ = CreateWindowExW(0, REBARCLASSNAMEW, nullptr,
                             WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN |
                                 RBS_VARHEIGHT | RBS_BANDBORDERS | CCS_NODIVIDER,
                             0, 0, client.right, height, window,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_REBAR)),
                             ProgramInstance(), nullptr);
    if (!rebar_)
        return;
    REBARINFO info{};
    info.cbSize = sizeof(info);
    SendMessageW(rebar_, RB_SETBARINFO, 0, reinterpret_cast<LPARAM>(&info));

    toolBar_ = CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr,
                               WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TRANSPARENT |
                                   TBSTYLE_TOOLTIPS | CCS_NODIVIDER | CCS_NORESIZE,
                               0, 0, MulDiv(kToolBarWidth, dpi, 96), height, rebar_,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_TOOLBAR)),
                               ProgramInstance(), nullptr);
    if (!toolBar_)
        return;
    // Clicks and drop-downs go to the main window, not to the rebar that holds the bar.
    SendMessageW(toolBar_, TB_SETPARENT, reinterpret_cast<WPARAM>(window), 0);
    SendMessageW(toolBar_, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    // Draws the separate arrow part of drop-down buttons, so a click on the arrow can be told from
    // a click on the button.
    SendMessageW(toolBar_, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
    images_ = LoadToolBarImages(dpi);
    SendMessageW(toolBar_, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images_));
    AddButtons(toolBar_, ToolBarButtons());
    // Sizes the bar to its buttons before InsertBand reads TB_GETMAXSIZE.
    SendMessageW(toolBar_, TB_AUTOSIZE, 0, 0);
    InsertBand(rebar_, toolBar_);

    // Larger text than the band was made for (a big font) makes the rebar taller.
    RECT box{};
    GetWindowRect(rebar_, &box);
    // The band height is never less than the scaled height.
    bandHeight_ = std::max<int>(height, box.bottom - box.top);
}

void MainToolBar::Destroy() {
    if (rebar_ && IsWindow(rebar_))
        DestroyWindow(rebar_); // and the tool bar in it
    rebar_ = nullptr;
    toolBar_ = nullptr;
    // The image list is not a window, so it is freed separately from the rebar.
    if (images_)
        ImageList_Destroy(images_);
    images_ = nullptr;
    bandHeight_ = 0;
}

void MainToolBar::FitWidth() const {
    // A rebar fits itself to its parent's width when it receives WM_SIZE.
    if (rebar_)
        SendMessageW(rebar_, WM_SIZE, 0, 0);
}

int MainToolBar::BandHeight() const {
    // Returns 0 before a successful Build and after Destroy, so the layout gives no room to a
    // missing bar.
    return rebar_ ? bandHeight_ : 0;
}

void ShowDropDownMenu(HWND window, int command) {
    const int position = DropDownMenuPosition(command);
    HMENU bar = GetMenu(window);
    // Commands outside the drop-down range give -1 and show nothing; so does a window without a
    // menu bar.
    HMENU menu = position >= 0 && bar ? GetSubMenu(bar, position) : nullptr;
    if (!menu)
        return;
    POINT mouse{};
    GetCursorPos(&mouse);
    // Without the window in the foreground the pop-up would not close when the user
    // clicks elsewhere; the empty message afterwards lets it close at once.
    SetForegroundWindow(window);
    // TPM_RIGHTALIGN puts the menu's right edge at the cursor. A choice reaches the window as
    // WM_COMMAND.
    TrackPopupMenu(menu, TPM_RIGHTALIGN | TPM_RIGHTBUTTON, mouse.x, mouse.y, 0, window, nullptr);
    PostMessageW(window, WM_NULL, 0, 0);
}

} // namespace tesvo
