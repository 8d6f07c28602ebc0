// A teacher's everyday session, driven through the real main window.
#include <windows.h>

#include <gtest/gtest.h>

#include "app/MainIds.h"
#include "TestSupport.h"
#include "win/UiDriver_win.h"
#include "app/Program_win.h"
#include "base/Files.h"

namespace tesvo {
namespace {

namespace fs = std::filesystem;
using namespace test;

constexpr int kTeachers = IDC_TEACHER_SELECTOR;
constexpr int kPeriods = IDC_PERIOD_SELECTOR;
constexpr int kList = IDC_MAIN_LIST;

bool RowsAre(HWND main, int rows) {
    return ListRowCount(main, kList) == rows;
}

TEST(MainWindow, AddOpenCopyPasteDeleteSaveAndExitWithoutSaving) {
    ScratchFolder folder;
    ASSERT_TRUE(WriteFileBytes(folder / "tesvo.xml", ReadDataFile("app-one-teacher.xml")));
    // The update start counter is far from asking.
    QuietenUpdateQuestion(folder.Path());
    const ScopedCurrentFolder inFolder(folder.Path());

    RunWithDriver(
        [&](DWORD ui) {
            HWND main = WaitForWindow(ui, L"Tesvo");
            ASSERT_NE(main, nullptr);
            ASSERT_TRUE(WaitUntil([&] { return RowsAre(main, 1); }));

            // A second teacher through the input box.
            PostCommand(main, CMD_ADD_TEACHER);
            TypeIntoInputBox(ui, L"Νέος Εκπαιδευτικός", L"Βασιλείου Ελένη");
            ASSERT_TRUE(WaitUntil([&] { return RowsAre(main, 2); }));
            EXPECT_EQ(ListCell(main, kList, 1, 0), L"Βασιλείου Ελένη");
            EXPECT_EQ(ComboEntry(main, kTeachers, 3), L"Προσθήκη εκπαιδευτικού...");

            // Opening the first teacher, who has no periods, offers to add one.
            ChooseComboEntry(main, kTeachers, 1);
            AnswerMessageBox(ui, L"Δεν υπάρχουν σχολικές περίοδοι", IDYES);
            TypeIntoInputBox(ui, L"Νέα περίοδος", L"2010-2011");
            ASSERT_TRUE(WaitUntil([&] { return RowsAre(main, 5); }));
            EXPECT_EQ(ListCell(main, kList, 0, 0), L"2010-2011");
            EXPECT_EQ(ListCell(main, kList, 0, 3), L"0.00");
            EXPECT_EQ(ListCell(main, kList, 2, 0), L"Sum");
            EXPECT_EQ(ListCell(main, kList, 3, 0), L"Extra");
            EXPECT_EQ(ComboEntry(main, kTeachers, 0), L"Επιστροφή στην προβολή Εκπαιδευτικών...");

            // Open the period (no units: decline adding one), copy it, paste it.
            ChooseComboEntry(main, kPeriods, 1);
            AnswerMessageBox(ui, L"Δεν υπάρχουν σχολικές μονάδες", IDNO);
            ASSERT_TRUE(WaitUntil([&] { return ListCell(main, kList, 1, 0) == L"Sum"; }));
            PostCommand(main, CMD_COPY_PERIOD);
            PostCommand(main, CMD_PASTE_PERIOD);
            // Pasting ends in the teachers view.
            ASSERT_TRUE(WaitUntil(
                [&] { return ComboEntry(main, kTeachers, 0) == L"Επιλογή εκπαιδευτικού..."; }));
            ChooseComboEntry(main, kTeachers, 1);
            ASSERT_TRUE(WaitUntil([&] { return RowsAre(main, 6); }));
            EXPECT_EQ(ListCell(main, kList, 1, 0), L"2010-2011");

            // Delete the copy, confirming.
            ChooseComboEntry(main, kPeriods, 2);
            AnswerMessageBox(ui, L"Δεν υπάρχουν σχολικές μονάδες", IDNO);
            PostCommand(main, CMD_DELETE_PERIOD);
            AnswerMessageBox(ui, L"ΠΡΟΣΟΧΗ! Όλα τα στοιχεία για την περίοδο", IDYES);
            ASSERT_TRUE(WaitUntil([&] { return RowsAre(main, 5); }));

            // Save now, then change something and leave without saving.
            PostCommand(main, CMD_SAVE_NOW);
            ASSERT_TRUE(WaitUntil([&] { return fs::file_size(folder / "tesvo.xml") > 100; }));
            PostCommand(main, CMD_ADD_TEACHER);
            TypeIntoInputBox(ui, L"Νέος Εκπαιδευτικός", L"Προσωρινός");
            PostCommand(main, CMD_EXIT_WITHOUT_SAVING);
            AnswerMessageBox(ui, L"Όλες οι αλλαγές που κάνατε θα απορριφθούν!", IDYES);
            EXPECT_TRUE(WaitUntilClosed(main));
        },
        [] { EXPECT_EQ(RunProgram(L""), 0); });

    // The file holds the state of the explicit save, byte for byte.
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\r\n"
        "<root>\r\n"
        "\t<u n=\"Α\" married=\"\" kids=\"\" syn=\"\">\r\n"
        "\t\t<y n=\"2010-2011\"/>\r\n"
        "\t</u>\r\n"
        "\t<u n=\"Βασιλείου Ελένη\"/>\r\n"
        "</root>\r\n";
    EXPECT_EQ(ReadFileBytes(folder / "tesvo.xml").value(), expected);
}

} // namespace
} // namespace tesvo
