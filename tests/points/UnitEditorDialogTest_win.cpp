// The unit editor's real dialog, driven as a user drives it.
#include "points/UnitEditorDialog_win.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "win/UiDriver_win.h"
#include "points/UnitIds.h"
#include "base/EmbeddedResources.h"
#include "base/Files.h"
#include "points/Catalogue.h"

namespace tesvo {
namespace {

// Window title the tests wait for to find the unit editor.
const std::wstring kCaption = L"Σχολείο";

// Polls every 20 ms and checks once more when waited reaches the timeout, so 5000 ms gives 251
// checks; returns true at the first success and false otherwise.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 5000) {
    for (int waited = 0; waited <= timeoutMs; waited += 20) {
        if (condition())
            return true;
        Sleep(20);
    }
    return false;
}

bool WaitForText(HWND dialog, int id, const std::wstring& text) {
    // Needed where the dialog fills a field in reaction to a choice, which may land after the
    // choosing call returns.
    return WaitFor([&] { return test::ControlText(dialog, id) == text; });
}

// Sets a date picker and tells the dialog, as the picker does when the user changes it.
void PickDate(HWND dialog, int id, WORD year, WORD month, WORD day) {
    HWND picker = GetDlgItem(dialog, id);
    SYSTEMTIME time{};
    time.wYear = year;
    time.wMonth = month;
    time.wDay = day;
    DateTime_SetSystemtime(picker, GDT_VALID, &time);
    // nmhdr carries the picker's handle and id so the dialog can tell start from end; st repeats
    // the date just set.
    NMDATETIMECHANGE change{};
    change.nmhdr.hwndFrom = picker;
    change.nmhdr.idFrom = static_cast<UINT_PTR>(id);
    change.nmhdr.code = DTN_DATETIMECHANGE;
    change.dwFlags = GDT_VALID;
    change.st = time;
    // SendMessageW returns only after the dialog has handled the change, so callers can read the
    // recomputed months at once without WaitFor.
    SendMessageW(dialog, WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&change));
}

// Reads every entry of a combo box in list order.
std::vector<std::wstring> ComboEntries(HWND dialog, int id) {
    std::vector<std::wstring> entries;
    for (int i = 0; i < test::ComboCount(dialog, id); ++i)
        entries.push_back(test::ComboEntry(dialog, id, i));
    return entries;
}

BOOL CALLBACK CollectChildText(HWND child, LPARAM lParam) {
    // Window text is cut to 511 characters; returning TRUE keeps the enumeration going over every
    // child.
    wchar_t text[512] = {};
    GetWindowTextW(child, text, 512);
    reinterpret_cast<std::vector<std::wstring>*>(lParam)->push_back(text);
    return TRUE;
}

std::vector<std::wstring> ChildTexts(HWND dialog) {
    std::vector<std::wstring> texts;
    // The vector's address travels through lParam to CollectChildText.
    EnumChildWindows(dialog, CollectChildText, reinterpret_cast<LPARAM>(&texts));
    return texts;
}

bool HasStyle(HWND dialog, int id, LONG style) {
    // True only when every bit of style is set on the control.
    return (GetWindowLongW(GetDlgItem(dialog, id), GWL_STYLE) & style) == style;
}

std::wstring ClassOf(HWND dialog, int id) {
    wchar_t name[64] = {};
    GetClassNameW(GetDlgItem(dialog, id), name, 64);
    return name;
}

// The control that has the keyboard focus in the dialog's thread; for the editable
// type list that is the list's own edit field.
HWND FocusedField(DWORD uiThread) {
    // cbSize must be set before GetGUIThreadInfo fills in the focus of the dialog's thread, which
    // is not the calling thread.
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(uiThread, &info);
    HWND focus = info.hwndFocus;
    wchar_t name[64] = {};
    GetClassNameW(GetParent(focus), name, 64);
    // Mapping the combo's inner edit to the combo lets callers compare with GetDlgItem of the type
    // list.
    return std::wstring(name) == L"ComboBox" ? GetParent(focus) : focus;
}

