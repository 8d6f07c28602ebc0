// The program and the update: the first start offers the check, and "-update" runs the
// updater alone, without the main window or a data file.
#include <windows.h>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "UpdateTestSupport_win.h"
#include "app/MainIds.h"
#include "app/Program_win.h"
#include "base/Files.h"
#include "update/UpdateCheck.h"
#include "update/UpdateIds.h"
#include "win/UiDriver_win.h"
#include "win/WinText_win.h"

namespace tesvo {
namespace {

namespace fs = std::filesystem;

void RunProgramIn(const fs::path& folder, const std::wstring& arguments,
                  const std::function<void(DWORD)>& script) {
    const test::ScopedCurrentFolder inFolder(folder);
    test::RunWithDriver(script, [&] { EXPECT_EQ(RunProgram(arguments), 0); });
}

TEST(UpdateStart, TheFirstStartOffersTheCheckAndNoStillStartsCounting) {
    test::ScratchFolder folder;
    ASSERT_TRUE(WriteFileBytes(folder / "tesvo.xml", test::ReadDataFile("app-one-teacher.xml")));
    RunProgramIn(folder.Path(), L"", [](DWORD ui) {
        HWND question = test::WaitForMessageBox(ui);
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(Narrow(test::MessageBoxText(question)), kCheckNowQuestion);
        EXPECT_EQ(test::WindowTitle(question), L"Tesvo");
        test::Answer(question, IDNO);
        HWND main = test::WaitForWindow(ui, L"Tesvo");
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(test::ComboCount(main, IDC_TEACHER_SELECTOR), 3);
        PostMessageW(main, WM_CLOSE, 0, 0);
        EXPECT_TRUE(test::WaitUntilClosed(main));
    });
    EXPECT_EQ(ReadFileBytes(folder / "up.ini").value_or(""), "[General]\r\nUpdate=20\r\n");
}

TEST(UpdateStart, TheUpdateSwitchRunsTheUpdaterAloneAndEndsWithZero) {
    test::ScratchFolder folder;
    // A server that is down: the run fails and says so.
    const test::ScopedEnvironment server(L"TESVO_UPDATE_SERVER", "http://127.0.0.1:1");
    RunProgramIn(folder.Path(), L"-UPDATE now", [](DWORD ui) {
        HWND summary = test::WaitForMessageBox(ui, 60000);
        ASSERT_NE(summary, nullptr);
        EXPECT_NE(Narrow(test::MessageBoxText(summary)).find("Files failed: \t1/1"),
                  std::string::npos);
        EXPECT_NE(test::FindThreadWindowWithControl(ui, IDC_UPDATE_TEXT), nullptr);
        EXPECT_EQ(test::FindThreadWindowWithControl(ui, IDC_MAIN_LIST, true), nullptr);
        test::Answer(summary, IDOK);
    });
    // No data folder work: nothing was written where the program started.
    EXPECT_TRUE(fs::is_empty(folder.Path()));
}

} // namespace
} // namespace tesvo
