#include "app/MainWindow_win.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <memory>

#include "app/BuiltCommands.h"
#include "app/Help.h"
#include "app/InputBox_win.h"
#include "app/MainIds.h"
#include "app/MainLayout.h"
#include "app/MainPresenter.h"
#include "app/RemoteAssistance_win.h"
#include "app/RibbonHost_win.h"
#include "app/ToolBar.h"
#include "app/ToolBar_win.h"
#include "points/ExtraPointsDialog_win.h"
#include "points/UnitEditorDialog_win.h"
#include "reports/ReportCommands_win.h"
#include "stats/MapsWindow_win.h"
#include "stats/StatsWindow_win.h"
#include "update/UpdateCommands_win.h"
#include "app/WebAddresses.h"
#include "win/Controls_win.h"
#include "win/Dialog_win.h"
#include "win/Menu_win.h"
#include "win/Resources_win.h"
#include "win/TrayIcon_win.h"
#include "win/WinText_win.h"
#include "base/Files.h"
#include "base/Text.h"

namespace tesvo {
namespace {

constexpr int kSelectorIds[] = {IDC_TEACHER_SELECTOR, IDC_PERIOD_SELECTOR, IDC_UNIT_SELECTOR};
constexpr int kMaxTeacherReportEntries = CMD_REPORT_LAST_TEACHER - CMD_REPORT_FIRST_TEACHER + 1;
constexpr UINT kDpiChangedMessage = 0x02E0; // WM_DPICHANGED

// Greys the entries of commands whose windows this version does not have, in every
// menu under `menu`.
void GreyCommandsNotBuilt(HMENU menu) {
    const int count = menu ? GetMenuItemCount(menu) : 0;
    for (int i = 0; i < count; ++i) {
        if (HMENU sub = GetSubMenu(menu, i)) {
            GreyCommandsNotBuilt(sub);
            continue;
        }
        const UINT id = GetMenuItemID(menu, i);
        if (id != static_cast<UINT>(-1) && !IsCommandBuilt(static_cast<int>(id)))
            EnableMenuItem(menu, static_cast<UINT>(i), MF_BYPOSITION | MF_GRAYED);
    }
}

class MainWindow final : public Dialog, private MainView, private MainUser {
public:
    MainWindow(AppState& state, HICON icon, RibbonFrameworkFactory ribbonFramework)
        : state_(state), icon_(icon), ribbonFramework_(std::move(ribbonFramework)),
          presenter_(state, *this, *this) {}

private:
    // Dialog
    bool OnInit() override;
    bool OnCommand(int id, int code, HWND control) override;
    void OnOk() override {}              // Enter does nothing here
    void OnCancel() override { End(1); } // Escape, the close box, Alt+F4: exit with saving
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    void OnFailureReported() override { presenter_.Refresh(); }

    void Layout();
    LRESULT OnRibbonEvent(const RibbonEvent& event);
    LRESULT OnToolBarNotice(const NMHDR& header);
    HWND List() const { return Item(IDC_MAIN_LIST); }
    void FillCell(NMLVDISPINFOW& request) const;
    void FitColumns(const ViewModel& model);

    // MainView
    void ShowSelector(Selector selector, const SelectorState& state) override;
    void ShowList(const ViewModel& model) override;
    void SetReportButtonText(const std::string& text) override;
    int SelectedRow() const override;
    void RebuildMenu(const std::vector<std::string>& teacherNames) override;
    void RebuildToolBar() override;
    void Close(bool saveAtExit) override { End(saveAtExit ? 1 : 2); }

