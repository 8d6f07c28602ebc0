// Every command of the main window, driven through the presenter with scripted answers.
#include "app/MainIds.h"
#include "MainPresenterFakes.h"
#include "app/DataFile.h"
#include "app/WebAddresses.h"
#include "base/Files.h"
#include "base/Version.h"

namespace tesvo {
namespace {

using test::ConfirmUnit;
using Entries = std::vector<std::string>;

// The two-line notice for a missing teacher; some commands give only its first line,
// kNoTeacherShort.
const std::string kNoTeacher =
    "Δεν έχετε επιλέξει εκπαιδευτικό!\r\nΕπιλέξτε ή δημιουργήστε νέο εκπαιδευτικό!";
const std::string kNoTeacherShort = "Δεν έχετε επιλέξει εκπαιδευτικό!";
const std::string kNoPeriod = "Δεν έχετε επιλέξει περίοδο!";
const std::string kNoUnit = "Δεν έχετε επιλέξει σχολείο!";

// Fixture for driving commands. LoadMain and then presenter.Initialise must come before
// OpenTeacher or OpenPeriod, and every helper below keeps that order.
class CommandsTest : public test::MainPresenterTest {
protected:
    // Teacher 0 open, in the periods view.
    void StartInPeriodsView() {
        LoadMain();
        presenter.Initialise();
        OpenTeacher(0);
    }
    // Period 2010 of teacher 0 open, in the units view.
    void StartInUnitsView() {
        LoadMain();
        presenter.Initialise();
        OpenPeriod(0, 0);
    }
    // RunCommand returns whether the id is a main-window command. Each test here expects the id to
    // be handled, and prints it on failure.
    void Run(int id) { EXPECT_TRUE(presenter.RunCommand(id)) << id; }
    // Puts an element built from a bare start tag on the clipboard under the given kind, so paste
    // commands can be driven without a copy first.
    void PutOnClipboard(ElementClipboard::Kind kind, const std::string& startTag) {
        state.clipboard.kind = kind;
        state.clipboard.element = std::make_unique<XmlElement>(nullptr, startTag);
    }
};

// ---- Missing selections ----

struct MissingSelection {
    const char* where; // "teachers", "periods" or "units"
    int command;
    // The exact notice the user must get, compared against the whole user log.
    std::string message;
};

class MissingSelectionTest : public CommandsTest,
                             public ::testing::WithParamInterface<MissingSelection> {};

// For each case, the missing selection must give exactly one notice, leave the document text
// unchanged and not redraw the list, since listShows stays the same.
TEST_P(MissingSelectionTest, TellsTheUserAndChangesNothing) {
    const MissingSelection& c = GetParam();
    const std::string where = c.where;
    // "teachers" has no teacher open, "periods" has teacher 0 open with no period chosen, and the
    // units case has period 2010 open.
    if (where == "teachers") {
        LoadMain();
        presenter.Initialise();
    } else if (where == "periods") {
        StartInPeriodsView();
    } else {
        StartInUnitsView();
    }
    // Pastes need the right kind on the clipboard to get as far as the selection.
    if (c.command == CMD_PASTE_PERIOD)
        PutOnClipboard(ElementClipboard::Period, "<y n=\"1999\" />");
    if (c.command == CMD_PASTE_UNIT)
        PutOnClipboard(ElementClipboard::Unit, "<test s=\"X\" />");
    // The snapshot is taken after the clipboard is set up, so only the command itself is checked.
    const std::string before = Document();
    const int shows = view.listShows;
    Run(c.command);
    EXPECT_EQ(user.log, (Entries{"notify:" + c.message}));
    EXPECT_EQ(Document(), before);
    EXPECT_EQ(view.listShows, shows);
}

// The delete commands carry notices of their own. Sorting and renaming periods use the one-line
// teacher notice rather than the two-line one. Commands that the open teacher or period already
// satisfies are not listed at that level.
INSTANTIATE_TEST_SUITE_P(
    EveryCommand, MissingSelectionTest,
    ::testing::Values(
        MissingSelection{"teachers", CMD_DELETE_TEACHER,
                         "Δεν έχετε επιλέξει εκπαιδευτικό για διαγραφή!"},
        MissingSelection{"teachers", CMD_EXTRA_POINTS, kNoTeacher},
        MissingSelection{"teachers", CMD_STATISTICS, kNoTeacher},
        MissingSelection{"teachers", CMD_COPY_TEACHER, kNoTeacher},
        MissingSelection{"teachers", CMD_CUT_TEACHER, kNoTeacher},
        MissingSelection{"teachers", CMD_ADD_PERIOD, kNoTeacher},
        MissingSelection{"teachers", CMD_DELETE_PERIOD,
                         "Δεν έχετε επιλέξει εκπαιδευτικό για διαγραφή περιόδου!"},
        MissingSelection{"teachers", CMD_SORT_PERIODS, kNoTeacherShort},
        MissingSelection{"teachers", CMD_RENAME_PERIOD, kNoTeacherShort},
        MissingSelection{"teachers", CMD_COPY_PERIOD, kNoTeacher},
        MissingSelection{"teachers", CMD_CUT_PERIOD, kNoTeacher},
        MissingSelection{"teachers", CMD_PASTE_PERIOD, kNoTeacher},
        MissingSelection{"teachers", CMD_ADD_UNIT,
                         "Δεν έχετε επιλέξει περίοδο!\r\nΕπιλέξτε ή δημιουργήστε νέα σχολική "
                         "περίοδο!"},
        MissingSelection{"teachers", CMD_DELETE_UNIT,
                         "Δεν έχετε επιλέξει εκπαιδευτικό για διαγραφή μονάδας!"},
        MissingSelection{"teachers", CMD_COPY_UNIT, kNoTeacher},
        MissingSelection{"teachers", CMD_CUT_UNIT, kNoTeacher},
        MissingSelection{"teachers", CMD_PASTE_UNIT, kNoTeacher},
        MissingSelection{"periods", CMD_DELETE_PERIOD, "Δεν έχετε επιλέξει περίοδο για διαγραφή!"},
        MissingSelection{"periods", CMD_RENAME_PERIOD, kNoPeriod},
        MissingSelection{"periods", CMD_COPY_PERIOD, kNoPeriod},
        MissingSelection{"periods", CMD_CUT_PERIOD, kNoPeriod},
        MissingSelection{"periods", CMD_ADD_UNIT,
                         "Δεν έχετε επιλέξει περίοδο!\r\nΕπιλέξτε ή δημιουργήστε νέα σχολική "
                         "περίοδο!"},
        MissingSelection{"periods", CMD_DELETE_UNIT,
                         "Δεν έχετε επιλέξει περίοδο για διαγραφή μονάδας!"},
        MissingSelection{"periods", CMD_COPY_UNIT, kNoPeriod},
        MissingSelection{"periods", CMD_CUT_UNIT, kNoPeriod},
        MissingSelection{"periods", CMD_PASTE_UNIT, kNoPeriod},
        MissingSelection{"units", CMD_DELETE_UNIT, "Δεν έχετε επιλέξει σχολείο για διαγραφή!"},
        MissingSelection{"units", CMD_COPY_UNIT, kNoUnit},
        MissingSelection{"units", CMD_CUT_UNIT, kNoUnit}));

// In the units view, row 3 lies below the units as the sum row. Copying it is refused with the
// no-school notice, and the clipboard stays empty.
TEST_F(CommandsTest, CopyingTheSumRowOfTheUnitsIsNoUnit) {
    StartInUnitsView();
    view.selectedRow = 3;
    Run(CMD_COPY_UNIT);
    EXPECT_EQ(user.log, (Entries{"notify:" + kNoUnit}));
    EXPECT_EQ(state.clipboard.kind, ElementClipboard::Empty);
}

// ---- Teachers ----

TEST_F(CommandsTest, AddTeacherAppendsItAndRebuildsTheMenu) {
    StartInPeriodsView();
    user.texts = {std::string("Νέα Καθηγήτρια")};
    Run(CMD_ADD_TEACHER);
    // The prompt is logged as title|prompt, and the text box starts empty.
    EXPECT_EQ(user.log, (Entries{"text:Νέος Εκπαιδευτικός|Δώστε όνομα νέου Εκπαιδευτικού:"}));
    EXPECT_EQ(user.textInitials, (Entries{""}));
    EXPECT_EQ(NamesOf(Root()), (Entries{"Παπαδοπούλου Μαρία", "Γεωργίου Νίκος", "Νέα Καθηγήτρια"}));
    // A new teacher is a u element that carries only its n attribute.
    EXPECT_EQ(TeacherAt(2)->GetName(), "u");
    EXPECT_EQ(TeacherAt(2)->AttributeCount(), 1u);
    EXPECT_EQ(presenter.Shown(), ListView::Teachers);
    EXPECT_EQ(view.menus.back(),
              (Entries{"Παπαδοπούλου Μαρία", "Γεωργίου Νίκος", "Νέα Καθηγήτρια"}));
    // The selector lists two entries around the three names, as the period selector does, which
    // makes 5.
    EXPECT_EQ(presenter.GetSelector(Selector::Teacher).entries.size(), 5u);
    ExpectWindowMirrorsPresenter();
}

TEST_F(CommandsTest, AddTeacherCancelledGoesBackToTheTeachers) {
    StartInPeriodsView();
    const std::string before = Document();
    // A cancelled text prompt is scripted as nullopt.
    user.texts = {std::nullopt};
    Run(CMD_ADD_TEACHER);
    EXPECT_EQ(Document(), before);
    EXPECT_EQ(presenter.Shown(), ListView::Teachers);
    // Even when cancelled, the command switches to the teachers list, with the selector back on
    // its first entry.
    EXPECT_EQ(presenter.GetSelector(Selector::Teacher).selection, 0);
}

TEST_F(CommandsTest, AnEmptyTeacherNameIsAccepted) {
    LoadMain();
    presenter.Initialise();
    // An empty string is a confirmed empty name, unlike nullopt, which cancels.
    user.texts = {std::string()};
    Run(CMD_ADD_TEACHER);
    ASSERT_EQ(Root()->ChildCount(), 3u);
    EXPECT_EQ(ReadText(TeacherAt(2), "n"), "");
    EXPECT_EQ(presenter.GetSelector(Selector::Teacher).entries[3], "");
    // The new teacher's row in the list has a single empty cell.
    EXPECT_EQ(presenter.List().rows.back(), (Entries{""}));
}

// Whatever is typed is what the document holds, in memory and after a save and load.
TEST_F(CommandsTest, TypedNamesRoundTripExactly) {
    const std::string longName(300, 'x');
    // The names mix quotes, markup and text that already looks like entity references. Writing and
    // reading them back must neither escape them twice nor unescape them.
    const Entries names = {"a\"b",      "<x>&y",    "&#65;",    "&amp;",  "'",      "/>",
                           "n=\"x\" z", " spaced ", "Α & Ω <>", longName, "&#x41;", "&lt;"};
    LoadEmpty();
    // Initialise on an empty document asks a yes/no question. The answer here is no, so nothing is
    // added before the loop.
    user.yesNo = {false};
    presenter.Initialise();
    for (const std::string& name : names) {
        user.texts = {name};
        Run(CMD_ADD_TEACHER);
    }
    EXPECT_EQ(NamesOf(Root()), names);
    // Parsing the document text anew checks the names through a save and load without touching a
    // file.
    XmlDocument reloaded(Document(), XmlDocument::FromText);
    ASSERT_NE(reloaded.GetRoot(), nullptr);
    EXPECT_EQ(NamesOf(reloaded.GetRoot()), names);
    const Entries& entries = presenter.GetSelector(Selector::Teacher).entries;
    // The first and last selector entries are not teachers, so they are left out of the
    // comparison.
    EXPECT_EQ(Entries(entries.begin() + 1, entries.end() - 1), names);

    // Period names too, when added and when renamed.
    user.yesNo = {false, false};
    OpenTeacher(0);
    user.texts = {std::string("2005 \"<&#65;>\"")};
    Run(CMD_ADD_PERIOD);
    ASSERT_EQ(NamesOf(TeacherAt(0)), (Entries{"2005 \"<&#65;>\""}));
    // Entry 0 of the period selector is its prompt, so entry 1 is the first period.
    Choose(Selector::Period, 1);
    user.texts = {std::string("2006 & 'x' &lt;")};
    Run(CMD_RENAME_PERIOD);
    EXPECT_EQ(NamesOf(TeacherAt(0)), (Entries{"2006 & 'x' &lt;"}));
    XmlDocument again(Document(), XmlDocument::FromText);
    EXPECT_EQ(NamesOf(ChildAt(again.GetRoot(), 0)), (Entries{"2006 & 'x' &lt;"}));
}

TEST_F(CommandsTest, DeleteTeacherAsksFirst) {
    StartInPeriodsView();
    const std::string before = Document();
    // Declining the confirmation leaves both the document and the periods view as they were.
    user.confirms = {false};
    Run(CMD_DELETE_TEACHER);
    EXPECT_EQ(user.log, (Entries{"confirm:ΠΡΟΣΟΧΗ! Όλα τα στοιχεία για τον εκπαιδευτικό θα "
                                 "διαγραφούν οριστικά!\r\nΔιαγραφή εκπαιδευτικού?"}));
    EXPECT_EQ(Document(), before);
    EXPECT_EQ(presenter.Shown(), ListView::Periods);

    // Confirming deletes the open teacher 0 and returns to the teachers list with the menu
    // rebuilt.
    user.confirms = {true};
    Run(CMD_DELETE_TEACHER);
    EXPECT_EQ(NamesOf(Root()), (Entries{"Γεωργίου Νίκος"}));
    EXPECT_EQ(presenter.Shown(), ListView::Teachers);
    EXPECT_EQ(view.menus.back(), (Entries{"Γεωργίου Νίκος"}));
    ExpectWindowMirrorsPresenter();
}

TEST_F(CommandsTest, ExtraPointsOpenForTheSelectedTeacherAndTheTotalsFollow) {
    StartInPeriodsView();
    // The extra-points dialog is faked by a callback that writes the kids attribute of the teacher
    // index it is given.
    user.onExtraPoints = [this](size_t teacher) {
        WriteText(TeacherAt(teacher), "kids", "3"); // 4 + 3 × 4
    };
    Run(CMD_EXTRA_POINTS);
    EXPECT_EQ(user.log, (Entries{"extra:0"}));
    // Row 4 ends with 16.00, the 4 + 3 × 4 above. Row 5's 22.08 is 6.08, the total shown for
    // period 2010, plus those 16.00. Neither row needs the teacher reopened.
    EXPECT_EQ(presenter.List().rows[4].back(), "16.00");
    EXPECT_EQ(presenter.List().rows[5].back(), "22.08");
    // The period selector stays on its prompt after the dialog.
    EXPECT_EQ(presenter.GetSelector(Selector::Period).selection, 0);
    ExpectWindowMirrorsPresenter();
}

// ---- Periods ----

struct PeriodName {
    std::string typed;
    // Whether add and rename must take the typed text as the period's name.
    bool accepted;
};

class PeriodNameTest : public CommandsTest, public ::testing::WithParamInterface<PeriodName> {};

// An accepted name is appended after the two periods 2010 and 2008. A refused one adds nothing and
// gives no message beyond the prompt itself.
TEST_P(PeriodNameTest, AddNeedsALeadingNumberOtherThanZero) {
    StartInPeriodsView();
    user.texts = {GetParam().typed};
    Run(CMD_ADD_PERIOD);
    EXPECT_EQ(user.log, (Entries{"text:Νέα περίοδος|Δώστε νέο έτος (π.χ. 2005):"}));
    const Entries expected =
        GetParam().accepted ? Entries{"2010", "2008", GetParam().typed} : Entries{"2010", "2008"};
    EXPECT_EQ(NamesOf(TeacherAt(0)), expected);
    EXPECT_EQ(presenter.Shown(), ListView::Periods);
    EXPECT_EQ(presenter.GetSelector(Selector::Period).selection, 0);
    // The selector has two entries more than there are periods: the prompt and the add entry.
    EXPECT_EQ(presenter.GetSelector(Selector::Period).entries.size(), expected.size() + 2);
    ExpectWindowMirrorsPresenter();
}

TEST_P(PeriodNameTest, RenameNeedsALeadingNumberOtherThanZero) {
    StartInPeriodsView();
    user.yesNo = {false};
    // The no answers the question that choosing period 2008 may ask. The log is then cleared, so
    // only the rename prompt is checked.
    Choose(Selector::Period, 2);
    user.log.clear();
    user.texts = {GetParam().typed};
    Run(CMD_RENAME_PERIOD);
    EXPECT_EQ(user.log, (Entries{"text:Νέα περίοδος|Δώστε νέο όνομα:"}));
    // The rename prompt starts from the period's current name.
    EXPECT_EQ(user.textInitials, (Entries{"2008"}));
    EXPECT_EQ(ReadText(PeriodAt(0, 1), "n"), GetParam().accepted ? GetParam().typed : "2008");
    EXPECT_EQ(presenter.Shown(), ListView::Periods);
    EXPECT_EQ(presenter.GetSelector(Selector::Period).entries[2], ReadText(PeriodAt(0, 1), "n"));
}

// Accepted texts start with a nonzero number, even after spaces or a minus sign. Refused are
// letters, zero, a range led by zeros and empty text.
INSTANTIATE_TEST_SUITE_P(Names, PeriodNameTest,
                         ::testing::Values(PeriodName{"2005", true}, PeriodName{"2005-06", true},
                                           PeriodName{"  2011", true}, PeriodName{"-3", true},
                                           PeriodName{"abc", false}, PeriodName{"0", false},
                                           PeriodName{"00-01", false}, PeriodName{"", false}));

// Cancelling both prompts leaves the document text exactly as it was.
TEST_F(CommandsTest, AddAndRenamePeriodCancelledChangeNothing) {
    StartInPeriodsView();
    const std::string before = Document();
    user.texts = {std::nullopt};
    Run(CMD_ADD_PERIOD);
    Choose(Selector::Period, 1);
    user.texts = {std::nullopt};
    Run(CMD_RENAME_PERIOD);
    EXPECT_EQ(Document(), before);
    EXPECT_EQ(presenter.Shown(), ListView::Periods);
}

TEST_F(CommandsTest, RenamingAPeriodWithoutANameStartsFromEmptyText) {
    // The period y has no n attribute, so the rename prompt starts empty, and renaming gives it
    // exactly one attribute, n.
    LoadText("<?xml version=\"1.0\" ?>\n<root><u n=\"T\"><y /></u></root>");
    presenter.Initialise();
    user.yesNo = {false};
    OpenPeriod(0, 0);
    user.texts = {std::string("2001")};
    Run(CMD_RENAME_PERIOD);
    EXPECT_EQ(user.textInitials, (Entries{""}));
    EXPECT_EQ(ReadText(PeriodAt(0, 0), "n"), "2001");
    EXPECT_EQ(PeriodAt(0, 0)->AttributeCount(), 1u);
}

// Periods are sorted by their year: 2005-06 comes before 2008, and "x" ends up first. Sorting asks
// the user nothing.
TEST_F(CommandsTest, SortPutsThePeriodsInOrderOfTheirYear) {
    LoadText("<?xml version=\"1.0\" ?>\n<root><u n=\"T\">"
             "<y n=\"2010\" /><y n=\"2005-06\" /><y n=\"2008\" /><y n=\"x\" /></u></root>");
    presenter.Initialise();
    OpenTeacher(0);
    Run(CMD_SORT_PERIODS);
    EXPECT_EQ(NamesOf(TeacherAt(0)), (Entries{"x", "2005-06", "2008", "2010"}));
    EXPECT_EQ(
        presenter.GetSelector(Selector::Period).entries,
        (Entries{"Επιλογή περιόδου...", "x", "2005-06", "2008", "2010", "Προσθήκη περιόδου..."}));
    // The periods list follows the new order, with 2005-06 in row 1.
    EXPECT_EQ(presenter.List().rows[1][0], "2005-06");
    EXPECT_TRUE(user.log.empty());
}

// Unnamed periods are neither lost nor named by the sort: all five remain and three carry a name.
TEST_F(CommandsTest, SortSurvivesPeriodsWithoutAName) {
    LoadText("<?xml version=\"1.0\" ?>\n<root><u n=\"T\">"
             "<y n=\"2010\" /><y /><y n=\"2005\" /><y /><y n=\"2008\" /></u></root>");
    presenter.Initialise();
    OpenTeacher(0);
    Run(CMD_SORT_PERIODS);
    Entries named;
    for (const std::string& name : NamesOf(TeacherAt(0)))
        if (!name.empty())
            named.push_back(name);
    EXPECT_EQ(TeacherAt(0)->ChildCount(), 5u);
    EXPECT_EQ(named.size(), 3u);
}

// The first run is declined in the units view. After period 0 of teacher 0 is reopened, the
// confirmed delete leaves only 2008 and drops to the periods list.
TEST_F(CommandsTest, DeletePeriodAsksFirst) {
    StartInUnitsView();
    const std::string before = Document();
    user.confirms = {false};
    Run(CMD_DELETE_PERIOD);
    EXPECT_EQ(user.log, (Entries{"confirm:ΠΡΟΣΟΧΗ! Όλα τα στοιχεία για την περίοδο θα "
                                 "διαγραφούν οριστικά!\r\nΔιαγραφή περιόδου?"}));
    EXPECT_EQ(Document(), before);

    OpenPeriod(0, 0);
    user.confirms = {true};
    Run(CMD_DELETE_PERIOD);
    EXPECT_EQ(NamesOf(TeacherAt(0)), (Entries{"2008"}));
    EXPECT_EQ(presenter.Shown(), ListView::Periods);
    EXPECT_EQ(presenter.GetSelector(Selector::Period).entries,
              (Entries{"Επιλογή περιόδου...", "2008", "Προσθήκη περιόδου..."}));
    ExpectWindowMirrorsPresenter();
}

// ---- Units ----

TEST_F(CommandsTest, AddUnitRunsTheEditorOnANewUnit) {
    StartInUnitsView();
    // ConfirmUnit scripts the unit editor to confirm. The first value becomes the new unit's s
    // name, appended after the two existing schools.
    user.unitEdits = {ConfirmUnit("Νέο", "2", "5", "1")};
    Run(CMD_ADD_UNIT);
    EXPECT_EQ(user.log, (Entries{"unit"}));
    EXPECT_EQ(NamesOf(PeriodAt(0, 0), "s"),
              (Entries{"ΑΙΤΩΛΟΑΚΑΡΝΑΝΙΑ - Α - ΑΙΤΩΛΙΚΟ ", "2ο Γυμνάσιο Αγρινίου", "Νέο"}));
    EXPECT_EQ(presenter.Shown(), ListView::Units);
    // The unit selector stays on its first entry.
    EXPECT_EQ(presenter.GetSelector(Selector::Unit).selection, 0);
    ExpectWindowMirrorsPresenter();
}

TEST_F(CommandsTest, DeleteUnitRemovesTheSelectedRow) {
    StartInUnitsView();
    // Row 0 is the first unit. Declining first must leave the document unchanged.
    view.selectedRow = 0;
    user.confirms = {false};
    const std::string before = Document();
    Run(CMD_DELETE_UNIT);
    EXPECT_EQ(user.log, (Entries{"confirm:ΠΡΟΣΟΧΗ! Τα στοιχεία αυτής της μονάδας θα "
                                 "διαγραφούν οριστικά!\r\nΔιαγραφή μονάδας?"}));
    EXPECT_EQ(Document(), before);

    user.confirms = {true};
    Run(CMD_DELETE_UNIT);
    EXPECT_EQ(NamesOf(PeriodAt(0, 0), "s"), (Entries{"2ο Γυμνάσιο Αγρινίου"}));
    EXPECT_EQ(presenter.Shown(), ListView::Units);
    // With one unit left the list has three rows, one fewer than the four it has with two units.
    EXPECT_EQ(presenter.List().rows.size(), 3u);
    ExpectWindowMirrorsPresenter();
}

// Rows 2 and 3 lie below the two units, so even confirmed deletes there remove nothing.
TEST_F(CommandsTest, DeleteUnitOnTheRowsBelowTheUnitsRemovesNothing) {
    StartInUnitsView();
    const std::string before = Document();
    for (int row : {2, 3}) {
        view.selectedRow = row;
        user.confirms = {true};
        Run(CMD_DELETE_UNIT);
    }
    EXPECT_EQ(Document(), before);
}

// ---- Clipboard ----

TEST_F(CommandsTest, CopiedTeacherCanBePastedAfterItWasDeleted) {
    // The clipboard keeps its own element, so deleting the teacher does not empty it. The paste
    // appends the whole teacher, periods and units included, as the last child of the root.
    StartInPeriodsView();
    Run(CMD_COPY_TEACHER);
    EXPECT_EQ(user.log, (Entries{"balloon:Ο εκπαιδευτικός αντεγράφη!"}));
    EXPECT_EQ(state.clipboard.kind, ElementClipboard::Teacher);
    EXPECT_EQ(presenter.Shown(), ListView::Periods); // a copy changes no view

    user.confirms = {true};
    Run(CMD_DELETE_TEACHER);
    Run(CMD_PASTE_TEACHER);
    EXPECT_EQ(NamesOf(Root()), (Entries{"Γεωργίου Νίκος", "Παπαδοπούλου Μαρία"}));
    EXPECT_EQ(NamesOf(TeacherAt(1)), (Entries{"2010", "2008"}));
    EXPECT_EQ(PeriodAt(1, 0)->ChildCount(), 2u);
    EXPECT_EQ(TeacherAt(1)->Parent(), Root());
    EXPECT_EQ(presenter.Shown(), ListView::Teachers);
    EXPECT_EQ(view.menus.back(), (Entries{"Γεωργίου Νίκος", "Παπαδοπούλου Μαρία"}));
    EXPECT_TRUE(state.document->Verify());
}

// Cutting removes period 2010 at once and keeps it on the clipboard, so each paste inserts a fresh
// copy. Two pastes give two distinct 2010 elements with the same two units.
TEST_F(CommandsTest, CutPeriodMovesItAndPastesAsOftenAsWanted) {
    StartInUnitsView();
    Run(CMD_CUT_PERIOD);
    EXPECT_EQ(user.log, (Entries{"balloon:H περίοδος αντεγράφη!"}));
    EXPECT_EQ(NamesOf(TeacherAt(0)), (Entries{"2008"}));
    EXPECT_EQ(presenter.Shown(), ListView::Teachers);
    EXPECT_EQ(presenter.GetSelector(Selector::Teacher).selection, 0);

    // Teacher 1 has no periods yet, and the no keeps opening it from adding one.
    user.yesNo = {false};
    OpenTeacher(1);
    Run(CMD_PASTE_PERIOD);
    EXPECT_EQ(NamesOf(TeacherAt(1)), (Entries{"2010"}));
    // A paste returns to the teachers list, so teacher 1 must be opened again before the second
    // paste.
    EXPECT_EQ(presenter.Shown(), ListView::Teachers);
    OpenTeacher(1);
    Run(CMD_PASTE_PERIOD);
    EXPECT_EQ(NamesOf(TeacherAt(1)), (Entries{"2010", "2010"}));
    EXPECT_EQ(NamesOf(PeriodAt(1, 1), "s"),
              (Entries{"ΑΙΤΩΛΟΑΚΑΡΝΑΝΙΑ - Α - ΑΙΤΩΛΙΚΟ ", "2ο Γυμνάσιο Αγρινίου"}));
    EXPECT_NE(PeriodAt(1, 0), PeriodAt(1, 1));
    EXPECT_TRUE(state.document->Verify());
}

TEST_F(CommandsTest, CopyAndCutUnitTakeTheSelectedRow) {
    StartInUnitsView();
    // Copy takes the unit in the selected row and leaves both units of the period in place.
    view.selectedRow = 1;
    Run(CMD_COPY_UNIT);
    EXPECT_EQ(user.log, (Entries{"balloon:H μονάδα αντεγράφη!"}));
    EXPECT_EQ(ReadText(state.clipboard.element.get(), "s"), "2ο Γυμνάσιο Αγρινίου");
    EXPECT_EQ(PeriodAt(0, 0)->ChildCount(), 2u);

    // Cut removes row 0 from the period, keeps it on the clipboard and returns to the teachers
    // list.
    view.selectedRow = 0;
    Run(CMD_CUT_UNIT);
    EXPECT_EQ(NamesOf(PeriodAt(0, 0), "s"), (Entries{"2ο Γυμνάσιο Αγρινίου"}));
    EXPECT_EQ(ReadText(state.clipboard.element.get(), "s"), "ΑΙΤΩΛΟΑΚΑΡΝΑΝΙΑ - Α - ΑΙΤΩΛΙΚΟ ");
    EXPECT_EQ(presenter.Shown(), ListView::Teachers);

    user.yesNo = {false};
    // Period index 1 of teacher 0 is 2008, which afterwards holds only the cut unit.
    OpenPeriod(0, 1);
    Run(CMD_PASTE_UNIT);
    EXPECT_EQ(NamesOf(PeriodAt(0, 1), "s"), (Entries{"ΑΙΤΩΛΟΑΚΑΡΝΑΝΙΑ - Α - ΑΙΤΩΛΙΚΟ "}));
    EXPECT_EQ(presenter.Shown(), ListView::Teachers);
}

TEST_F(CommandsTest, PastingTheWrongKindIsSilent) {
    // For each clipboard kind, every paste command except the matching one must do nothing and
    // tell the user nothing.
    for (const auto kind : {ElementClipboard::Empty, ElementClipboard::Teacher,
                            ElementClipboard::Period, ElementClipboard::Unit}) {
        SCOPED_TRACE(kind);
        StartInUnitsView();
        if (kind != ElementClipboard::Empty)
            PutOnClipboard(kind, "<z n=\"2001\" />");
        const std::string before = Document();
        const int shows = view.listShows;
        user.log.clear();
        for (int command : {CMD_PASTE_TEACHER, CMD_PASTE_PERIOD, CMD_PASTE_UNIT}) {
            // The matching paste is taken to be the one whose id lies (kind − 1) × 10 past
            // CMD_PASTE_TEACHER. This ties the order of the kinds to the spacing of the command
            // ids.
            if (command - CMD_PASTE_TEACHER == (kind - 1) * 10)
                continue; // the right kind
            Run(command);
        }
        EXPECT_TRUE(user.log.empty());
        EXPECT_EQ(Document(), before);
        EXPECT_EQ(view.listShows, shows);
    }
}

// A teacher paste needs no selection. The clipboard keeps the teacher, so it can be pasted twice.
TEST_F(CommandsTest, PasteWithoutSelectionNeedsNoTeacherForATeacher) {
    LoadMain();
    presenter.Initialise();
    PutOnClipboard(ElementClipboard::Teacher, "<u n=\"Κ\" />");
    Run(CMD_PASTE_TEACHER);
    Run(CMD_PASTE_TEACHER);
    EXPECT_EQ(NamesOf(Root()), (Entries{"Παπαδοπούλου Μαρία", "Γεωργίου Νίκος", "Κ", "Κ"}));
    EXPECT_EQ(state.clipboard.kind, ElementClipboard::Teacher);
    EXPECT_TRUE(user.log.empty());
}

// ---- File ----

class SaveTest : public CommandsTest {
protected:
    test::ScratchFolder scratch;
    // Members are initialised in declaration order, so scratch exists before file is built from
    // it.
    std::filesystem::path file = scratch / "tesvo.xml";

