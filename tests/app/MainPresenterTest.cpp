// The main window's navigation, driven through the presenter with scripted answers:
// the selectors, the three views, the prompts of empty levels and double clicks.
#include "MainPresenterFakes.h"

namespace tesvo {
namespace {

using test::CancelUnit;
using test::ConfirmUnit;
using Entries = std::vector<std::string>;

// The trailing space is part of the school value, and the unit selector entries are compared with
// it exactly, so the presenter must show the name unchanged.
const std::string kTeacher0 = "Παπαδοπούλου Μαρία";
const std::string kTeacher1 = "Γεωργίου Νίκος";
const std::string kSchool0 = "ΑΙΤΩΛΟΑΚΑΡΝΑΝΙΑ - Α - ΑΙΤΩΛΙΚΟ ";
const std::string kSchool1 = "2ο Γυμνάσιο Αγρινίου";
// Prompts carry the "ask:" prefix because ScriptedUser logs each AskYesNo call as "ask:" plus the
// text; the \r\n line break belongs to the message itself.
const std::string kNoTeachersPrompt =
    "ask:Δεν υπάρχουν εκπαιδευτικοί!\r\nΘέλετε να προσθέσετε εκπαιδευτικό τώρα?";
const std::string kNoPeriodsPrompt = "ask:Δεν υπάρχουν σχολικές περίοδοι για αυτόν τον "
                                     "εκπαιδευτικό!\r\nΘέλετε να προσθέσετε περίοδο τώρα?";
const std::string kNoUnitsPrompt = "ask:Δεν υπάρχουν σχολικές μονάδες για αυτήν την "
                                   "περίοδο!\r\nΘέλετε να προσθέσετε μονάδα τώρα?";
// Matches ScriptedUser's AskText log entry, built as "text:" + title + "|" + prompt; the initial
// text of the box is kept apart in textInitials.
const std::string kAskTeacherName = "text:Νέος Εκπαιδευτικός|Δώστε όνομα νέου Εκπαιδευτικού:";
const std::string kAskPeriodName = "text:Νέα περίοδος|Δώστε νέο έτος (π.χ. 2005):";

// Each test gets a fresh AppState, FakeMainView, ScriptedUser and a presenter wired to all three,
// so no queued answer or log entry carries over between tests.
class NavigationTest : public test::MainPresenterTest {};

// Every selector list starts with a placeholder and ends with an add entry, with the teachers in
// document order between them.
TEST_F(NavigationTest, InitialisationShowsTheTeachersAndTheirReportEntries) {
    LoadMain();
    presenter.Initialise();
    EXPECT_EQ(
        presenter.GetSelector(Selector::Teacher).entries,
        (Entries{"Επιλογή εκπαιδευτικού...", kTeacher0, kTeacher1, "Προσθήκη εκπαιδευτικού..."}));
    // Selection 0 is the placeholder, so no teacher is open after initialisation.
    EXPECT_EQ(presenter.GetSelector(Selector::Teacher).selection, 0);
    EXPECT_TRUE(presenter.GetSelector(Selector::Period).entries.empty());
    EXPECT_TRUE(presenter.GetSelector(Selector::Unit).entries.empty());
    EXPECT_EQ(presenter.Shown(), ListView::Teachers);
    EXPECT_EQ(FormatViewAsText(presenter.List()),
              "Εκπαιδευτικοί\n" + kTeacher0 + "\n" + kTeacher1 + "\n");
    // The menu receives only the teacher names, without the placeholder and add entries of the
    // selector.
    EXPECT_EQ(view.menus, (std::vector<Entries>{{kTeacher0, kTeacher1}}));
    EXPECT_EQ(view.toolBarBuilds, 1);
    // An empty log shows that a document with teachers raises no question at start.
    EXPECT_TRUE(user.log.empty());
    ExpectWindowMirrorsPresenter();
}

// OpenTeacher(0) chooses selector entry 1, because entry 0 is the placeholder, which then turns
// into the way back to the teachers view.
TEST_F(NavigationTest, OpeningATeacherShowsItsPeriodsWithTheTotals) {
    LoadMain();
    presenter.Initialise();
    OpenTeacher(0);
    const SelectorState& teachers = presenter.GetSelector(Selector::Teacher);
    EXPECT_EQ(teachers.entries[0], "Επιστροφή στην προβολή Εκπαιδευτικών...");
    EXPECT_EQ(teachers.selection, 1);
    EXPECT_EQ(presenter.GetSelector(Selector::Period).entries,
              (Entries{"Επιλογή περιόδου...", "2010", "2008", "Προσθήκη περιόδου..."}));
    EXPECT_EQ(presenter.GetSelector(Selector::Period).selection, 0);
    EXPECT_TRUE(presenter.GetSelector(Selector::Unit).entries.empty());
    EXPECT_EQ(presenter.Shown(), ListView::Periods);
    // Two schools in one year, married with two children: 2.08 + 4.00 + 12 extra.
    EXPECT_EQ(FormatViewAsText(presenter.List()),
              "Περίοδος\tΜόρια Υπηρεσίας\tΔυσμενείς συνθήκες\tΣύνολο Μορίων\n"
              "2010\t2.08\t4.00\t6.08\n"
              "2008\t0.00\t0.00\t0.00\n"
              "\t\t\t\n"
              "Sum\t2.08\t4.00\t6.08\n"
              "Extra\t\t\t12.00\n"
              "Sum\t\t\t18.08\n");
    EXPECT_EQ(view.reportButton, "Εκτύπωση αναφοράς για εκπαιδευτικό: " + kTeacher0);
    EXPECT_TRUE(user.log.empty());
    ExpectWindowMirrorsPresenter();
}

// OpenPeriod(0, 0) chooses teacher entry 1 and then period entry 1, each index shifted by one for
// the placeholder.
TEST_F(NavigationTest, OpeningAPeriodShowsItsUnits) {
    LoadMain();
    presenter.Initialise();
    OpenPeriod(0, 0);
    EXPECT_EQ(presenter.GetSelector(Selector::Period).entries[0],
              "Επιστροφή στην προβολή περιόδων...");
    EXPECT_EQ(presenter.GetSelector(Selector::Period).selection, 1);
    EXPECT_EQ(presenter.GetSelector(Selector::Teacher).selection, 1);
    EXPECT_EQ(presenter.GetSelector(Selector::Unit).entries,
              (Entries{"Επιλογή σχολείου...", kSchool0, kSchool1, "Προσθήκη σχολείου..."}));
    EXPECT_EQ(presenter.GetSelector(Selector::Unit).selection, 0);
    EXPECT_EQ(presenter.Shown(), ListView::Units);
    const auto& rows = presenter.List().rows;
    // Four rows: the two units, one row between them and the Sum row.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0],
              (Entries{"1", kSchool0, "ΟΡΓΑΝΙΚΗ", "10", "0", "3", "4", "1.25", "2.00", "3.25"}));
    // Columns 7 to 9 hold service points, hard conditions and total; the second unit's 0.83 plus
    // the first's 1.25 gives the 2.08 in the Sum row.
    EXPECT_EQ(rows[1][7], "0.83");
    EXPECT_EQ(rows[3], (Entries{"Sum", "", "", "", "", "", "", "2.08", "4.00", "6.08"}));
    EXPECT_TRUE(user.log.empty());
    ExpectWindowMirrorsPresenter();
}

// Entry 0 of a selector, once something below it is open, leads one level up and empties every
// selector beneath it.
TEST_F(NavigationTest, FirstEntriesLeadBackUpTheLevels) {
    LoadMain();
    presenter.Initialise();
    OpenPeriod(0, 0);
    Choose(Selector::Period, 0);
    EXPECT_EQ(presenter.Shown(), ListView::Periods);
    EXPECT_EQ(presenter.GetSelector(Selector::Period).entries[0], "Επιλογή περιόδου...");
    EXPECT_TRUE(presenter.GetSelector(Selector::Unit).entries.empty());

    Choose(Selector::Teacher, 0);
    EXPECT_EQ(presenter.Shown(), ListView::Teachers);
    EXPECT_EQ(presenter.GetSelector(Selector::Teacher).entries[0], "Επιλογή εκπαιδευτικού...");
    EXPECT_TRUE(presenter.GetSelector(Selector::Period).entries.empty());
    // Going back to the teachers runs the window initialisation again: menu, update
    // start counter and tool bar included.
    EXPECT_EQ(view.menus.size(), 2u);
    // One schedule run comes from Initialise and one from going back to the teachers view.
    EXPECT_EQ(user.updateSchedules, 2);
    EXPECT_EQ(view.toolBarBuilds, 2);
    // Back in the teachers view the report button prints for everyone, and says so.
    EXPECT_EQ(view.reportButton, "Εκτυπωση αναφορας για όλους τους χρήστες");
    ExpectWindowMirrorsPresenter();
}

TEST_F(NavigationTest, AnotherTeacherFromTheUnitsViewOpensItsPeriods) {
    LoadMain();
    presenter.Initialise();
    OpenPeriod(0, 0);
    // Teacher 1 has no periods, so opening it asks the no-periods question; without this scripted
    // No the fake user fails the test.
    user.yesNo = {false};
    OpenTeacher(1);
    EXPECT_EQ(presenter.Shown(), ListView::Periods);
    EXPECT_TRUE(presenter.GetSelector(Selector::Unit).entries.empty());
    EXPECT_EQ(presenter.GetSelector(Selector::Period).entries,
              (Entries{"Επιλογή περιόδου...", "Προσθήκη περιόδου..."}));
    EXPECT_EQ(view.reportButton, "Εκτύπωση αναφοράς για εκπαιδευτικό: " + kTeacher1);
}

// A selection of -1 stands for a selector with nothing chosen.
TEST_F(NavigationTest, NoSelectionChangesNothingButEmptiesTheLowerSelectors) {
    LoadMain();
    presenter.Initialise();
    OpenPeriod(0, 0);
    const int shows = view.listShows;
    Choose(Selector::Unit, -1);
    Choose(Selector::Period, -1);
    // No list is redrawn, yet the unit selector is emptied and the presenter still reports the
    // units view.
    EXPECT_EQ(view.listShows, shows);
    EXPECT_TRUE(presenter.GetSelector(Selector::Unit).entries.empty());
    EXPECT_EQ(presenter.Shown(), ListView::Units);
    EXPECT_TRUE(user.log.empty());
}

TEST_F(NavigationTest, ChoosingAUnitEditsItAndRefreshesTheUnits) {
    LoadMain();
    presenter.Initialise();
    OpenPeriod(0, 0);
    user.unitEdits = {ConfirmUnit("Νέο σχολείο", "12", "5", "1")};
    // Entry 2 is the second unit, child 1 of the period, because entry 0 is the placeholder.
    Choose(Selector::Unit, 2);
    ASSERT_EQ(user.editedUnits.size(), 1u);
    EXPECT_EQ(user.editedUnits[0], PeriodAt(0, 0)->Child(1));
    // After the edit the unit selector falls back to the placeholder.
    EXPECT_EQ(presenter.GetSelector(Selector::Unit).selection, 0);
    EXPECT_EQ(presenter.GetSelector(Selector::Unit).entries[2], "Νέο σχολείο");
    EXPECT_EQ(presenter.List().rows[1][7], "2.50");
    EXPECT_EQ(presenter.List().rows[3][7], "3.75"); // 6 + 12 months: 2.5 + 1.25
    ExpectWindowMirrorsPresenter();
}

// Entry 3 is the add entry here, placed after the placeholder and the two units.
TEST_F(NavigationTest, AddingAUnitAttachesItOnlyWhenTheEditorIsConfirmed) {
    LoadMain();
    presenter.Initialise();
    OpenPeriod(0, 0);
    XmlElement* period = PeriodAt(0, 0);
    // The editor gets a new element whose parent is the period but which the period does not yet
    // list, so cancelling leaves the period untouched.
    user.unitEdits = {[period](XmlElement* unit) {
        // The new unit knows its period but is not one of its units yet.
        EXPECT_EQ(unit->Parent(), period);
        EXPECT_EQ(period->IndexOfChild(unit), -1);
        EXPECT_EQ(unit->GetName(), "test");
        EXPECT_EQ(unit->AttributeCount(), 0u);
        return UnitEditResult::Cancelled;
    }};
    Choose(Selector::Unit, 3);
    EXPECT_EQ(period->ChildCount(), 2u);
    EXPECT_EQ(presenter.GetSelector(Selector::Unit).selection, 0);

    user.unitEdits = {ConfirmUnit("Τρίτο", "3", "5", "2")};
    Choose(Selector::Unit, 3);
    // A confirmed editor appends the unit as the period's last child.
    ASSERT_EQ(period->ChildCount(), 3u);
    EXPECT_EQ(ReadText(period->Child(2), "s"), "Τρίτο");
    // Five entries are the placeholder, three units and the add entry; five rows are three units,
    // the row between and Sum.
    EXPECT_EQ(presenter.GetSelector(Selector::Unit).entries.size(), 5u);
    EXPECT_EQ(presenter.List().rows.size(), 5u);
    ExpectWindowMirrorsPresenter();
}

// ---- The prompts of empty levels ----

TEST_F(NavigationTest, NoTeachersPromptAnsweredNoLeavesTheEmptyView) {
    // The root has no teachers, so Initialise asks at once; the answer No leaves only the
    // placeholder and add entries and an empty list.
    LoadEmpty();
    user.yesNo = {false};
    presenter.Initialise();
    EXPECT_EQ(user.log, (Entries{kNoTeachersPrompt}));
    EXPECT_EQ(presenter.GetSelector(Selector::Teacher).entries,
              (Entries{"Επιλογή εκπαιδευτικού...", "Προσθήκη εκπαιδευτικού..."}));
    EXPECT_TRUE(presenter.List().rows.empty());
}

TEST_F(NavigationTest, InitialisationCountsTheStartForTheUpdateCheck) {
    LoadMain();
    presenter.Initialise();
    EXPECT_EQ(user.updateSchedules, 1);
    // Initialise runs the start counter but does not itself call CheckForUpdates while the
    // schedule returns false.
    EXPECT_EQ(user.updateChecks, 0);
}

TEST_F(NavigationTest, ClosingForAnUpdateBuildsNoViewAndAsksNothing) {
    LoadEmpty();
    // RunUpdateSchedule then returns true, which the presenter treats as the program closing.
    user.scheduleCloses = true;
    presenter.Initialise();
    EXPECT_EQ(user.updateSchedules, 1);
    // The menu is built before the schedule runs, but nothing after it is: no list is shown and no
    // first teacher is offered, even for an empty document.
    EXPECT_EQ(view.menus.size(), 1u);
    EXPECT_EQ(presenter.Shown(), ListView::None);
    EXPECT_EQ(view.listShows, 0);
    EXPECT_TRUE(user.log.empty()); // no offer to add a first teacher
}

TEST_F(NavigationTest, NoTeachersPromptAddsATeacherAndShowsOneView) {
    LoadEmpty();
    // Yes to the prompt, then the name for the input box; after the add, the question is not asked
    // again.
    user.yesNo = {true};
    user.texts = {std::string("Αλεξίου Άννα")};
    presenter.Initialise();
    EXPECT_EQ(user.log, (Entries{kNoTeachersPrompt, kAskTeacherName}));
    EXPECT_EQ(NamesOf(Root()), (Entries{"Αλεξίου Άννα"}));
    EXPECT_EQ(presenter.Shown(), ListView::Teachers);
    EXPECT_EQ(presenter.GetSelector(Selector::Teacher).entries,
              (Entries{"Επιλογή εκπαιδευτικού...", "Αλεξίου Άννα", "Προσθήκη εκπαιδευτικού..."}));
    EXPECT_EQ(presenter.GetSelector(Selector::Teacher).selection, 0);
    EXPECT_EQ(view.menus.back(), (Entries{"Αλεξίου Άννα"}));
    // The window received the teachers view containing the new teacher, and the log holds no
    // second prompt.
    EXPECT_EQ(FormatViewAsText(view.list), "Εκπαιδευτικοί\nΑλεξίου Άννα\n");
    ExpectWindowMirrorsPresenter();
}

TEST_F(NavigationTest, NoTeachersPromptComesBackAfterACancelledAdd) {
    LoadEmpty();
    // Yes, then a cancelled name (nullopt), then No: the prompt returns while the document still
    // has no teachers.
    user.yesNo = {true, false};
    user.texts = {std::nullopt};
    presenter.Initialise();
    EXPECT_EQ(user.log, (Entries{kNoTeachersPrompt, kAskTeacherName, kNoTeachersPrompt}));
    EXPECT_EQ(Root()->ChildCount(), 0u);
    ExpectWindowMirrorsPresenter();
}

// Initialise needs no scripted answer because teachers exist; the queues are filled only before
// the teacher without periods is opened.
TEST_F(NavigationTest, NoPeriodsPromptAddsAPeriodAndShowsOneView) {
    LoadMain();
    presenter.Initialise();
    user.yesNo = {true};
    user.texts = {std::string("2011")};
    OpenTeacher(1);
    EXPECT_EQ(user.log, (Entries{kNoPeriodsPrompt, kAskPeriodName}));
    EXPECT_EQ(NamesOf(TeacherAt(1)), (Entries{"2011"}));
    EXPECT_EQ(presenter.Shown(), ListView::Periods);
    EXPECT_EQ(presenter.GetSelector(Selector::Period).entries,
              (Entries{"Επιλογή περιόδου...", "2011", "Προσθήκη περιόδου..."}));
    EXPECT_EQ(presenter.GetSelector(Selector::Period).selection, 0);
    // Teacher 1 is entry 2 of the teacher selector.
    EXPECT_EQ(presenter.GetSelector(Selector::Teacher).selection, 2);
    // Exactly the periods view of the new period: one row and the four below it.
    EXPECT_EQ(FormatViewAsText(presenter.List()),
              FormatViewAsText(BuildPeriodsView(*state.document, 1)));
    // Five rows: the new period, the row below it, Sum, Extra and the final Sum.
    EXPECT_EQ(presenter.List().rows.size(), 5u);
    ExpectWindowMirrorsPresenter();
}

TEST_F(NavigationTest, NoPeriodsPromptAnsweredNoLeavesTheEmptyPeriodsView) {
    LoadMain();
    presenter.Initialise();
    user.yesNo = {false};
    OpenTeacher(1);
    EXPECT_EQ(user.log, (Entries{kNoPeriodsPrompt}));
    EXPECT_EQ(presenter.Shown(), ListView::Periods);
    // Even with no periods, the row below the periods, both Sum rows and Extra are shown, all at
    // 0.00.
    EXPECT_EQ(FormatViewAsText(presenter.List()),
              "Περίοδος\tΜόρια Υπηρεσίας\tΔυσμενείς συνθήκες\tΣύνολο Μορίων\n"
              "\t\t\t\n"
              "Sum\t0.00\t0.00\t0.00\n"
              "Extra\t\t\t0.00\n"
              "Sum\t\t\t0.00\n");
}

TEST_F(NavigationTest, NoUnitsPromptAddsAUnitAndShowsOneView) {
    LoadMain();
    presenter.Initialise();
    OpenTeacher(0);
    user.yesNo = {true};
    user.unitEdits = {ConfirmUnit("Μουσικό Σχολείο", "7", "5", "2")};
    // Period entry 2 is 2008, the period with index 1, which has no units; "unit" in the log is
    // the editor opened by the Yes.
    Choose(Selector::Period, 2);
    EXPECT_EQ(user.log, (Entries{kNoUnitsPrompt, "unit"}));
    ASSERT_EQ(PeriodAt(0, 1)->ChildCount(), 1u);
    EXPECT_EQ(presenter.Shown(), ListView::Units);
    EXPECT_EQ(presenter.GetSelector(Selector::Unit).entries,
              (Entries{"Επιλογή σχολείου...", "Μουσικό Σχολείο", "Προσθήκη σχολείου..."}));
    EXPECT_EQ(presenter.GetSelector(Selector::Period).selection, 2);
    EXPECT_EQ(FormatViewAsText(presenter.List()),
              FormatViewAsText(BuildUnitsView(*state.document, 0, 1)));
    // Three rows: the new unit, the row below it and Sum.
    EXPECT_EQ(presenter.List().rows.size(), 3u);
    ExpectWindowMirrorsPresenter();
}

TEST_F(NavigationTest, NoUnitsPromptComesBackAfterACancelledEditor) {
    LoadMain();
    presenter.Initialise();
    OpenTeacher(0);
    user.yesNo = {true, false};
    user.unitEdits = {CancelUnit()};
    Choose(Selector::Period, 2);
    // A cancelled editor brings the prompt back; the second answer, No, ends it with the period
    // still empty.
    EXPECT_EQ(user.log, (Entries{kNoUnitsPrompt, "unit", kNoUnitsPrompt}));
    EXPECT_EQ(PeriodAt(0, 1)->ChildCount(), 0u);
    // The units view stays shown even though the period has no units.
    EXPECT_EQ(presenter.Shown(), ListView::Units);
    ExpectWindowMirrorsPresenter();
}

// ---- Double click ----

TEST_F(NavigationTest, DoubleClickOnATeacherOpensIt) {
    LoadMain();
    presenter.Initialise();
    user.yesNo = {false};
    // List rows carry no placeholder, so row 1 is teacher index 1 and maps to selector entry 2;
    // the No answers that teacher's no-periods prompt.
    DoubleClick(1);
    EXPECT_EQ(presenter.GetSelector(Selector::Teacher).selection, 2);
    EXPECT_EQ(presenter.Shown(), ListView::Periods);
    EXPECT_EQ(view.reportButton, "Εκτύπωση αναφοράς για εκπαιδευτικό: " + kTeacher1);
}

TEST_F(NavigationTest, DoubleClickWithoutASelectedRowDoesNothing) {
    LoadMain();
    presenter.Initialise();
    const int shows = view.listShows;
    // Row -1 stands for no row selected in the list.
    DoubleClick(-1);
    EXPECT_EQ(view.listShows, shows);
    EXPECT_EQ(presenter.Shown(), ListView::Teachers);
}

TEST_F(NavigationTest, DoubleClickOnAPeriodOpensIt) {
    LoadMain();
    presenter.Initialise();
    OpenTeacher(0);
    // Row 0 is the first period, 2010, which has units and therefore raises no prompt.
    DoubleClick(0);
    EXPECT_EQ(presenter.Shown(), ListView::Units);
    EXPECT_EQ(presenter.GetSelector(Selector::Period).selection, 1);
}

TEST_F(NavigationTest, DoubleClickOnTheEmptyRowBelowThePeriodsAddsAPeriod) {
    LoadMain();
    presenter.Initialise();
    OpenTeacher(0);
    user.texts = {std::string("2012")};
    // With two periods, row 2 is the row right below them; double-clicking it asks for a name and
    // appends the period last.
    DoubleClick(2);
    EXPECT_EQ(user.log, (Entries{kAskPeriodName}));
    EXPECT_EQ(NamesOf(TeacherAt(0)), (Entries{"2010", "2008", "2012"}));
    EXPECT_EQ(presenter.Shown(), ListView::Periods);
    ExpectWindowMirrorsPresenter();
}

TEST_F(NavigationTest, DoubleClickOnTheSumRowsLeavesThePeriodSelectorWithoutSelection) {
    // Rows 3, 4 and 5 are Sum, Extra and the final Sum; each pass reloads the document and
    // initialises again, so no earlier pass affects the next.
    for (int row : {3, 4, 5}) {
        SCOPED_TRACE(row);
        LoadMain();
        presenter.Initialise();
        OpenTeacher(0);
        const std::string before = Document();
        const int shows = view.listShows;
        DoubleClick(row);
        // Both the presenter and the window drop the period selection, without redrawing the list
        // or changing the document.
        EXPECT_EQ(presenter.GetSelector(Selector::Period).selection, -1);
        EXPECT_EQ(view.Of(Selector::Period).selection, -1);
        EXPECT_EQ(view.listShows, shows);
        EXPECT_EQ(presenter.Shown(), ListView::Periods);
        EXPECT_EQ(Document(), before);
        EXPECT_TRUE(user.log.empty());
    }
}

TEST_F(NavigationTest, DoubleClickOnAUnitEditsIt) {
    LoadMain();
    presenter.Initialise();
    OpenPeriod(0, 0);
    user.unitEdits = {ConfirmUnit("Άλλο", "10", "3", "4")};
    // In the units view, list row 1 is unit index 1 directly, while the selector needs entry 2 for
    // the same unit.
    DoubleClick(1);
    ASSERT_EQ(user.editedUnits.size(), 1u);
    EXPECT_EQ(user.editedUnits[0], PeriodAt(0, 0)->Child(1));
    EXPECT_EQ(presenter.GetSelector(Selector::Unit).entries[2], "Άλλο");
    EXPECT_EQ(presenter.GetSelector(Selector::Unit).selection, 0);
    EXPECT_EQ(presenter.Shown(), ListView::Units);
}

TEST_F(NavigationTest, DoubleClickOnTheRowsBelowTheUnitsDoesNothing) {
    LoadMain();
    presenter.Initialise();
    OpenPeriod(0, 0);
    const std::string before = Document();
    // Row 2 lies between the units and Sum, and row 3 is Sum; neither opens the editor or leaves
    // the opened period.
    for (int row : {2, 3}) {
        DoubleClick(row);
        EXPECT_TRUE(user.log.empty());
        EXPECT_EQ(presenter.Shown(), ListView::Units);
        EXPECT_EQ(presenter.GetSelector(Selector::Period).selection, 1);
    }
    EXPECT_EQ(Document(), before);
}

} // namespace
} // namespace tesvo