    // MainUser
    int Ask(const std::string& text, UINT flags) const {
        return MessageBoxW(Handle(), Widen(text).c_str(), L"Tesvo", flags);
    }
    bool AskYesNo(const std::string& text) override {
        return Ask(text, MB_YESNO | MB_ICONINFORMATION) == IDYES;
    }
    bool Confirm(const std::string& text) override {
        return Ask(text, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDNO;
    }
    void Notify(const std::string& text) override { Ask(text, MB_OK | MB_ICONINFORMATION); }
    void NotifyPlain(const std::string& text) override {
        MessageBoxW(Handle(), Widen(text).c_str(), nullptr, MB_OK);
    }
    void NotifyError(const std::string& text) override { Ask(text, MB_OK | MB_ICONERROR); }
    std::optional<std::string> AskText(const std::string& title, const std::string& prompt,
                                       const std::string& initial) override {
        return RunInputBox(Handle(), icon_, title, prompt, initial);
    }
    void Balloon(const std::string& text) override { tray_.ShowBalloon("Tesvo", text); }
    UnitEditResult EditUnit(XmlElement* unit) override {
        return RunUnitEditor(Handle(), unit, state_.dataFolder);
    }
    void EditExtraPoints(size_t teacherIndex) override {
        if (state_.document)
            RunExtraPointsDialog(Handle(), *state_.document, teacherIndex);
    }
    void OpenExternal(const std::string& target) override {
        ShellExecuteW(Handle(), L"open", Widen(target).c_str(), nullptr, L".", SW_SHOWNORMAL);
    }
    void RunReport(unsigned teacherNumber) override {
        if (state_.document)
            RunReportCommand(Handle(), *state_.document, teacherNumber, state_.tempFolder, true);
    }
    void OpenHelp() override;
    bool StartRemoteAssistance() override { return tesvo::StartRemoteAssistance(Handle()); }
    void OpenMaps() override { OpenMapsWindow(Handle(), icon_); }
    void OpenStatistics(size_t teacherIndex) override {
        RunStatsWindow(Handle(), icon_, state_.stats,
                       StatsSource{state_.document ? state_.document->GetRoot() : nullptr,
                                   teacherIndex, PathToUtf8(state_.dataFolder)});
    }
    bool RunUpdateSchedule() override {
        return RunUpdateScheduleFor(Handle(), state_.dataFolder, kUpdateServer);
    }
    void CheckForUpdates() override { CheckForUpdatesFrom(Handle(), kUpdateServer); }

    AppState& state_;
    HICON icon_;
    RibbonFrameworkFactory ribbonFramework_;
    Ribbon ribbon_;
    int ribbonHeight_ = 0; // as the ribbon last reported it
    MainToolBar toolBar_;
    MainPresenter presenter_;
    TrayIcon tray_;
    // What the selectors show, so that only what changed is sent to them: a list of a
    // hundred thousand teachers is not refilled to rename its first entry.
    SelectorState shownSelectors_[3];
    // The rows the list shows; the list asks for each cell as it draws it.
    const ViewModel* model_ = nullptr;
};

bool MainWindow::OnInit() {
    SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
    SendMessageW(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
    ListView_SetExtendedListViewStyle(List(), LVS_EX_FULLROWSELECT);
    // The ribbon where the system's framework serves this window; otherwise the menu
    // and the tool bar, which window initialisation builds.
    if (ribbon_.SetUp(Handle(), ProgramInstance(), L"APPLICATION_RIBBON", ribbonFramework_))
        GreyCommandsNotBuilt(GetMenu(Handle()));
    tray_.Add(Handle(), icon_);
    presenter_.Initialise();
    Layout();
    return true;
}

bool MainWindow::OnCommand(int id, int code, HWND) {
    if (DropDownMenuPosition(id) >= 0) {
        ShowDropDownMenu(Handle(), id);
        return true;
    }
    for (int s = 0; s < 3; ++s) {
        if (id == kSelectorIds[s]) {
            if (code == CBN_SELCHANGE) {
                const int entry = static_cast<int>(SendMessageW(Item(id), CB_GETCURSEL, 0, 0));
                presenter_.OnSelectorChanged(static_cast<Selector>(s), entry);
            }
            return true;
        }
    }
    return presenter_.RunCommand(id);
}

INT_PTR MainWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    handled = true;
    if (message == RibbonEventMessage() && lParam)
        return OnRibbonEvent(*reinterpret_cast<const RibbonEvent*>(lParam));
    switch (message) {
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ENDSESSION:
        // The process ends when this returns, without the dialog's normal end: the
        // data is saved now, as at any exit, and the icon leaves the tray.
        if (wParam) {
            presenter_.SaveForSessionEnd();
            tray_.Remove();
        }
        return 0;
    case WM_SIZE:
        Layout();
        return 0;
    case WM_HELP:
        PostMessageW(Handle(), WM_COMMAND, CMD_HELP, 0);
        return TRUE;
    case kDpiChangedMessage:
        // Images and band for the new scale; the system then resizes the window.
        RebuildToolBar();
        handled = false;
        return 0;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->idFrom == IDC_TOOLBAR)
            return OnToolBarNotice(*header);
        if (header->idFrom != IDC_MAIN_LIST)
            break;
        if (header->code == NM_DBLCLK) {
            presenter_.OnListDoubleClick();
            return 0;
        }
        if (header->code == LVN_GETDISPINFOW) {
            FillCell(*reinterpret_cast<NMLVDISPINFOW*>(lParam));
            return 0;
        }
        break;
    }
    case WM_DESTROY:
        ribbon_.Close();
        tray_.Remove();
        break;
    }
    handled = false;
    return 0;
}

// Below the ribbon or the tool bar band: the selectors side by side, the list, and
// the report button along the bottom.
void MainWindow::Layout() {
    RECT client{};
    GetClientRect(Handle(), &client);
    toolBar_.FitWidth();
    const int top = ControlsTop(ribbon_.InUse(), ribbonHeight_, toolBar_.BandHeight());
    const MainLayout layout = LayOutMainWindow(client.right, client.bottom, top);
    PlaceControls({{Item(kSelectorIds[0]), layout.selectors[0]},
                   {Item(kSelectorIds[1]), layout.selectors[1]},
                   {Item(kSelectorIds[2]), layout.selectors[2]},
                   {List(), layout.list},
                   {Item(CMD_REPORT_SELECTED), layout.reportButton}});
}

// The ribbon's size change lays the window out below it; its commands run as menu
// choices do, and the message's result says whether the window had the command.
LRESULT MainWindow::OnRibbonEvent(const RibbonEvent& event) {
    switch (RouteRibbonEvent(FactsOf(event))) {
    case RibbonEventAction::FitToRibbon:
        if (const std::optional<int> height = RibbonHeightOf(event)) {
            ribbonHeight_ = *height;
            RECT client{};
            GetClientRect(Handle(), &client);
            SendMessageW(Handle(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
        }
        return 0;
    case RibbonEventAction::RunCommand:
        return OnCommand(static_cast<int>(event.id), 0, nullptr) ? 1 : 0;
    case RibbonEventAction::Ignore:
        break;
    }
    return 0;
}

// A drop-down arrow was pressed: the button's command shows its menu.
LRESULT MainWindow::OnToolBarNotice(const NMHDR& header) {
    if (header.code != TBN_DROPDOWN)
        return 0;
    const auto& notice = reinterpret_cast<const NMTOOLBARW&>(header);
    SendMessageW(Handle(), WM_COMMAND, MAKEWPARAM(notice.iItem, 0), 0);
    return TBDDRET_DEFAULT;
}

// Entries that differ are replaced one by one when the count stays the same (opening
// a teacher only renames entry 0); otherwise the list is filled anew.
void MainWindow::ShowSelector(Selector selector, const SelectorState& state) {
    const int index = static_cast<int>(selector);
    HWND combo = Item(kSelectorIds[index]);
    SelectorState& shown = shownSelectors_[index];
    if (shown.entries.size() != state.entries.size()) {
        SendMessageW(combo, CB_RESETCONTENT, 0, 0);
        SendMessageW(combo, CB_INITSTORAGE, state.entries.size(), state.entries.size() * 64);
        FillComboBox(combo, state.entries, state.selection);
    } else {
        for (size_t i = 0; i < state.entries.size(); ++i) {
            if (shown.entries[i] == state.entries[i])
                continue;
            SendMessageW(combo, CB_DELETESTRING, i, 0);
            SendMessageW(combo, CB_INSERTSTRING, i,
                         reinterpret_cast<LPARAM>(Widen(state.entries[i]).c_str()));
        }
        SelectComboEntry(combo, state.selection);
    }
    shown = state;
}

// The list holds no texts of its own (an owner-data list): setting the row count is
// all that filling it costs, and each cell is read from the model as it is drawn.
void MainWindow::ShowList(const ViewModel& model) {
    HWND list = List();
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    ListView_DeleteAllItems(list);
    model_ = &model;
    std::vector<ListColumn> columns;
    columns.reserve(model.columns.size());
    for (const ViewColumn& column : model.columns)
        columns.push_back({column.title, column.width});
    ReplaceListColumns(list, columns);
    ListView_SetItemCountEx(list, static_cast<int>(model.rows.size()), LVSICF_NOINVALIDATEALL);
    FitColumns(model);
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

void MainWindow::FillCell(NMLVDISPINFOW& request) const {
    LVITEMW& item = request.item;
    if (!(item.mask & LVIF_TEXT) || !item.pszText || item.cchTextMax <= 0)
        return;
    item.pszText[0] = L'\0';
    if (!model_ || item.iItem < 0 || static_cast<size_t>(item.iItem) >= model_->rows.size())
        return;
    const auto& row = model_->rows[static_cast<size_t>(item.iItem)];
    if (item.iSubItem < 0 || static_cast<size_t>(item.iSubItem) >= row.size())
        return;
    const std::u16string text = CutUtf16(Utf8ToUtf16(row[static_cast<size_t>(item.iSubItem)]),
                                         static_cast<size_t>(item.cchTextMax) - 1);
    std::copy(text.begin(), text.end(), item.pszText);
    item.pszText[text.size()] = L'\0';
}

// Columns that fit their contents are measured from the model's texts, as wide as the
// widest cell (and the title, where the column says so).
void MainWindow::FitColumns(const ViewModel& model) {
    HWND list = List();
    TextMeasure measure(list);
    for (size_t c = 0; c < model.columns.size(); ++c) {
        const ViewColumn& column = model.columns[c];
        if (column.fit == ViewColumn::Fit::Fixed)
            continue;
        int widest = 0;
        for (const auto& row : model.rows) {
            if (c < row.size())
                widest = std::max(widest, measure.Width(row[c]));
        }
        int width = widest + kListCellPadding;
        if (column.fit == ViewColumn::Fit::ContentsAndHeader)
            width = std::max(width, measure.Width(column.title) + kListHeaderPadding);
        ListView_SetColumnWidth(list, static_cast<int>(c), width);
    }
}

void MainWindow::SetReportButtonText(const std::string& text) {
    SetItemText(CMD_REPORT_SELECTED, text);
}

int MainWindow::SelectedRow() const {
    return FirstSelectedRow(List());
}

// A menu entry takes "&" for the mark of its shortcut letter; a name shows its own.
std::wstring MenuEntryText(const std::string& name) {
    std::wstring text;
    for (wchar_t c : Widen(name)) {
        text += c;
        if (c == L'&')
            text += L'&';
    }
    return text;
}

// With the ribbon the window keeps the menu of its template.
void MainWindow::RebuildMenu(const std::vector<std::string>& teacherNames) {
    if (ribbon_.InUse())
        return;
    OwnedMenu menu(LoadMenuW(ProgramInstance(), L"MENU_1"));
    if (!menu)
        return;
    HMENU reports = GetSubMenu(menu.Get(), 4);
    const size_t count = std::min<size_t>(teacherNames.size(), kMaxTeacherReportEntries);
    for (size_t i = 0; i < count; ++i)
        AppendMenuW(reports, MF_STRING, CMD_REPORT_FIRST_TEACHER + i,
                    MenuEntryText(teacherNames[i]).c_str());
    GreyCommandsNotBuilt(menu.Get());
    menu.AttachTo(Handle());
}

void MainWindow::RebuildToolBar() {
    if (!ribbon_.InUse())
        toolBar_.Build(Handle());
}

// The help page, the program's resource "HELP", opened from a copy in the temporary
// folder: browsers of today (and Wine's) no longer show "res://" pages.
void MainWindow::OpenHelp() {
    const std::filesystem::path copy = WriteHelpCopy(state_.tempFolder);
    if (!copy.empty())
        ShellExecuteW(Handle(), L"open", copy.c_str(), nullptr, L".", SW_SHOWMAXIMIZED);
}

} // namespace

INT_PTR RunMainWindow(AppState& state, HICON icon) {
    return RunMainWindow(state, icon, CreateSystemRibbonFramework);
}

INT_PTR RunMainWindow(AppState& state, HICON icon, const RibbonFrameworkFactory& ribbonFramework) {
    MainWindow window(state, icon, ribbonFramework);
    return window.RunModal(nullptr, L"DIALOG_1");
}

} // namespace tesvo
