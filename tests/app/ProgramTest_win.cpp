// The whole program run in this process, from start to exit, in a scratch working folder.
#include <windows.h>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "win/UiDriver_win.h"
#include "app/Program_win.h"
#include "base/Files.h"

namespace tesvo {
namespace {

namespace fs = std::filesystem;

// Runs the program with `folder` as its working folder; `script` drives it. The update
// start counter is far from asking.
void RunProgramIn(const fs::path& folder, const std::function<void(DWORD)>& script) {
    test::QuietenUpdateQuestion(folder);
    const test::ScopedCurrentFolder inFolder(folder);
    test::RunWithDriver(script, [] { EXPECT_EQ(RunProgram(L""), 0); });
}

void CloseMainWindow(DWORD ui) {
    HWND main = test::WaitForWindow(ui, L"Tesvo");
    ASSERT_NE(main, nullptr);
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_TRUE(test::WaitUntilClosed(main));
}

TEST(Program, StartsOnTheSeedFileAndSavesItAtExit) {
    test::ScratchFolder folder;
    const std::string seed = test::ReadDataFile("app-one-teacher.xml");
    ASSERT_TRUE(WriteFileBytes(folder / "tesvo.xml", seed));
    RunProgramIn(folder.Path(), [](DWORD ui) {
        HWND main = test::WaitForWindow(ui, L"Tesvo");
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(test::ComboCount(main, 901), 3); // placeholder, the teacher, "add"
        EXPECT_EQ(test::ComboEntry(main, 901, 1), L"Α");
        CloseMainWindow(ui);
    });
    // Written back by the exit save, in the writer's own form.
    EXPECT_EQ(ReadFileBytes(folder / "tesvo.xml").value(), seed);
    EXPECT_FALSE(fs::exists(folder / "12345678.tmp"));
}

TEST(Program, UnreadableDataFileIsKeptAndReported) {
    test::ScratchFolder folder;
    const std::string broken = test::ReadDataFile("app-missing-end-tag.xml");
    ASSERT_TRUE(WriteFileBytes(folder / "tesvo.xml", broken));
    RunProgramIn(folder.Path(), [&](DWORD ui) {
        HWND box = test::WaitForMessageBox(ui);
        ASSERT_NE(box, nullptr);
        EXPECT_NE(test::MessageBoxText(box).find(L"tesvo-unreadable-1.xml"), std::wstring::npos);
        test::Answer(box, IDOK);
        ASSERT_TRUE(test::WaitUntilClosed(box));
        // The empty teachers view asks whether to add a teacher now: no.
        HWND ask = test::WaitForMessageBox(ui);
        ASSERT_NE(ask, nullptr);
        EXPECT_EQ(test::MessageBoxText(ask).substr(0, 30), L"Δεν υπάρχουν εκπαιδευτικοί!\r\nΘ");
        test::Answer(ask, IDNO);
        ASSERT_TRUE(test::WaitUntilClosed(ask));
        CloseMainWindow(ui);
    });
    EXPECT_EQ(ReadFileBytes(folder / "tesvo-unreadable-1.xml").value(), broken);
}

} // namespace
} // namespace tesvo