    // Writes the sample data to the scratch file and loads the document from it, so saves go to a
    // real file the test can read back.
    void LoadFromFile() {
        ASSERT_TRUE(WriteFileBytes(file, test::ReadDataFile("app-main.xml")));
        state.dataFile = file;
        state.document = std::make_unique<XmlDocument>(file);
        presenter.Initialise();
    }
    // A file that cannot be read is treated as empty text.
    std::string FileBytes() const { return ReadFileBytes(file).value_or(""); }
};

// Saving now gives no notice and no plain message, and the file then holds exactly the document
// text.
TEST_F(SaveTest, SaveNowWritesTheDocumentSilently) {
    LoadFromFile();
    user.texts = {std::string("Νέος")};
    Run(CMD_ADD_TEACHER);
    Run(CMD_SAVE_NOW);
    EXPECT_EQ(user.Count("notify:") + user.Count("plain:"), 0u);
    EXPECT_EQ(FileBytes(), Document());
    EXPECT_NE(FileBytes().find("n=\"Νέος\""), std::string::npos);
}

// Each save first keeps the file it replaces as tesvo.xml.bak. After the first save the backup
// holds the original, and after the second it holds the first save.
TEST_F(SaveTest, EachSaveKeepsTheFileItReplacedAsTheBackup) {
    LoadFromFile();
    const std::string original = FileBytes();
    user.texts = {std::string("Πρώτος"), std::string("Δεύτερος")};
    Run(CMD_ADD_TEACHER);
    Run(CMD_SAVE_NOW);
    EXPECT_EQ(ReadFileBytes(scratch / "tesvo.xml.bak").value_or(""), original);
    const std::string firstSave = FileBytes();
    Run(CMD_ADD_TEACHER);
    Run(CMD_SAVE_NOW);
    EXPECT_EQ(ReadFileBytes(scratch / "tesvo.xml.bak").value_or(""), firstSave);
}

// A data file that could not be read at start is never written over; the user is told
// why nothing was saved.
TEST_F(SaveTest, ADataFileThatCouldNotBeReadIsNotWrittenOver) {
    LoadFromFile();
    // Clearing the document's file name and setting dataFileProblem reproduce a start at which the
    // file could not be read.
    state.document->SetFileName({});
    state.dataFileProblem = "Permission denied";
    user.texts = {std::string("Νέος")};
    Run(CMD_ADD_TEACHER);
    Run(CMD_SAVE_NOW);
    EXPECT_EQ(user.log.back(),
              "error:" + NotSavedOverUnreadFileMessage(file, "Permission denied"));
    EXPECT_NE(user.log.back().find("Permission denied"), std::string::npos);
    EXPECT_EQ(FileBytes(), test::ReadDataFile("app-main.xml"));
    // The session-end save refuses as well and returns false, and the file is still untouched.
    EXPECT_FALSE(presenter.SaveForSessionEnd());
    EXPECT_EQ(FileBytes(), test::ReadDataFile("app-main.xml"));
}

TEST_F(SaveTest, TheEndOfTheWindowsSessionSavesWithoutAsking) {
    LoadFromFile();
    user.texts = {std::string("Πριν το κλείσιμο")};
    Run(CMD_ADD_TEACHER);
    // A session-end save must add nothing to the log and must return true.
    const size_t messages = user.log.size();
    EXPECT_TRUE(presenter.SaveForSessionEnd());
    EXPECT_EQ(user.log.size(), messages);
    EXPECT_NE(FileBytes().find("n=\"Πριν το κλείσιμο\""), std::string::npos);
}

TEST_F(SaveTest, ExitWithoutSavingKeepsTheLastSave) {
    LoadFromFile();
    user.texts = {std::string("Σωσμένος"), std::string("Χαμένος")};
    Run(CMD_ADD_TEACHER);
    Run(CMD_SAVE_NOW);
    const std::string saved = FileBytes();
    Run(CMD_ADD_TEACHER);

    // Declining the warning keeps the document and leaves the window open.
    user.confirms = {false};
    Run(CMD_EXIT_WITHOUT_SAVING);
    EXPECT_NE(state.document, nullptr);
    EXPECT_FALSE(view.closedSaving.has_value());

    user.confirms = {true};
    Run(CMD_EXIT_WITHOUT_SAVING);
    EXPECT_EQ(user.log.back(), "confirm:Όλες οι αλλαγές που κάνατε θα απορριφθούν!\r\nΕίστε "
                               "ΑΠΟΛΥΤΩΣ σίγουρος?");
    // Confirming drops the document and closes without saving. The file keeps the first added name
    // and not the second.
    EXPECT_EQ(state.document, nullptr);
    EXPECT_EQ(view.closedSaving, std::optional<bool>(false));
    EXPECT_EQ(FileBytes(), saved);
    EXPECT_NE(saved.find("Σωσμένος"), std::string::npos);
    EXPECT_EQ(saved.find("Χαμένος"), std::string::npos);
}

// A document with no root element is refused before anything is written, so the old content stays.
TEST_F(SaveTest, AnUnsoundDocumentIsNotSaved) {
    ASSERT_TRUE(WriteFileBytes(file, "old"));
    state.dataFile = file;
    state.document = std::make_unique<XmlDocument>(
        "<?xml version=\"1.0\" ?>\n<!-- only a comment -->", XmlDocument::FromText);
    ASSERT_EQ(state.document->GetRoot(), nullptr);
    state.document->SetFileName(file);
    Run(CMD_SAVE_NOW);
    EXPECT_EQ(user.log, (Entries{"plain:Οι αλλαγές ΔΕΝ αποθηκεύτηκαν; υπήρξε πρόβλημα στην "
                                 "εσωτερική δομή του προγράμματος!"}));
    EXPECT_EQ(FileBytes(), "old");
}

TEST_F(SaveTest, AFailedWriteIsReported) {
    LoadFromFile();
    // The path lies inside a folder that does not exist, so the write fails and is reported with
    // WriteFailedMessage for that path.
    const auto missing = scratch / "no-such-folder" / "tesvo.xml";
    state.document->SetFileName(missing);
    state.dataFile = missing;
    Run(CMD_SAVE_NOW);
    EXPECT_EQ(user.log, (Entries{"error:" + WriteFailedMessage(missing)}));
}

TEST_F(CommandsTest, ExitWithSavingClosesTheWindow) {
    LoadMain();
    presenter.Initialise();
    // Exiting with saving closes with closedSaving true, keeps the document and asks nothing.
    Run(CMD_EXIT_SAVING);
    EXPECT_EQ(view.closedSaving, std::optional<bool>(true));
    EXPECT_NE(state.document, nullptr);
    EXPECT_TRUE(user.log.empty());
}

TEST_F(CommandsTest, CalculationMethodFlipsAndRefreshesTheTeacherLevel) {
    StartInUnitsView();
    // The flip moves the view up to the periods list, where period 2010 shows 2.08, 4.00 and their
    // sum 6.08. A second run flips it back.
    Run(CMD_CALCULATION_METHOD);
    EXPECT_FALSE(state.calculationMethod);
    EXPECT_EQ(presenter.Shown(), ListView::Periods);
    EXPECT_EQ(presenter.List().rows[0], (Entries{"2010", "2.08", "4.00", "6.08"}));
    Run(CMD_CALCULATION_METHOD);
    EXPECT_TRUE(state.calculationMethod);
    EXPECT_TRUE(user.log.empty());
}

// ---- Reports, help and the outside world ----

TEST_F(CommandsTest, ReportsGoToTheirTeacher) {
    LoadMain();
    presenter.Initialise();
    // The fake logs the number each report is given: 0 for all and for no selection, 1 for the
    // first teacher id, 98 for the last, and for the selected teacher 1 it gives 2.
    Run(CMD_REPORT_ALL);
    Run(CMD_REPORT_FIRST_TEACHER);
    Run(CMD_REPORT_FIRST_TEACHER + 1);
    Run(CMD_REPORT_LAST_TEACHER);
    Run(CMD_REPORT_SELECTED); // none selected: all
    user.yesNo = {false};
    // Teacher 1 has no periods, so opening it asks whether to add one. The no keeps the document
    // as it is.
    OpenTeacher(1);
    Run(CMD_REPORT_SELECTED);
    EXPECT_EQ(user.log, (Entries{"report:0", "report:1", "report:2", "report:98", "report:0",
                                 "ask:Δεν υπάρχουν σχολικές περίοδοι για αυτόν τον "
                                 "εκπαιδευτικό!\r\nΘέλετε να προσθέσετε περίοδο τώρα?",
                                 "report:2"}));
}

TEST_F(CommandsTest, HelpMailForumAndDonationOpenOutside) {
    LoadMain();
    presenter.Initialise();
    Run(CMD_HELP);
    Run(CMD_EMAIL);
    Run(CMD_FORUM);
    Run(CMD_DONATE);
    const std::string site = kWebSite;
    ASSERT_EQ(user.log.size(), 4u);
    EXPECT_EQ(user.log[0], "help");
    EXPECT_EQ(user.log[1], std::string("open:mailto:support@") + kMakerDomain + "?subject=Tesvo");
    EXPECT_EQ(user.log[2], "open:" + site + "link.php?x=9002");
    EXPECT_EQ(user.log[3], "open:" + site + "cgi-bin/download.cgi?file=donate&amount=0.99");
    EXPECT_EQ(site.compare(0, 7, "http://"), 0);
    EXPECT_EQ(site.back(), '/');
}

TEST_F(CommandsTest, AboutShowsAVersionBalloon) {
    LoadMain();
    presenter.Initialise();
    Run(CMD_ABOUT);
    ASSERT_EQ(user.log.size(), 1u);
    const std::string& about = user.log[0];
    // Adjacent string literals join TESVO_VERSION_TEXT into the head at compile time. The credit
    // between head and tail must be a single line.
    const std::string head = "balloon:Tesvo " TESVO_VERSION_TEXT " (x86)\r\n";
    const std::string tail = "\r\n\r\nXML Version 1.99";
    ASSERT_GT(about.size(), head.size() + tail.size());
    EXPECT_EQ(about.substr(0, head.size()), head);
    EXPECT_EQ(about.substr(about.size() - tail.size()), tail);
    const std::string credit = about.substr(head.size(), about.size() - head.size() - tail.size());
    EXPECT_EQ(credit.find('\n'), std::string::npos);
}

TEST_F(CommandsTest, RemoteAssistanceStartsTheSystemsOrSaysItIsNotAvailable) {
    LoadMain();
    presenter.Initialise();
    user.remoteAssistanceAvailable = true;
    Run(CMD_REMOTE_ASSISTANCE);
    EXPECT_EQ(user.log, (std::vector<std::string>{"remote"}));

    user.log.clear();
    // Without remote assistance the start is still tried, and a notice then says it is not
    // available.
    user.remoteAssistanceAvailable = false;
    Run(CMD_REMOTE_ASSISTANCE);
    ASSERT_EQ(user.log.size(), 2u);
    EXPECT_EQ(user.log[0], "remote");
    EXPECT_EQ(user.log[1].rfind("notify:", 0), 0u);
    EXPECT_NE(user.log[1].find("δεν είναι διαθέσιμη"), std::string::npos);
}

// Maps need no teacher and open a window on every use without changing the view.
TEST_F(CommandsTest, MapsOpenAWindowAtEveryUseWithoutATeacher) {
    LoadMain();
    presenter.Initialise();
    EXPECT_TRUE(presenter.RunCommand(CMD_MAPS));
    EXPECT_TRUE(presenter.RunCommand(CMD_MAPS));
    EXPECT_EQ(user.log, (Entries{"maps", "maps"}));
    EXPECT_EQ(presenter.Shown(), ListView::Teachers);
}

TEST_F(CommandsTest, StatisticsOpenForTheSelectedTeacher) {
    for (const size_t teacher : {size_t{0}, size_t{1}}) {
        // Each pass loads the document afresh, so both teachers are checked from the same start.
        LoadMain();
        presenter.Initialise();
        if (teacher == 1)
            user.yesNo = {false}; // no periods yet: no period added now
        OpenTeacher(teacher);
        user.log.clear();
        Run(CMD_STATISTICS);
        EXPECT_EQ(user.log, (Entries{"statistics:" + std::to_string(teacher)}));
        EXPECT_EQ(presenter.Shown(), ListView::Periods);
    }
}

TEST_F(CommandsTest, UpdateCheckRunsTheCheck) {
    LoadMain();
    presenter.Initialise();
    // The fake counts the check, and the user log stays empty.
    Run(CMD_UPDATE_CHECK);
    EXPECT_EQ(user.updateChecks, 1);
    EXPECT_TRUE(user.log.empty());
}

TEST_F(CommandsTest, CommandsOfOtherWindowsAreNotHandledHere) {
    LoadMain();
    presenter.Initialise();
    // Ids that are not main-window commands return false and nothing reaches the user.
    for (int id : {671, 674, 0, 1, 2, 604, 9999})
        EXPECT_FALSE(presenter.RunCommand(id)) << id;
    EXPECT_TRUE(user.log.empty());
}

} // namespace
} // namespace tesvo
