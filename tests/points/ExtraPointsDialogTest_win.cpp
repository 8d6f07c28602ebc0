// The extra points dialog, driven as a user drives it.
#include "points/ExtraPointsDialog_win.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "points/ExtraIds.h"
#include "win/UiDriver_win.h"

namespace tesvo {
namespace {

// Window title that WaitForWindow matches to find the dialog among the UI thread's windows.
const std::wstring kCaption = L"Εξτρα μορια";

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Collects every attribute as a name and value pair in document order, so a comparison checks the
// order as well as the values.
Pairs Attributes(const XmlElement* element) {
    Pairs pairs;
    for (const XmlAttribute* attribute : element->Attributes())
        pairs.emplace_back(attribute->GetName(), attribute->GetValue());
    return pairs;
}

// Teacher A at index 0 has no extra-point attributes; teacher B at index 1 holds married 1, two
// children and no spouse, the values the tests expect the dialog to show.
XmlDocument TwoTeachers() {
    return XmlDocument("<root><u n=\"A\"/><u n=\"B\" married=\"1\" kids=\"2\" syn=\"0\"/></root>",
                       XmlDocument::FromText);
}

TEST(ExtraPointsDialog, ShowsTheStoredValuesAndWritesThemBackOnOk) {
    XmlDocument doc = TwoTeachers();
    int32_t result = -1;
    bool shown = false;
    // The first callable drives the dialog, finding it through the given UI thread id, while the
    // second runs it; result and shown are read only after RunWithDriver returns.
    test::RunWithDriver(
        [&](DWORD uiThread) {
            HWND dialog = test::WaitForWindow(uiThread, kCaption);
            // A failed ASSERT here only leaves the script, so shown stays false and the check
            // after the run reports that the dialog never appeared.
            ASSERT_NE(dialog, nullptr);
            shown = true;
            EXPECT_EQ(test::ControlText(dialog, IDC_EXTRA_MARRIED), L"Ειμαι παντρεμενος");
            EXPECT_EQ(test::ControlText(dialog, IDC_EXTRA_SPOUSE), L"Συνυπηρετω με συζυγο");
            EXPECT_EQ(test::ControlText(dialog, IDOK), L"\u039F\u039A");
            EXPECT_TRUE(GetWindowLongW(GetDlgItem(dialog, IDC_EXTRA_KIDS), GWL_STYLE) & ES_NUMBER);
            EXPECT_TRUE(test::IsChecked(dialog, IDC_EXTRA_MARRIED));
            EXPECT_EQ(test::ControlText(dialog, IDC_EXTRA_KIDS), L"2");
            EXPECT_FALSE(test::IsChecked(dialog, IDC_EXTRA_SPOUSE));

            // After these edits the input is unmarried, three children and with spouse: 3 × 4 + 4
            // = 16, the result expected below.
            test::SetChecked(dialog, IDC_EXTRA_MARRIED, false);
            test::SetControlText(dialog, IDC_EXTRA_KIDS, L"3");
            test::SetChecked(dialog, IDC_EXTRA_SPOUSE, true);
            test::Click(dialog, IDOK);
            EXPECT_TRUE(test::WaitUntilClosed(dialog));
        },
        [&] { result = RunExtraPointsDialog(nullptr, doc, 1); });
    EXPECT_TRUE(shown);
    EXPECT_EQ(result, 16);
    // Each value is written over its own attribute, keeping the order n, married, kids, syn, with
    // the checkboxes stored as 0 or 1.
    EXPECT_EQ(Attributes(doc.GetRoot()->Child(1)),
              (Pairs{{"n", "B"}, {"married", "0"}, {"kids", "3"}, {"syn", "1"}}));
    // The other teacher was never touched.
    EXPECT_EQ(Attributes(doc.GetRoot()->Child(0)), (Pairs{{"n", "A"}}));
}

TEST(ExtraPointsDialog, EmptyChildrenFieldStoresZero) {
    XmlDocument doc("<root><u n=\"A\"/></root>", XmlDocument::FromText);
    int32_t result = -1;
    test::RunWithDriver(
        [&](DWORD uiThread) {
            HWND dialog = test::WaitForWindow(uiThread, kCaption);
            ASSERT_NE(dialog, nullptr);
            // A teacher never edited shows nothing checked and no children.
            EXPECT_FALSE(test::IsChecked(dialog, IDC_EXTRA_MARRIED));
            EXPECT_EQ(test::ControlText(dialog, IDC_EXTRA_KIDS), L"0");
            test::SetChecked(dialog, IDC_EXTRA_MARRIED, true);
            // Clearing the field is a user deleting the count; married alone then gives 4 and kids
            // is stored as 0.
            test::SetControlText(dialog, IDC_EXTRA_KIDS, L"");
            test::Click(dialog, IDOK);
            EXPECT_TRUE(test::WaitUntilClosed(dialog));
        },
        [&] { result = RunExtraPointsDialog(nullptr, doc, 0); });
    EXPECT_EQ(result, 4);
    EXPECT_EQ(Attributes(doc.GetRoot()->Child(0)),
              (Pairs{{"n", "A"}, {"married", "1"}, {"kids", "0"}, {"syn", "0"}}));
}

TEST(ExtraPointsDialog, EscapeAndClosingCancelAndWriteNothing) {
    // Runs once with the Escape key and once with WM_CLOSE; streaming escape into each failure
    // tells which case broke. Both must return 0 and leave teacher B's stored values as they were,
    // despite the edits made first.
    for (const bool escape : {true, false}) {
        XmlDocument doc = TwoTeachers();
        int32_t result = -1;
        test::RunWithDriver(
            [&](DWORD uiThread) {
                HWND dialog = test::WaitForWindow(uiThread, kCaption);
                ASSERT_NE(dialog, nullptr);
                test::SetChecked(dialog, IDC_EXTRA_MARRIED, false);
                test::SetControlText(dialog, IDC_EXTRA_KIDS, L"7");
                if (escape) {
                    // The key as the dialog's message loop receives it.
                    PostMessageW(GetDlgItem(dialog, IDC_EXTRA_KIDS), WM_KEYDOWN, VK_ESCAPE, 0);
                } else {
                    PostMessageW(dialog, WM_CLOSE, 0, 0);
                }
                EXPECT_TRUE(test::WaitUntilClosed(dialog));
            },
            [&] { result = RunExtraPointsDialog(nullptr, doc, 1); });
        EXPECT_EQ(result, 0) << escape;
        EXPECT_EQ(Attributes(doc.GetRoot()->Child(1)),
                  (Pairs{{"n", "B"}, {"married", "1"}, {"kids", "2"}, {"syn", "0"}}))
            << escape;
    }
}

// Index 2 is past the two teachers, so the run returns 0 without a dialog; the script waits 500 ms
// for the caption and expects to find nothing.
TEST(ExtraPointsDialog, NoTeacherAtThePositionShowsNothing) {
    XmlDocument doc = TwoTeachers();
    int32_t result = -1;
    // A dialog that showed would be found here, then closed as a leftover.
    test::RunWithDriver(
        [](DWORD uiThread) { EXPECT_EQ(test::WaitForWindow(uiThread, kCaption, 500), nullptr); },
        [&] { result = RunExtraPointsDialog(nullptr, doc, 2); });
    EXPECT_EQ(result, 0);
}

} // namespace
} // namespace tesvo
