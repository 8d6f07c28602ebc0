// The input box "DIALOG_3" and the tray icon, driven as a user drives them.
#include "app/InputBox_win.h"

#include <gtest/gtest.h>

#include <string>

#include "app/MainIds.h"
#include "win/UiDriver_win.h"
#include "win/TrayIcon_win.h"

namespace tesvo {
namespace {

// The driver thread finds the box by this title, so it must match the title RunScripted passes to
// RunInputBox.
const std::wstring kTitle = L"Νέα περίοδος";

// Runs RunInputBox on one side of test::RunWithDriver and the script against the box's window on
// the other, then returns what the box gave back.
std::optional<std::string> RunScripted(const std::string& initial,
                                       const std::function<void(HWND)>& script) {
    // Starts as a marker text rather than nullopt, so a box that never ran is not mistaken for a
    // cancel.
    std::optional<std::string> result = std::string("<not run>");
    HICON icon = LoadIconW(nullptr, MAKEINTRESOURCEW(32512)); // IDI_APPLICATION
    test::RunWithDriver(
        [&](DWORD ui) {
            HWND box = test::WaitForWindow(ui, kTitle);
            ASSERT_TRUE(box);
            script(box);
        },
        [&] {
            result =
                RunInputBox(nullptr, icon, "Νέα περίοδος", "Δώστε νέο έτος (π.χ. 2005):", initial);
        });
    return result;
}

TEST(InputBox, ShowsTitlePromptAndTextAndGivesBackWhatWasTyped) {
    const auto result = RunScripted("2008", [](HWND box) {
        EXPECT_EQ(test::ControlText(box, IDC_INPUT_PROMPT), L"Δώστε νέο έτος (π.χ. 2005):");
        EXPECT_EQ(test::ControlText(box, IDC_INPUT_TEXT), L"2008");
        EXPECT_EQ(test::ControlText(box, IDOK), L"OK");
        EXPECT_EQ(test::ControlText(box, IDCANCEL), L"Άκυρο");
        // The edit control takes at most 99 characters, the limit GivesAtMost99Characters relies
        // on.
        EXPECT_EQ(SendMessageW(GetDlgItem(box, IDC_INPUT_TEXT), EM_GETLIMITTEXT, 0, 0), 99);
        EXPECT_NE(SendMessageW(box, WM_GETICON, ICON_BIG, 0), 0);
        EXPECT_TRUE(GetWindowLongW(GetDlgItem(box, IDC_INPUT_PROMPT), GWL_STYLE) & SS_CENTER);
        // 365 x 48 dialog units.
        RECT units{0, 0, 365, 48};
        // Dialog units are converted to pixels with the box's own font, so the client size can be
        // compared exactly.
        MapDialogRect(box, &units);
        RECT client{};
        GetClientRect(box, &client);
        EXPECT_EQ(client.right, units.right);
        EXPECT_EQ(client.bottom, units.bottom);
        // Quotes, an ampersand, angle brackets and Greek letters must come back unchanged as
        // UTF-8.
        test::SetControlText(box, IDC_INPUT_TEXT, L"2009 \"Α&Ω\" <x>");
        test::Click(box, IDOK);
    });
    EXPECT_EQ(result, std::optional<std::string>("2009 \"Α&Ω\" <x>"));
}

TEST(InputBox, CancelAndTheCloseBoxGiveNothing) {
    EXPECT_EQ(RunScripted("2008",
                          [](HWND box) {
                              test::SetControlText(box, IDC_INPUT_TEXT, L"2010");
                              test::Click(box, IDCANCEL);
                          }),
              std::nullopt);
    EXPECT_EQ(RunScripted("", [](HWND box) { PostMessageW(box, WM_CLOSE, 0, 0); }), std::nullopt);
}

TEST(InputBox, GivesAtMost99Characters) {
    // 150 characters go in and only the first 99 come back.
    const std::string longText(150, 'x');
    EXPECT_EQ(RunScripted(longText, [](HWND box) { test::Click(box, IDOK); }),
              std::optional<std::string>(std::string(99, 'x')));
    // A character outside the basic plane at the edge is left out whole.
    const std::string edge = std::string(98, 'y') + "\xF0\x9F\x98\x80";
    // The four UTF-8 bytes become a two-unit surrogate pair in UTF-16, and 98 + 2 = 100 is over
    // the limit of 99, so the whole pair is dropped.
    EXPECT_EQ(RunScripted(edge, [](HWND box) { test::Click(box, IDOK); }),
              std::optional<std::string>(std::string(98, 'y')));
}

TEST(TrayIcon, AddsShowsBalloonsAndRemoves) {
    HWND owner = CreateWindowExW(0, L"STATIC", L"tray owner", WS_POPUP, 0, 0, 10, 10, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(owner);
    {
        TrayIcon tray;
        // Balloons are reported unsupported until the icon has been added.
        EXPECT_FALSE(tray.BalloonsSupported());
        EXPECT_TRUE(tray.Add(owner, LoadIconW(nullptr, MAKEINTRESOURCEW(32512))));
        EXPECT_TRUE(tray.BalloonsSupported());
        EXPECT_TRUE(tray.ShowBalloon("Tesvo", "H μονάδα αντεγράφη!"));
        // A 400-character text is still accepted, while an empty title or an empty text shows no
        // balloon and returns false.
        EXPECT_TRUE(tray.ShowBalloon("Tesvo", std::string(400, 'x')));
        EXPECT_FALSE(tray.ShowBalloon("", "no title, no balloon"));
        EXPECT_FALSE(tray.ShowBalloon("Tesvo", ""));
        tray.Remove();
        tray.Remove(); // twice is harmless
    }
    // The inner scope ends the TrayIcon's lifetime before the owner window it was added to is
    // destroyed.
    DestroyWindow(owner);
}

} // namespace
} // namespace tesvo