// A message box of the dialog, its text, answered with OK.
std::wstring AnswerMessageBox(DWORD uiThread) {
    // A placeholder text is returned when no box appears, so the caller's comparison fails showing
    // it.
    HWND box = test::WaitForMessageBox(uiThread);
    if (!box)
        return L"<no message box>";
    const std::wstring text = test::MessageBoxText(box);
    test::Answer(box, IDOK);
    // Waiting for the box to close keeps the next step from acting while it is still up.
    test::WaitUntilClosed(box);
    return text;
}

std::vector<std::pair<std::string, std::string>> AttributesOf(const XmlElement& element) {
    std::vector<std::pair<std::string, std::string>> attributes;
    for (const XmlAttribute* attribute : element.Attributes())
        attributes.emplace_back(attribute->GetName(), attribute->GetValue());
    return attributes;
}

// Each test gets a document with one teacher holding one empty period, period pointing at it, and
// an empty scratch folder used as the data folder.
class UnitEditorDialogTest : public ::testing::Test {
protected:
    XmlDocument document{"<root><u n=\"Τ\"><y n=\"2010\" /></u></root>", XmlDocument::FromText};
    XmlElement* period = document.GetRoot()->Child(0)->Child(0);
    test::ScratchFolder dataFolder;

    // The main window's add flow: a unit built under the period, attached unless the
    // editor was cancelled.
    UnitEditResult AddUnit(const std::function<void(DWORD)>& script, HWND owner = nullptr) {
        // The unit is built for the period but is not yet one of its children, so a cancelled edit
        // leaves the period unchanged and unique_ptr destroys it; on confirm AddChild takes
        // ownership.
        auto unit = std::make_unique<XmlElement>(period, "<test />");
        UnitEditResult result = UnitEditResult::Cancelled;
        test::RunWithDriver(script,
                            [&] { result = RunUnitEditor(owner, unit.get(), dataFolder.Path()); });
        if (result == UnitEditResult::Confirmed)
            period->AddChild(std::move(unit));
        return result;
    }
};

