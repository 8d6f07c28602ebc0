// The program's real main window where the ribbon framework does not serve it (under
// Wine every call of the framework fails): the menu bar, the tool bar with its
// drop-down menus, and the layout below the tool bar band.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "app/BuiltCommands.h"
#include "app/MainIds.h"
#include "app/Program_win.h"
#include "app/ToolBar.h"
#include "base/Files.h"
#include "win/UiDriver_win.h"
#include "win/WinText_win.h"

namespace tesvo {
namespace {

namespace fs = std::filesystem;
using namespace test;

// Position of the reports menu in the menu bar.
constexpr int kReportsMenu = 4;

// The update question is quietened before the program starts, so no question box gets in the way
// of the script.
void RunProgramIn(const fs::path& folder, const std::function<void(DWORD)>& script) {
    QuietenUpdateQuestion(folder);
    const ScopedCurrentFolder inFolder(folder);
    RunWithDriver(script, [] { EXPECT_EQ(RunProgram(L""), 0); });
}

// Starts the program on a data file holding `xml`'s teachers and runs `script`.
void RunProgramOn(const std::string& xml, const std::function<void(DWORD, HWND)>& script) {
    // The scratch folder outlives the whole run, including the exit save.
    ScratchFolder folder;
    ASSERT_TRUE(WriteFileBytes(folder / "tesvo.xml", xml));
    RunProgramIn(folder.Path(), [&](DWORD ui) {
        HWND main = WaitForWindow(ui, L"Tesvo");
        ASSERT_NE(main, nullptr);
        script(ui, main);
        // Closing after the script lets the program end with 0, which RunProgramIn checks.
        PostMessageW(main, WM_CLOSE, 0, 0);
        EXPECT_TRUE(WaitUntilClosed(main));
    });
}

// The tool bar is a child of the rebar; no rebar, as when a ribbon is in use, means no tool bar.
HWND ToolBarOf(HWND main) {
    HWND rebar = GetDlgItem(main, IDC_REBAR);
    return rebar ? GetDlgItem(rebar, IDC_TOOLBAR) : nullptr;
}

// A control's rectangle in the main window's client coordinates.
RECT ClientBox(HWND main, HWND control) {
    // MapWindowPoints treats the RECT as its two corner points.
    RECT box{};
    GetWindowRect(control, &box);
    MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&box), 2);
    return box;
}

// Vertical pixels per inch of the screen, 96 at 100%.
int ScreenDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

// A menu entry's text as the menu shows it: "&&" is an ampersand, a lone "&" only
// marks the next letter.
std::wstring ShownMenuText(HMENU menu, int position) {
    // Menu texts longer than 255 characters are cut.
    wchar_t raw[256] = {};
    GetMenuStringW(menu, static_cast<UINT>(position), raw, 256, MF_BYPOSITION);
    std::wstring shown;
    for (const wchar_t* c = raw; *c; ++c) {
        // A lone "&" is dropped, as in "&Help" shown as "Help"; "&&" keeps one "&", as in "B && C"
        // shown as "B & C".
        if (*c == L'&') {
            if (c[1] != L'&')
                continue;
            ++c;
        }
        shown += *c;
    }
    return shown;
}

// "#32768" is the system's class for pop-up menu windows; enumeration stops at the first visible
// one.
BOOL CALLBACK CollectPopupMenu(HWND window, LPARAM found) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (IsWindowVisible(window) && lstrcmpW(name, L"#32768") == 0) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

// The pop-up menu the UI thread shows, with the menu it shows; nullptr on time-out.
HMENU WaitForPopupMenu(DWORD ui, HWND* popup) {
    *popup = nullptr;
    // Only the UI thread's windows are searched, so menus of other programs do not count.
    if (!WaitUntil([&] {
            EnumThreadWindows(ui, CollectPopupMenu, reinterpret_cast<LPARAM>(popup));
            return *popup != nullptr;
        }))
        return nullptr;
    // MN_GETHMENU asks the pop-up window for the menu it shows.
    return reinterpret_cast<HMENU>(SendMessageW(*popup, MN_GETHMENU, 0, 0));
}

void ClosePopupMenu(HWND popup) {
    // Escape closes the menu and ends its menu loop.
    PostMessageW(popup, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(popup); }));
}

