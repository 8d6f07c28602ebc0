// The maps window with a fake Web Browser control registered for the browser's class
// in this thread's apartment: opened from the main window's command, laid out, closed,
// and the page handed to the default browser when the embedded one cannot show it.
#include "stats/MapsWindow_win.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "app/MainIds.h"
#include "app/Program_win.h"
#include "axhost/AxHost_win.h"
#include "base/Files.h"
#include "stats/FakeBrowser_win.h"
#include "stats/MapsIds.h"
#include "stats/MapsPresenter.h"
#include "win/UiDriver_win.h"

namespace tesvo {
namespace {

namespace fs = std::filesystem;
using test::BrowserOptions;
using test::ControlLog;
using test::RegisterFakeBrowser;
using Entries = std::vector<std::string>;

const std::string kNavigation = std::string("Navigate:") + kMapsPage;

BOOL CALLBACK CollectMapsWindow(HWND window, LPARAM lParam) {
    wchar_t caption[64] = {};
    GetWindowTextW(window, caption, 64);
    if (IsWindowVisible(window) && std::wstring(caption) == L"Χάρτες")
        reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(window);
    return TRUE;
}

std::vector<HWND> MapsWindows(DWORD thread) {
    std::vector<HWND> windows;
    EnumThreadWindows(thread, CollectMapsWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

RECT ClientOf(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return client;
}

// A child's rectangle in its parent's client coordinates.
RECT PlaceOf(HWND child) {
    RECT place{};
    GetWindowRect(child, &place);
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&place), 2);
    return place;
}

bool SameRect(const RECT& a, const RECT& b) {
    return EqualRect(&a, &b) != FALSE;
}

HWND BrowserWindow(HWND maps) {
    return FindWindowExW(GetDlgItem(maps, IDC_MAPS_BROWSER), nullptr, L"TesvoTestControl", nullptr);
}

// The browser host fills the window, the fake browser's own window fills the host, and
// the list has no width.
bool BrowserFills(HWND maps) {
    HWND host = GetDlgItem(maps, IDC_MAPS_BROWSER);
    HWND browser = BrowserWindow(maps);
    const RECT client = ClientOf(maps);
    const RECT list = PlaceOf(GetDlgItem(maps, IDC_MAPS_LIST));
    return host && browser && client.right > 0 && SameRect(PlaceOf(host), client) &&
           SameRect(PlaceOf(browser), ClientOf(host)) && list.right == list.left &&
           list.bottom - list.top == client.bottom;
}

void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

TEST(MapsWindow, EachUseOfTheCommandOpensAWindowThatFillsWithTheBrowserAndClosesForGood) {
    test::ScratchFolder folder;
    ASSERT_TRUE(WriteFileBytes(folder / "tesvo.xml", test::ReadDataFile("app-one-teacher.xml")));
    test::QuietenUpdateQuestion(folder.Path());
    const test::ScopedCurrentFolder inFolder(folder.Path());
    const auto browsers = RegisterFakeBrowser();
    ASSERT_TRUE(browsers->Registered());
    ControlLog& log = browsers->Log();
    // The program registers the host's window class itself at start-up.
    UnregisterClassW(kAxWindowClass, GetModuleHandleW(nullptr));

    test::RunWithDriver(
        [&](DWORD ui) {
            HWND main = test::WaitForWindow(ui, L"Tesvo");
            ASSERT_NE(main, nullptr);
            const HMENU menu = GetMenu(main);
            EXPECT_FALSE(GetMenuState(menu, CMD_MAPS, MF_BYCOMMAND) & MF_GRAYED);
            test::PostCommand(main, CMD_MAPS);
            test::PostCommand(main, CMD_MAPS);
            ASSERT_TRUE(test::WaitUntil([&] { return MapsWindows(ui).size() == 2; }));
            ASSERT_TRUE(test::WaitUntil([&] { return log.Count("Navigate") == 2; }));
            EXPECT_EQ(log.Starting("Navigate"), (Entries{kNavigation, kNavigation}));
            EXPECT_EQ(log.Alive(), 2);
            const std::vector<HWND> maps = MapsWindows(ui);
            for (HWND window : maps) {
                EXPECT_EQ(GetWindow(window, GW_OWNER), main);
                EXPECT_TRUE(test::WaitUntil([&] { return BrowserFills(window); }));
            }

            // Resizing keeps the browser over the whole client area.
            const RECT before = ClientOf(maps[0]);
            SetWindowPos(maps[0], nullptr, 0, 0, 640, 380, SWP_NOMOVE | SWP_NOZORDER);
            EXPECT_TRUE(test::WaitUntil(
                [&] { return ClientOf(maps[0]).right != before.right && BrowserFills(maps[0]); }));
            ShowWindow(maps[1], SW_MAXIMIZE);
            EXPECT_TRUE(
                test::WaitUntil([&] { return IsZoomed(maps[1]) && BrowserFills(maps[1]); }));

            // Tab goes to the browser first, then to the dialog's keys; other keys reach
            // the browser's window.
            HWND browser = BrowserWindow(maps[1]);
            log.Clear();
            PostMessageW(browser, WM_KEYDOWN, VK_TAB, 0);
            PostMessageW(browser, WM_KEYDOWN, 'A', 0);
            ASSERT_TRUE(test::WaitUntil([&] { return log.Count("key:41") == 1; }));
            EXPECT_EQ(log.Starting("TranslateAccelerator:100:"),
                      (Entries{"TranslateAccelerator:100:9", "TranslateAccelerator:100:41"}));
            EXPECT_GE(log.Count("dlgcode"), 1u); // the dialog asked the browser about Tab
            EXPECT_EQ(log.Count("key:9"), 0u);   // and used it for its own navigation

            // Closing one window destroys it and lets its browser go; the other stays.
            PostMessageW(maps[0], WM_CLOSE, 0, 0);
            ASSERT_TRUE(test::WaitUntil([&] { return !IsWindow(maps[0]); }));
            ASSERT_TRUE(test::WaitUntil([&] { return log.Alive() == 1; }));
            EXPECT_TRUE(IsWindowVisible(maps[1]));
            PostMessageW(main, WM_CLOSE, 0, 0);
            EXPECT_TRUE(test::WaitUntilClosed(main));
        },
        [] { EXPECT_EQ(RunProgram(L""), 0); });
    // The main window's end took the other maps window and its browser with it.
    EXPECT_EQ(log.Created(), 2);
    EXPECT_EQ(log.Alive(), 0);
}

// The addresses handed to the default browser, and by which window.
struct Handed {
    std::vector<std::pair<HWND, std::string>> calls;
    OpenInBrowser Recorder() {
        return
            [this](HWND owner, const std::string& address) { calls.emplace_back(owner, address); };
    }
};

class MapsFallbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(RegisterAxHostClass(GetModuleHandleW(nullptr)));
        owner_ = CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    }
    void TearDown() override {
        DestroyWindow(owner_);
        Pump();
    }
    HWND owner_ = nullptr;
};

