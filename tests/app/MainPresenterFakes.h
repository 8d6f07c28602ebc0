#pragma once
// A window and a user for driving MainPresenter without Windows: the view mirrors what
// the presenter shows, the user answers from queues and records every exchange.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "app/AppState.h"
#include "app/MainPresenter.h"
#include "points/Schema.h"

namespace tesvo::test {

class FakeMainView : public MainView {
public:
    SelectorState selectors[3];
    ViewModel list;
    int listShows = 0;
    std::string reportButton;
    int selectedRow = -1;
    std::vector<std::vector<std::string>> menus; // every rebuild, in order
    int toolBarBuilds = 0;
    std::optional<bool> closedSaving;

    const SelectorState& Of(Selector s) const { return selectors[static_cast<int>(s)]; }

    void ShowSelector(Selector selector, const SelectorState& state) override {
        selectors[static_cast<int>(selector)] = state;
    }
    void ShowList(const ViewModel& model) override {
        list = model;
        ++listShows;
        selectedRow = -1; // a rebuilt list has no selection, as in the window
    }
    void SetReportButtonText(const std::string& text) override { reportButton = text; }
    int SelectedRow() const override { return selectedRow; }
    void RebuildMenu(const std::vector<std::string>& teacherNames) override {
        menus.push_back(teacherNames);
    }
    void RebuildToolBar() override { ++toolBarBuilds; }
    void Close(bool saveAtExit) override { closedSaving = saveAtExit; }
};

// Answers come from the queues; a question without a scripted answer fails the test
// and is answered No / Cancel, so a wrong flow cannot loop for ever.
class ScriptedUser : public MainUser {
public:
    std::deque<bool> yesNo;
    std::deque<bool> confirms;
    std::deque<std::optional<std::string>> texts;
    std::deque<std::function<UnitEditResult(XmlElement*)>> unitEdits;
    std::function<void(size_t)> onExtraPoints;
    // Every exchange, in order: "ask:", "confirm:", "notify:", "plain:", "text:",
    // "balloon:", "unit", "extra:", "open:", "report:", "help", "remote", "maps", "statistics:".
    std::vector<std::string> log;
    std::vector<std::string> textInitials; // the initial text of each input box
    std::vector<XmlElement*> editedUnits;
    // The update start counter and check; kept out of `log`, since every window
    // initialisation runs the counter.
    int updateSchedules = 0;
    bool scheduleCloses = false; // the schedule's check closes the program
    int updateChecks = 0;

    bool AskYesNo(const std::string& text) override {
        log.push_back("ask:" + text);
        return Next(yesNo, false, "AskYesNo: " + text);
    }
    bool Confirm(const std::string& text) override {
        log.push_back("confirm:" + text);
        return Next(confirms, false, "Confirm: " + text);
    }
    void Notify(const std::string& text) override { log.push_back("notify:" + text); }
    void NotifyPlain(const std::string& text) override { log.push_back("plain:" + text); }
    void NotifyError(const std::string& text) override { log.push_back("error:" + text); }
    std::optional<std::string> AskText(const std::string& title, const std::string& prompt,
                                       const std::string& initial) override {
        log.push_back("text:" + title + "|" + prompt);
        textInitials.push_back(initial);
        return Next(texts, std::optional<std::string>(), "AskText: " + title);
    }
    void Balloon(const std::string& text) override { log.push_back("balloon:" + text); }
    UnitEditResult EditUnit(XmlElement* unit) override {
        log.push_back("unit");
        editedUnits.push_back(unit);
        auto edit = Next(unitEdits, std::function<UnitEditResult(XmlElement*)>(), "EditUnit");
        return edit ? edit(unit) : UnitEditResult::Cancelled;
    }
    void EditExtraPoints(size_t teacherIndex) override {
        log.push_back("extra:" + std::to_string(teacherIndex));
        if (onExtraPoints)
            onExtraPoints(teacherIndex);
    }
    void OpenExternal(const std::string& target) override { log.push_back("open:" + target); }
    void RunReport(unsigned teacherNumber) override {
        log.push_back("report:" + std::to_string(teacherNumber));
    }
    void OpenHelp() override { log.push_back("help"); }
    bool remoteAssistanceAvailable = false;
    bool StartRemoteAssistance() override {
        log.push_back("remote");
        return remoteAssistanceAvailable;
    }
    void OpenMaps() override { log.push_back("maps"); }
    void OpenStatistics(size_t teacherIndex) override {
        log.push_back("statistics:" + std::to_string(teacherIndex));
    }
    bool RunUpdateSchedule() override {
        ++updateSchedules;
        return scheduleCloses;
    }
    void CheckForUpdates() override { ++updateChecks; }

