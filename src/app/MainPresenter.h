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
    // The one-line input box; nullopt when cancelled. The text is at most 99 characters.
    virtual std::optional<std::string> AskText(const std::string& title, const std::string& prompt,
                                               const std::string& initial) = 0;
    // A tray balloon titled "Tesvo".
    virtual void Balloon(const std::string& text) = 0;
    // The unit editor on `unit`; 1 confirmed, 2 cancelled.
    virtual int EditUnit(XmlElement* unit) = 0;
    // The extra points dialog for teacher `teacherIndex` (from 0).
    virtual void EditExtraPoints(size_t teacherIndex) = 0;
    // Hands a web address, "mailto:" link or file to the shell.
    virtual void OpenExternal(const std::string& target) = 0;
};

} // namespace tesvo