TEST_F(UnitEditorDialogTest, ShowsTheFieldsTheAidsAndTheirTexts) {
    const UnitEditResult result = AddUnit([](DWORD ui) {
        HWND dialog = test::WaitForWindow(ui, kCaption);
        ASSERT_TRUE(dialog);
        // A new unit shows empty texts except days 0 and presence 5.
        EXPECT_EQ(test::ControlText(dialog, IDC_UNIT_TYPE), L"");
        EXPECT_EQ(test::ControlText(dialog, IDC_UNIT_SCHOOL), L"");
        EXPECT_EQ(test::ControlText(dialog, IDC_UNIT_MONTHS), L"");
        EXPECT_EQ(test::ControlText(dialog, IDC_UNIT_DAYS), L"0");
        EXPECT_EQ(test::ControlText(dialog, IDC_UNIT_PRESENCE), L"5");
        EXPECT_EQ(test::ControlText(dialog, IDC_UNIT_POINTS), L"");
        EXPECT_EQ(
            ComboEntries(dialog, IDC_UNIT_TYPE),
            (std::vector<std::wstring>{L"ΔΙΑΘΕΣΗ ΠΥΣΔΕ", L"ΟΡΓΑΝΙΚΗ", L"ΠΡΟΣΩΡΙΝΗ ΤΟΠΟΘΕΤΗΣΗ",
                                       L"ΑΠΟΣΠΑΣΗ", L"ΔΙΑΘΕΣΗ", L"ΑΝΑΠΛΗΡΩΤΗΣ", L"ΩΡΟΜΙΣΘΙΟΣ"}));
        // Editable and unsorted, so free text can be typed and the types keep the order listed
        // above.
        EXPECT_TRUE(HasStyle(dialog, IDC_UNIT_TYPE, CBS_DROPDOWN));
        EXPECT_FALSE(HasStyle(dialog, IDC_UNIT_TYPE, CBS_SORT));
        EXPECT_FALSE(HasStyle(dialog, IDC_UNIT_SCHOOL, ES_NUMBER));
        for (int id : {IDC_UNIT_MONTHS, IDC_UNIT_DAYS, IDC_UNIT_PRESENCE, IDC_UNIT_POINTS})
            EXPECT_TRUE(HasStyle(dialog, id, ES_NUMBER)) << id;
        for (int id : {IDC_UNIT_START_DATE, IDC_UNIT_END_DATE}) {
            EXPECT_EQ(ClassOf(dialog, id), L"SysDateTimePick32");
            EXPECT_TRUE(HasStyle(dialog, id, DTS_SHORTDATEFORMAT));
        }
        // With no schools.xml in the scratch folder the list holds the prompt plus 55 entries with
        // the prompt selected, and the school list stays empty until a choice.
        ASSERT_EQ(test::ComboCount(dialog, IDC_UNIT_PREFECTURES), 56);
        EXPECT_EQ(test::ComboEntry(dialog, IDC_UNIT_PREFECTURES, 0), L"Επιλέξτε ΠΥΣΔΕ...");
        EXPECT_EQ(test::ComboEntry(dialog, IDC_UNIT_PREFECTURES, 55), L"ΧΙΟΣ");
        EXPECT_EQ(test::ComboSelection(dialog, IDC_UNIT_PREFECTURES), 0);
        EXPECT_EQ(test::ComboCount(dialog, IDC_UNIT_SCHOOLS), 0);

        // Each expected label only has to appear somewhere among the child windows, in any order.
        const auto texts = ChildTexts(dialog);
        for (const wchar_t* expected :
             {L"Τύπος υπηρεσίας:", L"Οργανική,Διάθεση,\r\nΑπόσπαση,Ωρομίσθιος,\r\nΑναπληρωτής κλπ",
              L"Σχολείο:", L"Σχολείο ή Υπηρεσία", L"Μήνες:", L"Μήνες στην μονάδα. (1-12)",
              L"Μέρες:", L"Μέρες στην μονάδα. (0 - 29) (Για ωρομισθιους)", L"Παρουσία:",
              L"Μέρες ανα εβδομάδα στη θέση αυτή. (1-5).\r\nΧρησιμο για εκπαιδευτικους που "
              L"διατιθενται\r\n σε αλλα σχολεια",
              L"Μόρια:", L"Μόρια μονάδας (1-15).", L"Προϋπηρεσία",
              L"Βρείτε το σύνολο των ημερών από ημερομηνίες ανάληψης/λήξης υπηρεσίας! ",
              L"Μορια σχολειων", L"Αν δεν γνωριζετε τα μορια του σχολειου σας, βρειτε τα εδω! ",
              L"OK", L"Άκυρο"})
            EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;

        // 519 x 220 dialog units in Tahoma 8.
        RECT units{0, 0, 519, 220};
        // MapDialogRect turns dialog units into pixels with the dialog's own font, so the client
        // area must match exactly.
        MapDialogRect(dialog, &units);
        RECT client{};
        GetClientRect(dialog, &client);
        EXPECT_EQ(client.right, units.right);
        EXPECT_EQ(client.bottom, units.bottom);
        LOGFONTW font{};
        // WM_GETFONT returns the dialog's HFONT, whose LOGFONT gives the face name.
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0)), sizeof font,
                   &font);
        EXPECT_STREQ(font.lfFaceName, L"Tahoma");
        test::Click(dialog, IDCANCEL);
    });
    EXPECT_EQ(result, UnitEditResult::Cancelled);
}