// Presses the left mouse button on the tool bar at `x`, `y` and lets it go.
void ClickToolBar(HWND toolBar, int x, int y) {
    // Posted, not sent, so the test thread is not held while the tool bar runs the drop-down's
    // modal menu loop.
    PostMessageW(toolBar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageW(toolBar, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

TEST(Shell, ToolBarWithItsEightButtonsAboveTheSelectors) {
    RunProgramOn(ReadDataFile("app-main.xml"), [](DWORD, HWND main) {
        HWND toolBar = ToolBarOf(main);
        ASSERT_NE(toolBar, nullptr) << "no tool bar in the rebar";
        // The button count must match before the loop reads each button by index.
        ASSERT_EQ(SendMessageW(toolBar, TB_BUTTONCOUNT, 0, 0), kToolBarButtonCount);
        for (int i = 0; i < kToolBarButtonCount; ++i) {
            const ToolButton& expected = ToolBarButtons()[static_cast<size_t>(i)];
            TBBUTTON button{};
            SendMessageW(toolBar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button));
            EXPECT_EQ(button.idCommand, expected.command) << i;
            if (expected.kind == ToolButtonKind::Separator) {
                // A separator is checked only for its style; it has no image or text.
                EXPECT_TRUE(button.fsStyle & BTNS_SEP) << i;
                continue;
            }
            EXPECT_EQ(button.iBitmap, expected.image) << i;
            EXPECT_EQ((button.fsStyle & BTNS_DROPDOWN) != 0,
                      expected.kind == ToolButtonKind::DropDown)
                << i;
            wchar_t text[64] = {};
            SendMessageW(toolBar, TB_GETBUTTONTEXTW, button.idCommand,
                         reinterpret_cast<LPARAM>(text));
            EXPECT_EQ(Narrow(text), expected.text) << i;
        }
        // 48 pixels square at 100%, twice that from 175% on.
        const int dpi = ScreenDpi();
        // 168 pixels per inch is 175% of 96.
        const int imageSize = dpi >= 168 ? 96 : 48;
        auto images = reinterpret_cast<HIMAGELIST>(SendMessageW(toolBar, TB_GETIMAGELIST, 0, 0));
        EXPECT_EQ(ImageList_GetImageCount(images), kToolBarImageCount);
        int width = 0, height = 0;
        ImageList_GetIconSize(images, &width, &height);
        EXPECT_EQ(width, imageSize);
        EXPECT_EQ(height, imageSize);

        // The band is 80 pixels at 100%; the selectors begin 3 below it.
        const RECT bar = ClientBox(main, toolBar);
        const RECT selector = ClientBox(main, GetDlgItem(main, IDC_TEACHER_SELECTOR));
        // The band scales with the screen: at 144 pixels per inch, 80 becomes 120, so the
        // selectors start at 123.
        const int top = MulDiv(80, dpi, 96) + 3;
        EXPECT_EQ(selector.top, top);
        EXPECT_LE(bar.bottom, selector.top);
        // The list starts 30 below the selectors.
        EXPECT_EQ(ClientBox(main, GetDlgItem(main, IDC_MAIN_LIST)).top, top + 30);
    });
}

TEST(Shell, MenuAndToolBarOfferTheSameCommands) {
    RunProgramOn(ReadDataFile("app-main.xml"), [](DWORD, HWND main) {
        HWND toolBar = ToolBarOf(main);
        ASSERT_NE(toolBar, nullptr);
        for (const ToolButton& button : ToolBarButtons()) {
            if (button.kind != ToolButtonKind::Button)
                continue;
            // Only plain buttons are compared; drop-downs open menus rather than run commands.
            const bool enabled = SendMessageW(toolBar, TB_ISBUTTONENABLED, button.command, 0) != 0;
            EXPECT_EQ(enabled, IsCommandBuilt(button.command)) << button.command;
            const UINT state =
                GetMenuState(GetMenu(main), static_cast<UINT>(button.command), MF_BYCOMMAND);
            // GetMenuState returns -1 when no menu entry has the command.
            ASSERT_NE(state, static_cast<UINT>(-1)) << button.command << " is in no menu";
            EXPECT_EQ((state & MF_GRAYED) == 0, IsCommandBuilt(button.command)) << button.command;
        }
        // These commands are only in the menu, so only their menu state is checked.
        for (int id : {CMD_UPDATE_CHECK, CMD_SAVE_NOW, CMD_REMOTE_ASSISTANCE}) {
            const UINT state = GetMenuState(GetMenu(main), static_cast<UINT>(id), MF_BYCOMMAND);
            EXPECT_EQ((state & MF_GRAYED) == 0, IsCommandBuilt(id)) << id;
        }
    });
}

TEST(Shell, DropDownArrowAndButtonShowTheirMenu) {
    RunProgramOn(ReadDataFile("app-main.xml"), [](DWORD ui, HWND main) {
        HWND toolBar = ToolBarOf(main);
        ASSERT_NE(toolBar, nullptr);
        // The drop-down commands run from 671 to 674, so command minus 670 gives menu positions 1
        // to 4.
        for (int command = CMD_DROPDOWN_TEACHERS; command <= CMD_DROPDOWN_REPORTS; ++command) {
            SCOPED_TRACE(command);
            HMENU expected = GetSubMenu(GetMenu(main), command - 670);
            RECT box{};
            ASSERT_TRUE(SendMessageW(toolBar, TB_GETRECT, command, reinterpret_cast<LPARAM>(&box)));
            const int middle = (box.top + box.bottom) / 2;
            // The arrow at the right edge of the button, then the button itself.
            for (const int x : {static_cast<int>(box.right) - 4, static_cast<int>(box.left) + 10}) {
                ClickToolBar(toolBar, x, middle);
                HWND popup = nullptr;
                // Both clicks must show the same menu-bar menu, not a copy of it.
                EXPECT_EQ(WaitForPopupMenu(ui, &popup), expected) << "at x " << x;
                if (popup)
                    ClosePopupMenu(popup);
            }
        }
    });
}

TEST(Shell, ReportEntryOfATeacherWithAnAmpersandShowsTheName) {
    // "&amp;" in the XML is a plain ampersand in the teacher's name, which the menu must not read
    // as an access key mark.
    const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\r\n"
                            "<root>\r\n\t<u n=\"Α\"/>\r\n\t<u n=\"Β &amp; Γ\"/>\r\n</root>\r\n";
    RunProgramOn(xml, [](DWORD, HWND main) {
        HMENU reports = GetSubMenu(GetMenu(main), kReportsMenu);
        ASSERT_NE(reports, nullptr);
        // Positions 0 to 2 are the fixed entries, 3 the separator, and 4 and 5 one entry per
        // teacher.
        ASSERT_EQ(GetMenuItemCount(reports), 6); // all, selected, statistics, separator, two
        // Teacher entries take ids counting up from CMD_REPORT_FIRST_TEACHER, one per teacher.
        EXPECT_EQ(GetMenuItemID(reports, 5), static_cast<UINT>(CMD_REPORT_FIRST_TEACHER + 1));
        EXPECT_EQ(ShownMenuText(reports, 4), L"Α");
        EXPECT_EQ(ShownMenuText(reports, 5), L"Β & Γ");
    });
}

// On Windows the system's Remote Assistance would start instead of a message box, so the test runs
// only where msra.exe is missing.
TEST(Shell, RemoteAssistanceWithoutTheSystemsOwnSaysSo) {
    // Wine has no Remote Assistance of its own; Windows starts it instead.
    wchar_t system[MAX_PATH] = {};
    GetSystemDirectoryW(system, MAX_PATH);
    if (GetFileAttributesW((std::wstring(system) + L"\\msra.exe").c_str()) !=
        INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "this system has Remote Assistance";
    RunProgramOn(ReadDataFile("app-main.xml"), [](DWORD ui, HWND main) {
        // The message box must name that the service is not available.
        PostCommand(main, CMD_REMOTE_ASSISTANCE);
        HWND box = WaitForMessageBox(ui);
        ASSERT_NE(box, nullptr);
        EXPECT_NE(MessageBoxText(box).find(L"δεν είναι διαθέσιμη"), std::wstring::npos);
        Answer(box, IDOK);
        EXPECT_TRUE(WaitUntilClosed(box));
    });
}

} // namespace
} // namespace tesvo
