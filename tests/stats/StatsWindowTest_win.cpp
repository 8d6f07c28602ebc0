// The statistics window in the running program, driven as a user would: command 600
// with and without a teacher, the tree's "Ανά έτος", chart types from the menu, the
// window closed and opened again. What the chart component read shows in its window's
// text ("type|categories|series"). Screenshots of three chart types go to the build
// folder (stats-line.png, stats-column.png, stats-pie.png); one period name is Greek, so
// they show the chart's Greek text too.
#include "stats/StatsWindow_win.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TestSupport.h"
#include "app/MainIds.h"
#include "app/Program_win.h"
#include "base/Files.h"
#include "stats/StatsIds.h"
#include "win/Screenshot_win.h"
#include "win/UiDriver_win.h"
#include "win/WinText_win.h"

namespace tesvo {
namespace {

namespace fs = std::filesystem;

constexpr const char* kData = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes" ?>
<root>
	<u n="Παπαδοπούλου Μαρία">
		<y n="2008-2009"><test t="ΟΡΓΑΝΙΚΗ" s="Α" m="12" d="0" p="5" tesvo="4"/></y>
		<y n="2009-2010"><test t="ΟΡΓΑΝΙΚΗ" s="Β" m="12" d="0" p="5" tesvo="10"/></y>
		<y n="2010-2011"><test t="ΑΠΟΣΠΑΣΗ" s="Γ" m="9" d="10" p="5" tesvo="2"/></y>
		<y n="2011-2012"><test t="ΟΡΓΑΝΙΚΗ" s="Δ" m="12" d="0" p="4" tesvo="6"/></y>
		<y n="2012-2013 Αναπλ."><test t="ΟΡΓΑΝΙΚΗ" s="Ε" m="12" d="0" p="5" tesvo="8"/></y>
	</u>
</root>
)";

HWND ChartHost(HWND stats) {
    return GetDlgItem(stats, IDC_STATS_CHART);
}

// What the chart component in the window read; empty when it has no chart.
std::wstring ChartShown(HWND stats) {
    HWND host = ChartHost(stats);
    HWND canvas = host ? GetWindow(host, GW_CHILD) : nullptr;
    if (!canvas)
        return L"(no chart host)";
    wchar_t text[128] = {};
    GetWindowTextW(canvas, text, 128);
    return text;
}

bool Shows(HWND stats, const std::wstring& expected) {
    return ChartShown(stats) == expected;
}

// The tree item with `text`, searched depth first.
HTREEITEM FindTreeItem(HWND tree, HTREEITEM item, const std::wstring& text) {
    for (; item; item = TreeView_GetNextSibling(tree, item)) {
        wchar_t buffer[128] = {};
        TVITEMW data{};
        data.mask = TVIF_TEXT;
        data.hItem = item;
        data.pszText = buffer;
        data.cchTextMax = 128;
        TreeView_GetItem(tree, &data);
        if (text == buffer)
            return item;
        if (HTREEITEM inner = FindTreeItem(tree, TreeView_GetChild(tree, item), text))
            return inner;
    }
    return nullptr;
}

void Screenshot(HWND stats, const char* name) {
    const fs::path file = test::ScreenshotFolder() / name;
    EXPECT_TRUE(test::SaveWindowPicture(stats, file)) << name;
}

TEST(StatsWindow, TheWindowDrawsTheChartRedrawsEachTypeAndRemembersAcrossOpenings) {
    test::ScratchFolder folder;
    ASSERT_TRUE(WriteFileBytes(folder / "tesvo.xml", kData));
    test::QuietenUpdateQuestion(folder.Path());
    // A style file the user changed does not survive a start.
    const fs::path library = folder / "charts" / "charts_library";
    fs::create_directories(library);
    ASSERT_TRUE(WriteFileBytes(library / "style.xml", "changed"));
    const test::ScopedCurrentFolder inFolder(folder.Path());

    test::RunWithDriver(
        [&](DWORD ui) {
            HWND main = test::WaitForWindow(ui, L"Tesvo");
            ASSERT_NE(main, nullptr);
            // The chart component's files are in the data folder while the program runs.
            for (const char* name : {"style.xml", "help.htm"})
                EXPECT_TRUE(fs::is_regular_file(library / name)) << name;
            EXPECT_EQ(ReadFileBytes(library / "style.xml").value_or("").rfind("<?xml", 0), 0u);
            EXPECT_FALSE(GetMenuState(GetMenu(main), CMD_STATISTICS, MF_BYCOMMAND) & MF_GRAYED);

            // Without a teacher: the message, and no window.
            test::PostCommand(main, CMD_STATISTICS);
            test::AnswerMessageBox(ui, L"Δεν έχετε επιλέξει εκπαιδευτικό!\r\nΕπιλέξτε ή", IDOK);

            test::ChooseComboEntry(main, IDC_TEACHER_SELECTOR, 1);
            test::PostCommand(main, CMD_STATISTICS);
            HWND stats = test::WaitForWindow(ui, L"Στατιστικά");
            ASSERT_NE(stats, nullptr);
            EXPECT_EQ(GetWindow(stats, GW_OWNER), main);
            // The first opening of the run: a blank chart area.
            ASSERT_TRUE(test::WaitUntil([&] { return ChartHost(stats) != nullptr; }));
            EXPECT_TRUE(Shows(stats, L""));
            // A chart type before any statistic does nothing.
            test::PostCommand(stats, CMD_CHART_BAR);
            SendMessageW(stats, WM_NULL, 0, 0);
            EXPECT_TRUE(Shows(stats, L""));

            // The menu: "Mόρια" with a Latin M, and the chart types by the names the
            // component knows.
            const HMENU menu = GetMenu(stats);
            wchar_t text[64] = {};
            GetMenuStringW(GetSubMenu(menu, 0), 0, text, 64, MF_BYPOSITION);
            EXPECT_EQ(std::wstring(text), L"M\u03CC\u03C1\u03B9\u03B1");
            EXPECT_EQ(GetMenuItemCount(GetSubMenu(menu, 1)), 17);
            for (const ChartTypeEntry& type : kChartTypes) {
                GetMenuStringW(menu, static_cast<UINT>(type.command), text, 64, MF_BYCOMMAND);
                EXPECT_EQ(std::wstring(text), Widen(type.name)) << type.command;
            }

            HWND tree = GetDlgItem(stats, IDC_STATS_TREE);
            HTREEITEM root = TreeView_GetRoot(tree);
            ASSERT_NE(FindTreeItem(tree, root, L"Στατιστικά"), nullptr);
            ASSERT_NE(FindTreeItem(tree, root, L"Mόρια"), nullptr);
            ASSERT_NE(FindTreeItem(tree, root, L"Συγκριτικά"), nullptr);
            HTREEITEM perYear = FindTreeItem(tree, root, L"Ανά έτος");
            ASSERT_NE(perYear, nullptr);
            // The inner items draw nothing.
            TreeView_SelectItem(tree, FindTreeItem(tree, root, L"Mόρια"));
            EXPECT_TRUE(Shows(stats, L""));
            TreeView_SelectItem(tree, perYear);
            EXPECT_TRUE(test::WaitUntil([&] { return Shows(stats, L"line|5|1"); }))
                << std::string(ChartShown(stats).begin(), ChartShown(stats).end());
            Sleep(1500); // the transition's end, for the picture
            Screenshot(stats, "stats-line.png");

            test::PostCommand(stats, CMD_CHART_COLUMN);
            EXPECT_TRUE(test::WaitUntil([&] { return Shows(stats, L"column|5|1"); }));
            Sleep(1500);
            Screenshot(stats, "stats-column.png");
            test::PostCommand(stats, CMD_CHART_PIE);
            EXPECT_TRUE(test::WaitUntil([&] { return Shows(stats, L"pie|5|1"); }));
            // Escape counts as a statistic that draws nothing: the window stays, and so
            // does the chart, and chart types draw nothing until "Ανά έτος" again.
            test::PostCommand(stats, IDCANCEL);
            test::PostCommand(stats, CMD_CHART_AREA);
            SendMessageW(stats, WM_NULL, 0, 0);
            EXPECT_TRUE(IsWindowVisible(stats));
            EXPECT_TRUE(Shows(stats, L"pie|5|1"));
            test::PostCommand(stats, CMD_STATS_PER_YEAR);
            EXPECT_TRUE(test::WaitUntil([&] { return Shows(stats, L"pie|5|1"); }));
            // Resizing fills the window again with the same chart.
            SetWindowPos(stats, nullptr, 0, 0, 900, 560, SWP_NOMOVE | SWP_NOZORDER);
            RECT client{};
            EXPECT_TRUE(test::WaitUntil([&] {
                GetClientRect(stats, &client);
                RECT host{};
                GetWindowRect(ChartHost(stats), &host);
                return Shows(stats, L"pie|5|1") && host.right - host.left == client.right * 4 / 5 &&
                       host.bottom - host.top == client.bottom - 82;
            }));
            Sleep(300);
            Screenshot(stats, "stats-pie.png");

            // Closed through its close box, and opened again: the chart is there at once,
            // and a chart type redraws the remembered statistic.
            PostMessageW(stats, WM_CLOSE, 0, 0);
            ASSERT_TRUE(test::WaitUntilClosed(stats));
            test::PostCommand(main, CMD_STATISTICS);
            stats = test::WaitForWindow(ui, L"Στατιστικά");
            ASSERT_NE(stats, nullptr);
            EXPECT_TRUE(test::WaitUntil([&] { return Shows(stats, L"pie|5|1"); }));
            test::PostCommand(stats, CMD_CHART_STACKED_AREA);
            EXPECT_TRUE(test::WaitUntil([&] { return Shows(stats, L"stacked area|5|1"); }));
            PostMessageW(stats, WM_CLOSE, 0, 0);
            ASSERT_TRUE(test::WaitUntilClosed(stats));
            PostMessageW(main, WM_CLOSE, 0, 0);
            EXPECT_TRUE(test::WaitUntilClosed(main));
        },
        [] { EXPECT_EQ(RunProgram(L""), 0); });
    // At exit the files go and the folders stay.
    EXPECT_TRUE(fs::is_directory(library));
    EXPECT_FALSE(fs::exists(library / "style.xml"));
    EXPECT_FALSE(fs::exists(library / "help.htm"));
}

} // namespace
} // namespace tesvo
