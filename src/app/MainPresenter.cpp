/*
 * Drives the main window from the document in AppState, showing results through MainView and
 * asking or telling the user through MainUser. Three selectors, for teacher, period and unit, each
 * hold a "choose" or "back" entry, one entry per child and a final "add" entry. Picking an entry
 * drills down through OpenTeacher and OpenPeriod, or starts an add flow. Commands reach
 * RunCommand, and HandlerFor maps them to member functions, most of which change the XML tree,
 * reset a selector to entry 0 and refresh a level. The current teacher and period are worked out
 * again from the selector state on each use, never cached.
 */
#include "app/MainPresenter.h"

#include "app/MainIds.h"
#include "app/DataFile.h"
#include "app/WebAddresses.h"
#include "base/Text.h"
#include "base/Version.h"
#include "points/Schema.h"

namespace tesvo {

namespace {

// Selector entries around the teachers, periods and units.
constexpr const char* kChooseTeacher = "Επιλογή εκπαιδευτικού...";
constexpr const char* kBackToTeachers = "Επιστροφή στην προβολή Εκπαιδευτικών...";
constexpr const char* kAddTeacherEntry = "Προσθήκη εκπαιδευτικού...";
constexpr const char* kChoosePeriod = "Επιλογή περιόδου...";
constexpr const char* kBackToPeriods = "Επιστροφή στην προβολή περιόδων...";
constexpr const char* kAddPeriodEntry = "Προσθήκη περιόδου...";
constexpr const char* kChooseUnit = "Επιλογή σχολείου...";
constexpr const char* kAddUnitEntry = "Προσθήκη σχολείου...";
constexpr const char* kReportCaption = "Εκτύπωση αναφοράς για εκπαιδευτικό: ";
// The report button's caption in the teachers view, where it prints for everyone.
constexpr const char* kReportAllCaption = "Εκτυπωση αναφορας για όλους τους χρήστες";

// Offers to fill an empty level at once.
constexpr const char* kNoTeachersPrompt =
    "Δεν υπάρχουν εκπαιδευτικοί!\r\nΘέλετε να προσθέσετε εκπαιδευτικό τώρα?";
constexpr const char* kNoPeriodsPrompt = "Δεν υπάρχουν σχολικές περίοδοι για αυτόν τον "
                                         "εκπαιδευτικό!\r\nΘέλετε να προσθέσετε περίοδο τώρα?";
constexpr const char* kNoUnitsPrompt = "Δεν υπάρχουν σχολικές μονάδες για αυτήν την "
                                       "περίοδο!\r\nΘέλετε να προσθέσετε μονάδα τώρα?";

// The input box.
constexpr const char* kNewTeacherTitle = "Νέος Εκπαιδευτικός";
constexpr const char* kNewTeacherPrompt = "Δώστε όνομα νέου Εκπαιδευτικού:";
constexpr const char* kNewPeriodTitle = "Νέα περίοδος";
constexpr const char* kNewPeriodPrompt = "Δώστε νέο έτος (π.χ. 2005):";
constexpr const char* kRenamePeriodPrompt = "Δώστε νέο όνομα:";

// Missing selections.
constexpr const char* kNoTeacher =
    "Δεν έχετε επιλέξει εκπαιδευτικό!\r\nΕπιλέξτε ή δημιουργήστε νέο εκπαιδευτικό!";
constexpr const char* kNoTeacherShort = "Δεν έχετε επιλέξει εκπαιδευτικό!";
constexpr const char* kNoPeriod = "Δεν έχετε επιλέξει περίοδο!";
constexpr const char* kNoPeriodForUnit =
    "Δεν έχετε επιλέξει περίοδο!\r\nΕπιλέξτε ή δημιουργήστε νέα σχολική περίοδο!";
constexpr const char* kNoUnit = "Δεν έχετε επιλέξει σχολείο!";
constexpr const char* kNoTeacherToDelete = "Δεν έχετε επιλέξει εκπαιδευτικό για διαγραφή!";
constexpr const char* kNoTeacherForPeriodDelete =
    "Δεν έχετε επιλέξει εκπαιδευτικό για διαγραφή περιόδου!";
constexpr const char* kNoPeriodToDelete = "Δεν έχετε επιλέξει περίοδο για διαγραφή!";
constexpr const char* kNoTeacherForUnitDelete =
    "Δεν έχετε επιλέξει εκπαιδευτικό για διαγραφή μονάδας!";
constexpr const char* kNoPeriodForUnitDelete = "Δεν έχετε επιλέξει περίοδο για διαγραφή μονάδας!";
constexpr const char* kNoUnitToDelete = "Δεν έχετε επιλέξει σχολείο για διαγραφή!";

// Confirmations.
constexpr const char* kConfirmTeacherDelete = "ΠΡΟΣΟΧΗ! Όλα τα στοιχεία για τον εκπαιδευτικό θα "
                                              "διαγραφούν οριστικά!\r\nΔιαγραφή εκπαιδευτικού?";
constexpr const char* kConfirmPeriodDelete = "ΠΡΟΣΟΧΗ! Όλα τα στοιχεία για την περίοδο θα "
                                             "διαγραφούν οριστικά!\r\nΔιαγραφή περιόδου?";
constexpr const char* kConfirmUnitDelete = "ΠΡΟΣΟΧΗ! Τα στοιχεία αυτής της μονάδας θα "
                                           "διαγραφούν οριστικά!\r\nΔιαγραφή μονάδας?";
constexpr const char* kConfirmDiscard =
    "Όλες οι αλλαγές που κάνατε θα απορριφθούν!\r\nΕίστε ΑΠΟΛΥΤΩΣ σίγουρος?";

constexpr const char* kRemoteAssistanceMissing =
    "Η απομακρυσμένη βοήθεια δεν είναι διαθέσιμη σε αυτήν την έκδοση του προγράμματος.";

// About.
constexpr const char* kProgramTitle = "Tesvo " TESVO_VERSION_TEXT " (x86)";
constexpr const char* kCreditLine = "Μόρια υπηρεσίας εκπαιδευτικών, για τον εκπαιδευτικό και "
                                    "τη γραμματεία του σχολείου.";

// The balloon a copy or cut ends with; the period and unit forms begin with a Latin H.
const char* CopiedBalloon(ElementClipboard::Kind kind) {
    // Any kind other than Teacher or Period, Unit included, gets the unit text.
    switch (kind) {
    case ElementClipboard::Teacher:
        return "Ο εκπαιδευτικός αντεγράφη!";
    case ElementClipboard::Period:
        return "H περίοδος αντεγράφη!";
    default:
        return "H μονάδα αντεγράφη!";
    }
}

// Every character the start tag could misread is escaped, "&" included even where it
// begins a character reference, so that a typed name reads back exactly as typed.
std::string EscapeTypedText(std::string_view text) {
    return EscapeMarkup(text, true);
}

// A new teacher ("u") or period ("y") named `name`, built from its start tag.
std::unique_ptr<XmlElement> NamedElement(XmlElement* parent, const char* elementName,
                                         std::string_view name) {
    // A name of 2005 with element "y" gives the tag <y n="2005" />, which the XmlElement
    // constructor builds from.
    const std::string startTag =
        std::string("<") + elementName + " n=\"" + EscapeTypedText(name) + "\" />";
    return std::make_unique<XmlElement>(parent, startTag);
}

size_t ChildCount(const XmlElement* element) {
    // A null element counts as having no children, so callers can pass Period() or Teacher() even
    // when nothing is selected.
    return element ? element->ChildCount() : 0;
}

// A period's name is a school year: it must start with a number other than 0.
bool IsPeriodName(std::string_view text) {
    return ParseInt32(text) != 0;
}

const XmlAttribute* NameOf(const XmlElement* element) {
    // Returns the first attribute named kName, or nullptr when the element has none.
    for (const XmlAttribute* attribute : element->Attributes()) {
        if (attribute->GetName() == kName)
            return attribute;
    }
    return nullptr;
}

// Periods in order of their year; a period without a name has no place of its own,
// so it compares equal to every other.
int CompareByYear(const XmlElement* a, const XmlElement* b) {
    const XmlAttribute* nameA = NameOf(a);
    const XmlAttribute* nameB = NameOf(b);
    if (!nameA || !nameB)
        return 0;
    // Years are read as integers, so 2004 against 2005 gives -1 and 2005 against 2005 gives 0.
    const int32_t yearA = nameA->GetInt();
    const int32_t yearB = nameB->GetInt();
    return yearA < yearB ? -1 : (yearA > yearB ? 1 : 0);
}

// The two fixed entries wrap the names: middle {A, B} gives [first, A, B, last] with entry 0
// selected. The names are moved out of the by-value vector.
SelectorState SelectorWith(const char* first, std::vector<std::string> middle, const char* last) {
    SelectorState state;
    state.entries.reserve(middle.size() + 2);
    state.entries.emplace_back(first);
    for (std::string& entry : middle)
        state.entries.push_back(std::move(entry));
    state.entries.emplace_back(last);
    state.selection = 0;
    return state;
}

std::optional<size_t> IndexOfEntry(const SelectorState& selector) {
    // Entry 0 is "choose" or "back", the last one "add"; entry k+1 is child k.
    const int entry = selector.selection;
    // With entries [choose, A, B, add], selection 1 gives child 0 and 2 gives child 1. Selection
    // 0, the add entry 3 (since 3+1 >= 4) and -1 all give nothing.
    if (entry < 1 || entry + 1 >= static_cast<int>(selector.entries.size()))
        return std::nullopt;
    return static_cast<size_t>(entry - 1);
}

} // namespace

MainPresenter::MainPresenter(AppState& state, MainView& view, MainUser& user)
    : state_(state), view_(view), user_(user) {}

// ---- Navigation ----

void MainPresenter::Initialise() {
    // The menu is rebuilt from the teacher names before the update schedule gets a chance to close
    // the window.
    if (state_.document)
        view_.RebuildMenu(TeacherNames(*state_.document));
    if (user_.RunUpdateSchedule())
        return; // the window closes: no view, and no question about an empty one
    ShowTeachersView();
    view_.RebuildToolBar();
}

void MainPresenter::OnSelectorChanged(Selector selector, int entry) {
    SelectorState& state = SelectorOf(selector);
    // Entries outside the list are stored as -1, which makes every level handler return at once.
    state.selection = entry >= 0 && entry < static_cast<int>(state.entries.size()) ? entry : -1;
    switch (selector) {
    case Selector::Teacher:
        OnTeacherSelected();
        break;
    case Selector::Period:
        OnPeriodSelected();
        break;
    case Selector::Unit:
        OnUnitSelected();
        break;
    }
}

void MainPresenter::OnTeacherSelected() {
    // The lower selectors are emptied first, whatever entry was picked, so that no period or unit
    // of another teacher stays selected.
    SetSelector(Selector::Period, {});
    SetSelector(Selector::Unit, {});
    const SelectorState& teachers = SelectorOf(Selector::Teacher);
    const int entry = teachers.selection;
    const int last = static_cast<int>(teachers.entries.size()) - 1;
    if (entry < 0)
        return;
    // Entry 0 (choose or back) starts again from Initialise, the last entry adds a teacher, and
    // any entry between opens child entry-1.
    if (entry == 0)
        Initialise();
    else if (entry == last)
        AddTeacherFlow();
    else
        OpenTeacher(static_cast<size_t>(entry - 1));
}

void MainPresenter::OnPeriodSelected() {
    SetSelector(Selector::Unit, {});
    const SelectorState& periods = SelectorOf(Selector::Period);
    const int entry = periods.selection;
    const int last = static_cast<int>(periods.entries.size()) - 1;
    if (entry < 0)
        return;
    // Entry 0 goes back up to the teacher level. A period opens only while the teacher selector
    // still names an existing teacher.
    if (entry == 0) {
        RefreshTeacherLevel();
    } else if (entry == last) {
        AddPeriodFlow();
    } else if (const auto teacher = TeacherIndex()) {
        OpenPeriod(*teacher, static_cast<size_t>(entry - 1));
    }
}

void MainPresenter::OnUnitSelected() {
    const SelectorState& units = SelectorOf(Selector::Unit);
    const int entry = units.selection;
    const int last = static_cast<int>(units.entries.size()) - 1;
    if (entry < 0)
        return;
    // The add entry is tested first, so it never reaches EditUnitAt. After an edit the selector
    // returns to entry 0, and in every non-negative case, entry 0 included, the period level is
    // refreshed.
    if (entry == last) {
        AddUnitFlow();
    } else if (entry >= 1) {
        EditUnitAt(static_cast<size_t>(entry - 1));
        Select(Selector::Unit, 0);
    }
    RefreshPeriodLevel();
}

// Each view is built and shown whole before the prompt about an empty level: the
// prompt may add and rebuild, and nothing of the older build may follow it.
void MainPresenter::ShowTeachersView() {
    // Without a document nothing is shown and the selectors keep their old state.
    if (!state_.document)
        return;
    const XmlDocument& doc = *state_.document;
    SetSelector(Selector::Teacher,
                SelectorWith(kChooseTeacher, TeacherNames(doc), kAddTeacherEntry));
    SetSelector(Selector::Period, {});
    SetSelector(Selector::Unit, {});
    ShowModel(ListView::Teachers, BuildTeachersView(doc));
    view_.SetReportButtonText(kReportAllCaption);
    // Agreeing runs AddTeacher, which selects the just-built add entry and dispatches it to
    // AddTeacherFlow.
    if (Root() && Root()->ChildCount() == 0 && user_.AskYesNo(kNoTeachersPrompt))
        AddTeacher();
}

void MainPresenter::OpenTeacher(size_t teacherIndex) {
    XmlElement* teacher = ChildAt(Root(), teacherIndex);
    if (!teacher)
        return;
    ViewModel model = BuildPeriodsView(*state_.document, teacherIndex);
    SelectorState& teachers = SelectorOf(Selector::Teacher);
    // Only the label of entry 0 changes; the selection stays, so the same teacher remains selected
    // while the back entry is offered.
    teachers.entries[0] = kBackToTeachers;
    view_.ShowSelector(Selector::Teacher, teachers);
    SetSelector(Selector::Period,
                SelectorWith(kChoosePeriod, PeriodNames(teacher), kAddPeriodEntry));
    ShowModel(ListView::Periods, std::move(model));
    // The caption takes the teacher's name from the selector entry, which sits one place after the
    // child index: teacher 0 is entry 1.
    view_.SetReportButtonText(kReportCaption + teachers.entries[teacherIndex + 1]);
    if (teacher->ChildCount() == 0 && user_.AskYesNo(kNoPeriodsPrompt))
        AddPeriod();
}

void MainPresenter::OpenPeriod(size_t teacherIndex, size_t periodIndex) {
    XmlElement* period = ChildAt(ChildAt(Root(), teacherIndex), periodIndex);
    if (!period)
        return;
    ViewModel model = BuildUnitsView(*state_.document, teacherIndex, periodIndex);
    SelectorState& periods = SelectorOf(Selector::Period);
    periods.entries[0] = kBackToPeriods;
    view_.ShowSelector(Selector::Period, periods);
    SetSelector(Selector::Unit, SelectorWith(kChooseUnit, UnitSchoolNames(period), kAddUnitEntry));
    ShowModel(ListView::Units, std::move(model));
    if (period->ChildCount() == 0 && user_.AskYesNo(kNoUnitsPrompt))
        AddUnit();
}

void MainPresenter::EditUnitAt(size_t unitIndex) {
    // The editor's result is not used here, because the unit is already part of the tree.
    if (XmlElement* unit = ChildAt(Period(), unitIndex))
        user_.EditUnit(unit);
}

void MainPresenter::OnListDoubleClick() {
    // A row of -1 means no row is selected.
    const int row = view_.SelectedRow();
    if (row < 0)
        return;
    switch (shown_) {
    case ListView::Teachers:
        // Row r maps to entry r+1, the same numbering the selector uses; rows past its entries
        // leave the selector at -1 through Select's clamping.
        Select(Selector::Teacher, row + 1);
        RefreshTeacherLevel();
        break;
    case ListView::Periods:
        // The empty row below the periods meets "add"; the sum rows meet no entry.
        Select(Selector::Period, row + 1);
        RefreshPeriodLevel();
        break;
    case ListView::Units:
        // Only rows within the period's unit count are units; the other rows open nothing.
        if (static_cast<size_t>(row) < ChildCount(Period())) {
            EditUnitAt(static_cast<size_t>(row));
            Select(Selector::Unit, 0);
            RefreshPeriodLevel();
        }
        break;
    case ListView::None:
        break;
    }
}

void MainPresenter::AddTeacherFlow() {
    const auto name = user_.AskText(kNewTeacherTitle, kNewTeacherPrompt, "");
    // A cancelled input adds nothing, yet the view still returns to the teachers.
    if (name && Root())
        Root()->AddChild(NamedElement(Root(), "u", *name));
    // Back to the teachers view, whose initialisation rebuilds the report entries too.
    Select(Selector::Teacher, 0);
    RefreshTeacherLevel();
}

void MainPresenter::AddPeriodFlow() {
    const auto name = user_.AskText(kNewPeriodTitle, kNewPeriodPrompt, "");
    XmlElement* teacher = Teacher();
    // A name rejected by IsPeriodName is dropped without a message.
    if (name && teacher && IsPeriodName(*name))
        teacher->AddChild(NamedElement(teacher, "y", *name));
    Select(Selector::Period, 0);
    RefreshPeriodLevel();
}

// The unit joins its period only when the editor was confirmed.
void MainPresenter::AddUnitFlow() {
    if (XmlElement* period = Period()) {
        // The new unit is owned here by the unique_ptr; unless the editor returns Confirmed, it is
        // destroyed when this block ends. OnUnitSelected refreshes the period level after this
        // returns.
        auto unit = std::make_unique<XmlElement>(period, "<test />");
        if (user_.EditUnit(unit.get()) == UnitEditResult::Confirmed)
            period->AddChild(std::move(unit));
    }
    Select(Selector::Unit, 0);
}

// ---- Selectors and list ----

SelectorState& MainPresenter::SelectorOf(Selector selector) {
    // The enum value indexes selectors_, so the enum's order must match the array's.
    return selectors_[static_cast<int>(selector)];
}

const SelectorState& MainPresenter::GetSelector(Selector selector) const {
    return selectors_[static_cast<int>(selector)];
}

void MainPresenter::SetSelector(Selector selector, SelectorState state) {
    SelectorState& own = SelectorOf(selector);
    own = std::move(state);
    // The stored copy is the one shown, so the view and selectors_ agree.
    view_.ShowSelector(selector, own);
}

// An entry past the end leaves the selector without a selection.
void MainPresenter::Select(Selector selector, int entry) {
    SelectorState& own = SelectorOf(selector);
    // The same clamping as OnSelectorChanged, so an out-of-range entry gives -1 rather than an
    // index past the end.
    own.selection = entry >= 0 && entry < static_cast<int>(own.entries.size()) ? entry : -1;
    view_.ShowSelector(selector, own);
}

void MainPresenter::SelectLastAndRaise(Selector selector) {
    // Selects the add entry and dispatches it as a user pick would. With no entries the selection
    // becomes -1 and the handlers do nothing, which is why callers check for empty entries first.
    Select(selector, static_cast<int>(SelectorOf(selector).entries.size()) - 1);
    OnSelectorChanged(selector, SelectorOf(selector).selection);
}

void MainPresenter::ShowModel(ListView kind, ViewModel model) {
    // The model is kept in list_, and shown_ records which view is on screen; OnListDoubleClick,
    // ExtraPoints and SelectedUnitRow decide by shown_.
    list_ = std::move(model);
    shown_ = kind;
    view_.ShowList(list_);
}

// ---- Current selection ----

XmlElement* MainPresenter::Root() const {
    return state_.document ? state_.document->GetRoot() : nullptr;
}

std::optional<size_t> MainPresenter::TeacherIndex() const {
    const auto index = IndexOfEntry(GetSelector(Selector::Teacher));
    // The child must also exist, so a selector left out of step with the document yields no index
    // instead of a wrong one.
    return index && ChildAt(Root(), *index) ? index : std::nullopt;
}

std::optional<size_t> MainPresenter::PeriodIndex() const {
    const auto index = IndexOfEntry(GetSelector(Selector::Period));
    // This goes through Teacher(), so there is never a period index without a valid teacher.
    return index && ChildAt(Teacher(), *index) ? index : std::nullopt;
}

XmlElement* MainPresenter::Teacher() const {
    const auto index = TeacherIndex();
    return index ? ChildAt(Root(), *index) : nullptr;
}

XmlElement* MainPresenter::Period() const {
    const auto index = PeriodIndex();
    return index ? ChildAt(Teacher(), *index) : nullptr;
}

// The first selected row of the units view, when it is a unit.
std::optional<size_t> MainPresenter::SelectedUnitRow() const {
    // In any view but the units view, the row counts as unselected.
    const int row = shown_ == ListView::Units ? view_.SelectedRow() : -1;
    if (row < 0 || static_cast<size_t>(row) >= ChildCount(Period()))
        return std::nullopt;
    return static_cast<size_t>(row);
}

// Each Require helper tells the user the given message and returns nullptr when its level is
// missing, so callers only need to test for null.
XmlElement* MainPresenter::RequireTeacher(const char* message) {
    XmlElement* teacher = Teacher();
    if (!teacher)
        user_.Notify(message);
    return teacher;
}

XmlElement* MainPresenter::RequirePeriod(const char* teacherMessage, const char* periodMessage) {
    if (!RequireTeacher(teacherMessage))
        return nullptr;
    XmlElement* period = Period();
    if (!period)
        user_.Notify(periodMessage);
    return period;
}

XmlElement* MainPresenter::RequireUnit(const char* teacherMessage) {
    // The caller chooses only the teacher message; the period and unit messages are fixed.
    XmlElement* period = RequirePeriod(teacherMessage, kNoPeriod);
    if (!period)
        return nullptr;
    const auto row = SelectedUnitRow();
    if (!row) {
        user_.Notify(kNoUnit);
        return nullptr;
    }
    return period->Child(*row);
}

// ---- Commands ----

MainPresenter::Handler MainPresenter::HandlerFor(int id) {
    // A linear lookup through a function-local table. The per-teacher report range and the
    // drop-down button ids are not in it: the first is handled in RunCommand, and the second makes
    // RunCommand return false.
    static const struct {
        int id;
        Handler handler;
    } kCommands[] = {
        {CMD_REPORT_ALL, &MainPresenter::ReportAll},
        {CMD_REPORT_SELECTED, &MainPresenter::ReportSelected},
        {CMD_ADD_TEACHER, &MainPresenter::AddTeacher},
        {CMD_DELETE_TEACHER, &MainPresenter::DeleteTeacher},
        {CMD_EXTRA_POINTS, &MainPresenter::ExtraPoints},
        {CMD_COPY_TEACHER, &MainPresenter::CopyTeacher},
        {CMD_CUT_TEACHER, &MainPresenter::CutTeacher},
        {CMD_PASTE_TEACHER, &MainPresenter::PasteTeacher},
        {CMD_ADD_PERIOD, &MainPresenter::AddPeriod},
        {CMD_DELETE_PERIOD, &MainPresenter::DeletePeriod},
        {CMD_SORT_PERIODS, &MainPresenter::SortPeriods},
        {CMD_COPY_PERIOD, &MainPresenter::CopyPeriod},
        {CMD_CUT_PERIOD, &MainPresenter::CutPeriod},
        {CMD_PASTE_PERIOD, &MainPresenter::PastePeriod},
        {CMD_RENAME_PERIOD, &MainPresenter::RenamePeriod},
        {CMD_ADD_UNIT, &MainPresenter::AddUnit},
        {CMD_DELETE_UNIT, &MainPresenter::DeleteUnit},
        {CMD_COPY_UNIT, &MainPresenter::CopyUnit},
        {CMD_CUT_UNIT, &MainPresenter::CutUnit},
        {CMD_PASTE_UNIT, &MainPresenter::PasteUnit},
        {CMD_SAVE_NOW, &MainPresenter::SaveNow},
        {CMD_EXIT_SAVING, &MainPresenter::ExitSaving},
        {CMD_REMOTE_ASSISTANCE, &MainPresenter::RemoteAssistance},
        {CMD_HELP, &MainPresenter::Help},
        {CMD_EMAIL, &MainPresenter::Email},
        {CMD_FORUM, &MainPresenter::Forum},
        {CMD_DONATE, &MainPresenter::Donate},
        {CMD_CALCULATION_METHOD, &MainPresenter::SwitchCalculationMethod},
        {CMD_EXIT_WITHOUT_SAVING, &MainPresenter::ExitWithoutSaving},
        {CMD_ABOUT, &MainPresenter::About},
        {CMD_MAPS, &MainPresenter::Maps},
        {CMD_STATISTICS, &MainPresenter::Statistics},
        {CMD_UPDATE_CHECK, &MainPresenter::CheckForUpdates},
    };
    for (const auto& command : kCommands) {
        if (command.id == id)
            return command.handler;
    }
    return nullptr;
}

bool MainPresenter::RunCommand(int id) {
    if (id >= CMD_REPORT_FIRST_TEACHER && id <= CMD_REPORT_LAST_TEACHER) {
        // Subtracting CMD_REPORT_ALL gives the teacher's number: id 501 gives 1, the first
        // teacher. Id 500 itself goes through the table to ReportAll, which passes 0.
        user_.RunReport(static_cast<unsigned>(id - CMD_REPORT_ALL));
        return true;
    }
    const Handler handler = HandlerFor(id);
    if (!handler)
        return false;
    (this->*handler)();
    return true;
}

void MainPresenter::AddTeacher() {
    // With no teacher entries built yet, the flow runs directly; otherwise the add entry is
    // selected and routed through OnTeacherSelected.
    if (GetSelector(Selector::Teacher).entries.empty())
        AddTeacherFlow();
    else
        SelectLastAndRaise(Selector::Teacher);
}

void MainPresenter::DeleteTeacher() {
    // The confirmation is asked only after a teacher is found, because of the short-circuit.
    if (!RequireTeacher(kNoTeacherToDelete) || !user_.Confirm(kConfirmTeacherDelete))
        return;
    // RequireTeacher succeeded, so TeacherIndex holds a value here.
    Root()->RemoveChild(*TeacherIndex());
    Select(Selector::Teacher, 0);
    RefreshTeacherLevel();
}

void MainPresenter::ExtraPoints() {
    if (!RequireTeacher(kNoTeacher))
        return;
    // The index is taken before the dialog, and the periods view is rebuilt for that same teacher.
    const size_t teacher = *TeacherIndex();
    user_.EditExtraPoints(teacher);
    // The periods view shows the extra points; its figures follow the dialog.
    if (shown_ == ListView::Periods)
        ShowModel(ListView::Periods, BuildPeriodsView(*state_.document, teacher));
}

void MainPresenter::AddPeriod() {
    if (GetSelector(Selector::Period).entries.empty())
        user_.Notify(kNoTeacher);
    else
        SelectLastAndRaise(Selector::Period);
}

void MainPresenter::DeletePeriod() {
    // The teacher is fetched before RequirePeriod, which succeeds only when the teacher exists.
    // The selector resets and the level refreshes even when the delete is declined.
    XmlElement* teacher = Teacher();
    if (!RequirePeriod(kNoTeacherForPeriodDelete, kNoPeriodToDelete))
        return;
    if (user_.Confirm(kConfirmPeriodDelete))
        teacher->RemoveChild(*PeriodIndex());
    Select(Selector::Period, 0);
    RefreshPeriodLevel();
}

void MainPresenter::SortPeriods() {
    XmlElement* teacher = RequireTeacher(kNoTeacherShort);
    if (!teacher)
        return;
    // Periods without a name compare equal to every other, so they take no part in the ordering.
    teacher->SortChildren(CompareByYear);
    Select(Selector::Period, 0);
    RefreshPeriodLevel();
}

void MainPresenter::RenamePeriod() {
    XmlElement* period = RequirePeriod(kNoTeacherShort, kNoPeriod);
    if (!period)
        return;
    XmlAttribute* name = period->FindAttribute(kName, true);
    // The current name is offered as the starting text, and the accepted text is escaped before it
    // is stored.
    const auto text = user_.AskText(kNewPeriodTitle, kRenamePeriodPrompt, name->GetValue());
    if (text && IsPeriodName(*text))
        name->SetValue(EscapeTypedText(*text), true);
    Select(Selector::Period, 0);
    RefreshPeriodLevel();
}

void MainPresenter::AddUnit() {
    // An empty unit selector means no period has been opened, so only the message is shown.
    if (GetSelector(Selector::Unit).entries.empty())
        user_.Notify(kNoPeriodForUnit);
    else
        SelectLastAndRaise(Selector::Unit);
}

void MainPresenter::DeleteUnit() {
    XmlElement* period = RequirePeriod(kNoTeacherForUnitDelete, kNoPeriodForUnitDelete);
    if (!period)
        return;
    const int row = view_.SelectedRow();
    if (row < 0) {
        user_.Notify(kNoUnitToDelete);
        return;
    }
    if (!user_.Confirm(kConfirmUnitDelete))
        return;
    // The rows below the units stand for no unit: they remove nothing.
    period->RemoveChild(static_cast<size_t>(row));
    Select(Selector::Unit, 0);
    RefreshPeriodLevel();
}

XmlElement* MainPresenter::RequireForCopy(ElementClipboard::Kind kind) {
    // Each kind requires its own level, with its own messages; an unknown kind copies nothing.
    switch (kind) {
    case ElementClipboard::Teacher:
        return RequireTeacher(kNoTeacher);
    case ElementClipboard::Period:
        return RequirePeriod(kNoTeacher, kNoPeriod);
    case ElementClipboard::Unit:
        return RequireUnit(kNoTeacher);
    default:
        return nullptr;
    }
}

void MainPresenter::CopyOrCut(ElementClipboard::Kind kind, bool cut) {
    XmlElement* element = RequireForCopy(kind);
    if (!element)
        return;
    // The clipboard takes a duplicate and drops whatever it held, so a cut's original can be
    // removed below while the copy survives.
    state_.clipboard.element = element->Duplicate();
    state_.clipboard.kind = kind;
    if (cut) {
        XmlElement* parent = element->Parent();
        // After a cut of any kind the view goes back to the teachers.
        parent->RemoveChild(static_cast<size_t>(parent->IndexOfChild(element)));
        Select(Selector::Teacher, 0);
        RefreshTeacherLevel();
    }
    user_.Balloon(CopiedBalloon(kind));
}

XmlElement* MainPresenter::RequireForPaste(ElementClipboard::Kind kind) {
    // Teachers paste into the root with no selection needed; periods need a teacher and units need
    // a period.
    switch (kind) {
    case ElementClipboard::Teacher:
        return Root();
    case ElementClipboard::Period:
        return RequireTeacher(kNoTeacher);
    case ElementClipboard::Unit:
        return RequirePeriod(kNoTeacher, kNoPeriod);
    default:
        return nullptr;
    }
}

// Pasting leaves the clipboard as it is, so the same element can be pasted again.
void MainPresenter::Paste(ElementClipboard::Kind kind) {
    const ElementClipboard& clipboard = state_.clipboard;
    // A paste of another kind, say a copied period with the paste-teacher command, does nothing
    // and shows no message.
    if (clipboard.kind != kind || !clipboard.element)
        return;
    XmlElement* parent = RequireForPaste(kind);
    if (!parent)
        return;
    // Each paste adds a fresh duplicate under the new parent, so the clipboard's element is never
    // moved into the tree.
    parent->AddChild(clipboard.element->Duplicate(parent));
    Select(Selector::Teacher, 0);
    RefreshTeacherLevel();
}

void MainPresenter::SaveNow() {
    if (!state_.document)
        return;
    // Each save outcome other than Saved becomes its own message, built from the data file name
    // where one applies.
    switch (SaveDataFile(*state_.document)) {
    case SaveResult::Saved:
        break;
    case SaveResult::NotSound:
        user_.NotifyPlain(kNotSavedMessage);
        break;
    case SaveResult::NoFileName:
        user_.NotifyError(NotSavedOverUnreadFileMessage(state_.dataFile, state_.dataFileProblem));
        break;
    case SaveResult::WriteFailed:
        user_.NotifyError(WriteFailedMessage(state_.dataFile));
        break;
    }
}

bool MainPresenter::SaveForSessionEnd() {
    // With no document, after ExitWithoutSaving say, there is nothing to lose, so this reports
    // success.
    return !state_.document || SaveDataFile(*state_.document) == SaveResult::Saved;
}

void MainPresenter::Refresh() {
    // Refreshes the deepest level still selected: period, then teacher, then the whole program.
    if (PeriodIndex())
        RefreshPeriodLevel();
    else if (TeacherIndex())
        RefreshTeacherLevel();
    else
        Initialise();
}

void MainPresenter::ExitSaving() {
    view_.Close(true);
}

void MainPresenter::ExitWithoutSaving() {
    if (!user_.Confirm(kConfirmDiscard))
        return;
    // Dropping the document first makes later save paths do nothing.
    state_.document.reset();
    view_.Close(false);
}

// The program has one way of computing the points: no calculation reads the flag, and
// the refreshed view is the command's visible effect.
void MainPresenter::SwitchCalculationMethod() {
    state_.calculationMethod = !state_.calculationMethod;
    RefreshTeacherLevel();
}

void MainPresenter::ReportAll() {
    user_.RunReport(0);
}

// The teacher selector's entry is the teacher's number; none selected means all.
void MainPresenter::ReportSelected() {
    const auto teacher = TeacherIndex();
    // The number matches RunCommand's report ids: teacher index 2 is reported as 3, like id 503.
    user_.RunReport(teacher ? static_cast<unsigned>(*teacher + 1) : 0u);
}

void MainPresenter::Help() {
    user_.OpenHelp();
}
void MainPresenter::Email() {
    user_.OpenExternal(kSupportMailLink);
}
void MainPresenter::Forum() {
    user_.OpenExternal(kForumPage);
}
void MainPresenter::Donate() {
    user_.OpenExternal(kDonationPage);
}
// The maps window needs no teacher; each use opens another one.
void MainPresenter::Maps() {
    user_.OpenMaps();
}
// The statistics chart the selected teacher's points.
void MainPresenter::Statistics() {
    if (!RequireTeacher(kNoTeacher))
        return;
    // RequireTeacher succeeded, so the index is present.
    user_.OpenStatistics(*TeacherIndex());
}
void MainPresenter::RemoteAssistance() {
    // A false result from StartRemoteAssistance is the only case that shows the message.
    if (!user_.StartRemoteAssistance())
        user_.Notify(kRemoteAssistanceMissing);
}

void MainPresenter::About() {
    const XmlVersion xml = GetXmlVersion();
    // The XML library's version is shown as major.minor after the title and credit lines.
    user_.Balloon(std::string(kProgramTitle) + "\r\n" + kCreditLine + "\r\n\r\nXML Version " +
                  FormatUnsigned(xml.major) + "." + FormatUnsigned(xml.minor));
}

void MainPresenter::CheckForUpdates() {
    user_.CheckForUpdates();
}

} // namespace tesvo
