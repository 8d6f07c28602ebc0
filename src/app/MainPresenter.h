#pragma once
// The main window's state and logic, without any window: the three selectors
// (teacher, period, unit), the view shown in the list, navigation, and every command.
// The window (MainWindow_win) shows what the presenter tells its MainView and hands
// user actions back; everything that needs an answer from the user goes through
// MainUser, so tests drive the presenter with scripted answers.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppState.h"
#include "points/UnitEditor.h"
#include "points/Views.h"
#include "xml/Xml.h"

namespace tesvo {

enum class Selector { Teacher = 0, Period = 1, Unit = 2 };

// One drop-down selector: its entries and the selected entry (-1: none).
struct SelectorState {
    std::vector<std::string> entries;
    int selection = -1;
};

// What the presenter shows. The window mirrors these calls onto its controls.
class MainView {
public:
    virtual ~MainView() = default;
    virtual void ShowSelector(Selector selector, const SelectorState& state) = 0;
    virtual void ShowList(const ViewModel& model) = 0;
    virtual void SetReportButtonText(const std::string& text) = 0;
    // The first selected row of the list, -1 when none.
    virtual int SelectedRow() const = 0;
    // The per-teacher report entries of the menu follow the teachers.
    virtual void RebuildMenu(const std::vector<std::string>& teacherNames) = 0;
    // The tool bar is built anew at every window initialisation (where it is shown).
    virtual void RebuildToolBar() = 0;
    // Ends the main window; `saveAtExit` false after "exit without saving".
    virtual void Close(bool saveAtExit) = 0;
};

// What the presenter asks of the user and of the rest of the program.
class MainUser {
public:
    virtual ~MainUser() = default;
    // Yes/No question with an information icon; true on Yes.
    virtual bool AskYesNo(const std::string& text) = 0;
    // Confirmation (exclamation icon, No the default); goes ahead on anything but No.
    virtual bool Confirm(const std::string& text) = 0;
    // Information message with an OK button.
    virtual void Notify(const std::string& text) = 0;
    // The save refusal: no caption of its own and only an OK button.
    virtual void NotifyPlain(const std::string& text) = 0;
    // A failure the user must know of (a file that could not be written): error icon.
    virtual void NotifyError(const std::string& text) = 0;
    // The one-line input box; nullopt when cancelled. The text is at most 99 characters.
    virtual std::optional<std::string> AskText(const std::string& title, const std::string& prompt,
                                               const std::string& initial) = 0;
    // A tray balloon titled "Tesvo".
    virtual void Balloon(const std::string& text) = 0;
    // The unit editor on `unit`.
    virtual UnitEditResult EditUnit(XmlElement* unit) = 0;
    // The extra points dialog for teacher `teacherIndex` (from 0).
    virtual void EditExtraPoints(size_t teacherIndex) = 0;
    // Hands a web address, "mailto:" link or file to the shell.
    virtual void OpenExternal(const std::string& target) = 0;
    // The HTML service report of teacher number `teacherNumber` (from 1); 0 for all.
    virtual void RunReport(unsigned teacherNumber) = 0;
    // The help page.
    virtual void OpenHelp() = 0;
    // The system's remote assistance, the user inviting a helper; false where the
    // system has none.
    virtual bool StartRemoteAssistance() = 0;
    // A new maps window (another one at every call).
    virtual void OpenMaps() = 0;
    // The statistics window, modal, for teacher `teacherIndex` (from 0).
    virtual void OpenStatistics(size_t teacherIndex) = 0;
    // The update start counter of each window initialisation, which may offer the
    // update check; true when the program is closing for an update.
    virtual bool RunUpdateSchedule() = 0;
    // "Έλεγχος Αναβαθμίσεων...".
    virtual void CheckForUpdates() = 0;
};

// What the main list shows.
enum class ListView { None, Teachers, Periods, Units };

class MainPresenter {
public:
    MainPresenter(AppState& state, MainView& view, MainUser& user);

