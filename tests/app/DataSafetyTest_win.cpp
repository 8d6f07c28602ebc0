// The data file under conditions a teacher does not control: another program holding
// it, and Windows ending the session while the program is open.
#include <windows.h>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "app/MainIds.h"
#include "app/Program_win.h"
#include "base/Files.h"
#include "win/UiDriver_win.h"

namespace tesvo {
namespace {

namespace fs = std::filesystem;
using namespace test;

class DataSafety : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(WriteFileBytes(data, original));
        QuietenUpdateQuestion(folder.Path());
        previous = fs::current_path();
        fs::current_path(folder.Path());
    }
    void TearDown() override { fs::current_path(previous); }

    ScratchFolder folder;
    fs::path data = folder / "tesvo.xml";
    const std::string original = ReadDataFile("app-one-teacher.xml");
    fs::path previous;
};

TEST_F(DataSafety, AFileLockedByAnotherProgramIsReportedAndNeverWrittenOver) {
    // Another program holds the file open and lets no one else read it.
    HANDLE lock = CreateFileW(data.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    RunWithDriver(
        [&](DWORD ui) {
            HWND box = WaitForMessageBox(ui);
            ASSERT_NE(box, nullptr);
            const std::wstring text = MessageBoxText(box);
            EXPECT_EQ(text.substr(0, 19), L"Το αρχείο δεδομένων");
            EXPECT_NE(text.find(L"tesvo.xml"), std::wstring::npos);
            EXPECT_NE(text.find(L"δεν ήταν δυνατό να ανοιχτεί"), std::wstring::npos);
            Answer(box, IDOK);
            ASSERT_TRUE(WaitUntilClosed(box));

            // No teachers were read: the window offers to add one while it opens.
            HWND prompt = WaitForMessageBox(ui);
            ASSERT_NE(prompt, nullptr);
            EXPECT_EQ(MessageBoxText(prompt).substr(0, 26), L"Δεν υπάρχουν εκπαιδευτικοί");
            Answer(prompt, IDNO);
            ASSERT_TRUE(WaitUntilClosed(prompt));
            HWND main = WaitForWindow(ui, L"Tesvo");
            ASSERT_NE(main, nullptr);

            PostCommand(main, CMD_SAVE_NOW);
            AnswerMessageBox(ui, L"Οι αλλαγές ΔΕΝ αποθηκεύτηκαν", IDOK);
            PostMessageW(main, WM_CLOSE, 0, 0);
            AnswerMessageBox(ui, L"Οι αλλαγές ΔΕΝ αποθηκεύτηκαν", IDOK);
            EXPECT_TRUE(WaitUntilClosed(main));
        },
        [] { EXPECT_EQ(RunProgram(L""), 0); });
    CloseHandle(lock);
    EXPECT_EQ(ReadFileBytes(data).value_or(""), original);
    EXPECT_FALSE(fs::exists(folder / "tesvo.xml.bak"));
}

TEST_F(DataSafety, EndingTheWindowsSessionSavesWhatWasNotSaved) {
    RunWithDriver(
        [&](DWORD ui) {
            HWND main = WaitForWindow(ui, L"Tesvo");
            ASSERT_NE(main, nullptr);
            PostCommand(main, CMD_ADD_TEACHER);
            TypeIntoInputBox(ui, L"Νέος Εκπαιδευτικός", L"Πριν την αποσύνδεση");
            ASSERT_TRUE(WaitUntil([&] { return ListRowCount(main, IDC_MAIN_LIST) == 2; }));

            // What Windows sends at log-off; the process may end right after.
            EXPECT_TRUE(SendMessageW(main, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF));
            SendMessageW(main, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
            EXPECT_NE(ReadFileBytes(data).value_or("").find("Πριν την αποσύνδεση"),
                      std::string::npos);

            PostMessageW(main, WM_CLOSE, 0, 0);
            EXPECT_TRUE(WaitUntilClosed(main));
        },
        [] { EXPECT_EQ(RunProgram(L""), 0); });
    // The exit saved once more and kept the session-end save as the backup.
    EXPECT_NE(ReadFileBytes(folder / "tesvo.xml.bak").value_or("").find("Πριν την αποσύνδεση"),
              std::string::npos);
    EXPECT_NE(ReadFileBytes(data).value_or("").find("Πριν την αποσύνδεση"), std::string::npos);
}

} // namespace
} // namespace tesvo