    // Log entries starting with `prefix`.
    size_t Count(const std::string& prefix) const {
        size_t count = 0;
        for (const std::string& entry : log)
            count += entry.compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
        return count;
    }

private:
    template <class T> T Next(std::deque<T>& queue, T fallback, const std::string& what) {
        if (queue.empty()) {
            ADD_FAILURE() << "unscripted question " << what;
            return fallback;
        }
        T answer = std::move(queue.front());
        queue.pop_front();
        return answer;
    }
};

// The unit editor confirmed with these values.
inline std::function<UnitEditResult(XmlElement*)> ConfirmUnit(const std::string& school, const std::string& m,
                                                   const std::string& p, const std::string& k) {
    return [=](XmlElement* unit) {
        unit->RemoveAllAttributes();
        unit->AddAttribute("t", "ΟΡΓΑΝΙΚΗ");
        unit->AddAttribute("s", school);
        unit->AddAttribute("m", m);
        unit->AddAttribute("d", "0");
        unit->AddAttribute("p", p);
        unit->AddAttribute("tesvo", k);
        return UnitEditResult::Confirmed;
    };
}

inline std::function<UnitEditResult(XmlElement*)> CancelUnit() {
    return [](XmlElement*) { return UnitEditResult::Cancelled; };
}

class MainPresenterTest : public ::testing::Test {
protected:
    AppState state;
    FakeMainView view;
    ScriptedUser user;
    MainPresenter presenter{state, view, user};

    void LoadText(const std::string& xml) {
        state.document = std::make_unique<XmlDocument>(xml, XmlDocument::FromText);
    }
    // tests/data/app-main.xml: teacher 0 with periods 2010 (two units) and 2008 (none),
    // teacher 1 without periods.
    void LoadMain() { LoadText(ReadDataFile("app-main.xml")); }
    void LoadEmpty() { LoadText("<?xml version=\"1.0\" ?>\n<root />\n"); }

    XmlElement* Root() const { return state.document->GetRoot(); }
    XmlElement* TeacherAt(size_t i) const { return ChildAt(Root(), i); }
    XmlElement* PeriodAt(size_t t, size_t p) const { return ChildAt(TeacherAt(t), p); }
    std::string Document() const { return state.document->SaveToString(); }

    static std::vector<std::string> NamesOf(const XmlElement* parent,
                                            std::string_view attribute = kName) {
        std::vector<std::string> names;
        for (const XmlElement* child : parent->Children())
            names.push_back(ReadText(child, attribute));
        return names;
    }

    void Choose(Selector selector, int entry) {
        view.selectors[static_cast<int>(selector)].selection = entry;
        presenter.OnSelectorChanged(selector, entry);
    }
    void OpenTeacher(int t) { Choose(Selector::Teacher, t + 1); }
    void OpenPeriod(int t, int p) {
        OpenTeacher(t);
        Choose(Selector::Period, p + 1);
    }
    void DoubleClick(int row) {
        view.selectedRow = row;
        presenter.OnListDoubleClick();
    }

    // What the window shows is what the presenter holds.
    void ExpectWindowMirrorsPresenter() const {
        for (Selector s : {Selector::Teacher, Selector::Period, Selector::Unit}) {
            EXPECT_EQ(view.Of(s).entries, presenter.GetSelector(s).entries);
            EXPECT_EQ(view.Of(s).selection, presenter.GetSelector(s).selection);
        }
        EXPECT_EQ(FormatViewAsText(view.list), FormatViewAsText(presenter.List()));
    }
};

} // namespace tesvo::test