    // Window initialisation, run again at every return to the teachers view: the
    // menu's per-teacher report entries, the update start counter, then the teachers
    // view (unless the program is closing for an update), then the tool bar.
    void Initialise();
    // The user picked `entry` of a selector (-1: none).
    void OnSelectorChanged(Selector selector, int entry);
    // Double click on the main list: opens the first selected row.
    void OnListDoubleClick();
    // Runs a command of the main window; false when `id` is none of its commands.
    bool RunCommand(int id);
    // Shows the current level again from the document (after a command failed midway).
    void Refresh();
    // Windows is ending the session: the data is saved as at a normal exit, without
    // asking anything (no message can be shown now). True when nothing was left unsaved.
    bool SaveForSessionEnd();

    const SelectorState& GetSelector(Selector selector) const;
    const ViewModel& List() const { return list_; }
    ListView Shown() const { return shown_; }

private:
    using Handler = void (MainPresenter::*)();
    static Handler HandlerFor(int id);

    // Navigation
    void OnTeacherSelected();
    void OnPeriodSelected();
    void OnUnitSelected();
    void RefreshTeacherLevel() { OnTeacherSelected(); }
    void RefreshPeriodLevel() { OnPeriodSelected(); }
    void ShowTeachersView();
    void OpenTeacher(size_t teacherIndex);
    void OpenPeriod(size_t teacherIndex, size_t periodIndex);
    void EditUnitAt(size_t unitIndex);
    void AddTeacherFlow();
    void AddPeriodFlow();
    void AddUnitFlow();

    // Selectors and list
    SelectorState& SelectorOf(Selector selector);
    void SetSelector(Selector selector, SelectorState state);
    void Select(Selector selector, int entry);
    void SelectLastAndRaise(Selector selector);
    void ShowModel(ListView kind, ViewModel model);

    // The current teacher, period and unit row, from the selectors and the list.
    XmlElement* Root() const;
    std::optional<size_t> TeacherIndex() const;
    std::optional<size_t> PeriodIndex() const;
    XmlElement* Teacher() const;
    XmlElement* Period() const;
    std::optional<size_t> SelectedUnitRow() const;
    // The same, telling the user with `message` when it is missing.
    XmlElement* RequireTeacher(const char* message);
    XmlElement* RequirePeriod(const char* teacherMessage, const char* periodMessage);
    XmlElement* RequireUnit(const char* teacherMessage);

    // Commands
    void AddTeacher();
    void DeleteTeacher();
    void ExtraPoints();
    void AddPeriod();
    void DeletePeriod();
    void SortPeriods();
    void RenamePeriod();
    void AddUnit();
    void DeleteUnit();
    void CopyTeacher() { CopyOrCut(ElementClipboard::Teacher, false); }
    void CutTeacher() { CopyOrCut(ElementClipboard::Teacher, true); }
    void PasteTeacher() { Paste(ElementClipboard::Teacher); }
    void CopyPeriod() { CopyOrCut(ElementClipboard::Period, false); }
    void CutPeriod() { CopyOrCut(ElementClipboard::Period, true); }
    void PastePeriod() { Paste(ElementClipboard::Period); }
    void CopyUnit() { CopyOrCut(ElementClipboard::Unit, false); }
    void CutUnit() { CopyOrCut(ElementClipboard::Unit, true); }
    void PasteUnit() { Paste(ElementClipboard::Unit); }
    void CopyOrCut(ElementClipboard::Kind kind, bool cut);
    XmlElement* RequireForCopy(ElementClipboard::Kind kind);
    void Paste(ElementClipboard::Kind kind);
    XmlElement* RequireForPaste(ElementClipboard::Kind kind);
    void SaveNow();
    void ExitSaving();
    void ExitWithoutSaving();
    void SwitchCalculationMethod();
    void ReportAll();
    void ReportSelected();
    void Help();
    void Email();
    void Forum();
    void Donate();
    void Maps();
    void Statistics();
    void RemoteAssistance();
    void About();
    void CheckForUpdates();

    AppState& state_;
    MainView& view_;
    MainUser& user_;
    SelectorState selectors_[3];
    ViewModel list_;
    ListView shown_ = ListView::None;
};

} // namespace tesvo