TEST_F(UnitEditorDialogTest, AUnitFilledFromTheCatalogueAndTheDatesIsAdded) {
    const UnitEditResult result = AddUnit([](DWORD ui) {
        HWND dialog = test::WaitForWindow(ui, kCaption);
        ASSERT_TRUE(dialog);
        test::SetControlText(dialog, IDC_UNIT_TYPE, L"ΟΡΓΑΝΙΚΗ");
        // Choosing entry 2 fills the school list with the prompt, two schools and a closing entry,
        // four in all; the wait covers a fill that finishes after the call returns.
        test::ChooseComboEntry(dialog, IDC_UNIT_PREFECTURES, 2);
        ASSERT_TRUE(WaitFor([&] { return test::ComboCount(dialog, IDC_UNIT_SCHOOLS) == 4; }));
        EXPECT_EQ(
            ComboEntries(dialog, IDC_UNIT_SCHOOLS),
            (std::vector<std::wstring>{L"Επιλέξτε Σχολείο...", L"Α - ΑΙΤΩΛΙΚΟ - 4",
                                       L"Α - ΠΛΑΤΑΝΟΣ - 10", L"Περισσότερα σχολεία στην πορεία!"}));
        EXPECT_EQ(test::ComboSelection(dialog, IDC_UNIT_SCHOOLS), 0);
        // Choosing the first school writes the prefecture and school into the school field, and
        // the number that ends the entry, 4, into points.
        test::ChooseComboEntry(dialog, IDC_UNIT_SCHOOLS, 1);
        EXPECT_TRUE(WaitForText(dialog, IDC_UNIT_SCHOOL, L"ΑΙΤΩΛΟΑΚΑΡΝΑΝΙΑ - Α - ΑΙΤΩΛΙΚΟ "));
        EXPECT_TRUE(WaitForText(dialog, IDC_UNIT_POINTS, L"4"));
        // 1 September 2010 to 30 June 2011 spans September through June: 10 months and 0 days.
        PickDate(dialog, IDC_UNIT_START_DATE, 2010, 9, 1);
        PickDate(dialog, IDC_UNIT_END_DATE, 2011, 6, 30);
        EXPECT_EQ(test::ControlText(dialog, IDC_UNIT_MONTHS), L"10");
        EXPECT_EQ(test::ControlText(dialog, IDC_UNIT_DAYS), L"0");
        // An end before the start changes nothing.
        PickDate(dialog, IDC_UNIT_END_DATE, 2010, 6, 30);
        EXPECT_EQ(test::ControlText(dialog, IDC_UNIT_MONTHS), L"10");
        // Restoring the valid end keeps 10 months for the saved unit.
        PickDate(dialog, IDC_UNIT_END_DATE, 2011, 6, 30);
        test::SetControlText(dialog, IDC_UNIT_PRESENCE, L"3");
        test::Click(dialog, IDOK);
        EXPECT_TRUE(test::WaitUntilClosed(dialog));
    });
    EXPECT_EQ(result, UnitEditResult::Confirmed);
    // Attributes are saved in the order t, s, m, d, p, tesvo, with days 0 from the dates and
    // presence 3 from the edit.
    ASSERT_EQ(period->ChildCount(), 1u);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"t", "ΟΡΓΑΝΙΚΗ"}, {"s", "ΑΙΤΩΛΟΑΚΑΡΝΑΝΙΑ - Α - ΑΙΤΩΛΙΚΟ "},
        {"m", "10"},       {"d", "0"},
        {"p", "3"},        {"tesvo", "4"}};
    EXPECT_EQ(AttributesOf(*period->Child(0)), expected);
    // The whole element is searched for in the saved text, so both the values and their order must
    // reach the file.
    EXPECT_NE(document.SaveToString().find("<test t=\"ΟΡΓΑΝΙΚΗ\" s=\"ΑΙΤΩΛΟΑΚΑΡΝΑΝΙΑ - Α - "
                                           "ΑΙΤΩΛΙΚΟ \" m=\"10\" d=\"0\" p=\"3\" tesvo=\"4\"/>"),
              std::string::npos)
        << document.SaveToString();
}