TEST_F(MapsFallbackTest, WithoutABrowserControlThePageGoesToTheShell) {
    const auto refusing = test::ControlRegistration::Refusing(test::kBrowserClass);
    ASSERT_TRUE(refusing->Registered());
    Handed handed;
    EXPECT_EQ(OpenMapsWindow(owner_, nullptr, handed.Recorder()), nullptr);
    ASSERT_EQ(handed.calls.size(), 1u);
    EXPECT_EQ(handed.calls[0].first, owner_);
    EXPECT_EQ(handed.calls[0].second, kMapsPage);
    EXPECT_TRUE(MapsWindows(GetCurrentThreadId()).empty());
}

TEST_F(MapsFallbackTest, ABrowserThatCannotShowPagesHandsThePageOverOnce) {
    const struct {
        const char* name;
        uint32_t navigateError;
        bool handedOver;
    } cases[] = {
        {"no HTML engine", 0x80040154u, true},
        {"the site is down", 0x800C0008u, false},
        {"no error", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BrowserOptions options;
        options.navigateError = c.navigateError;
        const auto browsers = RegisterFakeBrowser(options);
        ASSERT_TRUE(browsers->Registered());
        ControlLog& log = browsers->Log();
        Handed handed;
        HWND maps = OpenMapsWindow(owner_, nullptr, handed.Recorder());
        ASSERT_NE(maps, nullptr);
        EXPECT_EQ(log.Starting("Navigate:"), Entries{kNavigation});
        EXPECT_TRUE(handed.calls.empty()); // the error comes later
        Pump();
        EXPECT_EQ(log.Count("NavigateError:unheard"), 0u);
        EXPECT_EQ(log.Count("NavigateError"), c.navigateError ? 1u : 0u);
        if (c.handedOver) {
            ASSERT_EQ(handed.calls.size(), 1u);
            EXPECT_EQ(handed.calls[0].first, maps);
            EXPECT_EQ(handed.calls[0].second, kMapsPage);
            // Another error of the same kind does not open the page again.
            PostMessageW(BrowserWindow(maps), WM_APP, 0, 0);
            Pump();
            EXPECT_EQ(log.Count("NavigateError"), 2u);
        }
        EXPECT_EQ(handed.calls.size(), c.handedOver ? 1u : 0u);
        EXPECT_TRUE(IsWindowVisible(maps)); // the window stays until the user closes it
        SendMessageW(maps, WM_CLOSE, 0, 0);
        EXPECT_FALSE(IsWindow(maps));
        EXPECT_EQ(log.Alive(), 0);
    }
}

TEST_F(MapsFallbackTest, AControlThatIsNoBrowserHandsThePageOverAtOnce) {
    test::ControlRegistration plain(test::kBrowserClass);
    ASSERT_TRUE(plain.Registered());
    Handed handed;
    HWND maps = OpenMapsWindow(owner_, nullptr, handed.Recorder());
    ASSERT_NE(maps, nullptr);
    ASSERT_EQ(handed.calls.size(), 1u);
    EXPECT_EQ(handed.calls[0].second, kMapsPage);
    DestroyWindow(maps);
    EXPECT_EQ(plain.Log().Alive(), 0);
}

} // namespace
} // namespace tesvo