TEST_F(UnitEditorDialogTest, RefusesEmptyFieldsAndNumbersOutOfRange) {
    const UnitEditResult result = AddUnit([](DWORD ui) {
        HWND dialog = test::WaitForWindow(ui, kCaption);
        ASSERT_TRUE(dialog);
        // The first empty field takes the focus, without a message.
        test::Click(dialog, IDOK);
        // FocusedField maps the type list's inner edit back to the combo, so this compares with
        // the combo's handle.
        EXPECT_TRUE(WaitFor([&] { return FocusedField(ui) == GetDlgItem(dialog, IDC_UNIT_TYPE); }));
        test::SetControlText(dialog, IDC_UNIT_TYPE, L"Τ");
        test::Click(dialog, IDOK);
        EXPECT_TRUE(
            WaitFor([&] { return FocusedField(ui) == GetDlgItem(dialog, IDC_UNIT_SCHOOL); }));
        // Waiting 200 ms shows that the empty school field raised no message box.
        EXPECT_EQ(test::WaitForMessageBox(ui, 200), nullptr);

        test::SetControlText(dialog, IDC_UNIT_SCHOOL, L"Σ");
        // 13 months is beyond 0..12: OK shows a message, clears the field and focuses it.
        test::SetControlText(dialog, IDC_UNIT_MONTHS, L"13");
        test::SetControlText(dialog, IDC_UNIT_POINTS, L"4");
        test::Click(dialog, IDOK);
        EXPECT_EQ(AnswerMessageBox(ui), L"Στο πεδίο 'Μήνας' πρέπει να βάλετε από 0 μέχρι 12!");
        EXPECT_TRUE(WaitForText(dialog, IDC_UNIT_MONTHS, L""));
        EXPECT_TRUE(
            WaitFor([&] { return FocusedField(ui) == GetDlgItem(dialog, IDC_UNIT_MONTHS); }));

        test::SetControlText(dialog, IDC_UNIT_MONTHS, L"12");
        // Months 12 now passes; presence 6 is outside 1..5 and is handled the same way.
        test::SetControlText(dialog, IDC_UNIT_PRESENCE, L"6");
        test::Click(dialog, IDOK);
        EXPECT_EQ(AnswerMessageBox(ui), L"Στο πεδίο 'Παρουσία' πρέπει να βάλετε από 1 μέχρι 5!");
        EXPECT_TRUE(WaitForText(dialog, IDC_UNIT_PRESENCE, L""));
        test::Click(dialog, IDCANCEL);
        EXPECT_TRUE(test::WaitUntilClosed(dialog));
    });
    EXPECT_EQ(result, UnitEditResult::Cancelled);
    // The errors and the later cancel add nothing to the period.
    EXPECT_EQ(period->ChildCount(), 0u);
}

TEST_F(UnitEditorDialogTest, CancellingANewUnitLeavesThePeriodUnchanged) {
    // The whole saved text is compared afterwards, catching any attribute written to the period or
    // document.
    const std::string before = document.SaveToString();
    const UnitEditResult result = AddUnit([](DWORD ui) {
        HWND dialog = test::WaitForWindow(ui, kCaption);
        ASSERT_TRUE(dialog);
        test::SetControlText(dialog, IDC_UNIT_TYPE, L"ΟΡΓΑΝΙΚΗ");
        test::SetControlText(dialog, IDC_UNIT_SCHOOL, L"Σ");
        test::SetControlText(dialog, IDC_UNIT_MONTHS, L"5");
        test::SetControlText(dialog, IDC_UNIT_POINTS, L"4");
        // Escape, as the close box does.
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        EXPECT_TRUE(test::WaitUntilClosed(dialog));
    });
    EXPECT_EQ(result, UnitEditResult::Cancelled);
    EXPECT_EQ(period->ChildCount(), 0u);
    EXPECT_EQ(document.SaveToString(), before);
}

TEST_F(UnitEditorDialogTest, AnExistingUnitShowsAndKeepsItsValues) {
    // A school name longer than one can type (a hand-edited file) is kept whole.
    const std::string longName(150, 'x');
    // AddChildFromText attaches the unit at once, so the editor is run directly rather than
    // through AddUnit.
    XmlElement* unit = period->AddChildFromText("<test note=\"1\" t=\"ΔΙΑΘΕΣΗ\" s=\"" + longName +
                                                "\" m=\"07\" d=\"3\" p=\"4\" tesvo=\"6\" />");
    UnitEditResult result = UnitEditResult::Cancelled;
    test::RunWithDriver(
        [&](DWORD ui) {
            HWND dialog = test::WaitForWindow(ui, kCaption);
            ASSERT_TRUE(dialog);
            EXPECT_EQ(test::ControlText(dialog, IDC_UNIT_TYPE), L"ΔΙΑΘΕΣΗ");
            // Only the length is compared: all 150 characters survive, beyond any typing limit.
            EXPECT_EQ(test::ControlText(dialog, IDC_UNIT_SCHOOL).size(), 150u);
            // Stored texts are shown as they are; 07 is not reduced to 7.
            EXPECT_EQ(test::ControlText(dialog, IDC_UNIT_MONTHS), L"07");
            EXPECT_EQ(test::ControlText(dialog, IDC_UNIT_DAYS), L"3");
            EXPECT_EQ(test::ControlText(dialog, IDC_UNIT_PRESENCE), L"4");
            EXPECT_EQ(test::ControlText(dialog, IDC_UNIT_POINTS), L"6");
            test::Click(dialog, IDOK);
            EXPECT_TRUE(test::WaitUntilClosed(dialog));
        },
        [&] { result = RunUnitEditor(nullptr, unit, dataFolder.Path()); });
    EXPECT_EQ(result, UnitEditResult::Confirmed);
    // The note attribute is not in the expected list: after OK the unit holds exactly t, s, m, d,
    // p and tesvo, with the shown values written back unchanged.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"t", "ΔΙΑΘΕΣΗ"}, {"s", longName}, {"m", "07"}, {"d", "3"}, {"p", "4"}, {"tesvo", "6"}};
    EXPECT_EQ(AttributesOf(*unit), expected);
}

TEST_F(UnitEditorDialogTest, UsesSchoolsXmlFromTheDataFolder) {
    // The editor reads schools.xml from the data folder; this test file gives two prefectures
    // after the prompt.
    ASSERT_TRUE(WriteFileBytes(dataFolder / "schools.xml", test::ReadDataFile("unit-schools.xml")));
    AddUnit([](DWORD ui) {
        HWND dialog = test::WaitForWindow(ui, kCaption);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(ComboEntries(dialog, IDC_UNIT_PREFECTURES),
                  (std::vector<std::wstring>{L"Επιλέξτε ΠΥΣΔΕ...", L"ΠΡΕΒΕΖΑ", L"ΚΕΡΚΥΡΑ"}));
        test::Click(dialog, IDCANCEL);
    });
}

TEST_F(UnitEditorDialogTest, WithoutACatalogueItsListsAreRemoved) {
    // Passing an empty catalogue instead of a folder path removes both lists while the date
    // pickers remain.
    auto unit = std::make_unique<XmlElement>(period, "<test />");
    // Starts as Confirmed so the check after the run shows the editor set Cancelled.
    UnitEditResult result = UnitEditResult::Confirmed;
    test::RunWithDriver(
        [](DWORD ui) {
            HWND dialog = test::WaitForWindow(ui, kCaption);
            ASSERT_TRUE(dialog);
            EXPECT_EQ(GetDlgItem(dialog, IDC_UNIT_PREFECTURES), nullptr);
            EXPECT_EQ(GetDlgItem(dialog, IDC_UNIT_SCHOOLS), nullptr);
            EXPECT_NE(GetDlgItem(dialog, IDC_UNIT_START_DATE), nullptr);
            test::Click(dialog, IDCANCEL);
        },
        [&] { result = RunUnitEditor(nullptr, unit.get(), std::unique_ptr<XmlDocument>()); });
    EXPECT_EQ(result, UnitEditResult::Cancelled);
}

TEST_F(UnitEditorDialogTest, OpensCentredOnItsOwner) {
    // An owner at 40, 30 sized 1100 by 800 and never shown; the dialog's centre must fall within 2
    // pixels of its centre, each sum halved with integer division.
    HWND owner = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW, 40, 30, 1100, 800,
                                 nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(owner);
    RECT ownerRect{};
    GetWindowRect(owner, &ownerRect);
    AddUnit(
        [&](DWORD ui) {
            HWND dialog = test::WaitForWindow(ui, kCaption);
            ASSERT_TRUE(dialog);
            RECT rect{};
            GetWindowRect(dialog, &rect);
            EXPECT_NEAR((rect.left + rect.right) / 2, (ownerRect.left + ownerRect.right) / 2, 2);
            EXPECT_NEAR((rect.top + rect.bottom) / 2, (ownerRect.top + ownerRect.bottom) / 2, 2);
            test::Click(dialog, IDCANCEL);
        },
        owner);
    // The owner is destroyed only after the dialog has closed and AddUnit has returned.
    DestroyWindow(owner);
}

} // namespace
} // namespace tesvo
