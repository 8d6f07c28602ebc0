#include "app/MainWindow_win.h"

#include <commctrl.h>
#include <shellapi.h>

#include <memory>

#include "MainIds.h"
#include "app/Dialog_win.h"
#include "app/Help.h"
#include "app/InputBox_win.h"
#include "app/MainPresenter.h"
#include "app/SystemFolders_win.h"
#include "app/TrayIcon_win.h"
#include "app/WinText_win.h"
#include "points/ExtraPointsDialog_win.h"
#include "points/UnitEditorDialog_win.h"
#include "reports/ReportCommands_win.h"

namespace tesvo {
namespace {

constexpr int kSelectorIds[] = {IDC_TEACHER_SELECTOR, IDC_PERIOD_SELECTOR, IDC_UNIT_SELECTOR};
constexpr int kMaxTeacherReportEntries = CMD_REPORT_LAST_TEACHER - CMD_REPORT_FIRST_TEACHER + 1;

class MainWindow final : public Dialog, private MainView, private MainUser {
public:
    MainWindow(AppState& state, HICON icon)
        : state_(state), icon_(icon), presenter_(state, *this, *this) {}
    ~MainWindow() override {
        if (menu_)
            DestroyMenu(menu_);
    }

private:
    // Dialog
    bool OnInit() override;
    bool OnCommand(int id, int code, HWND control) override;
    void OnOk() override {}              // Enter does nothing here
    void OnCancel() override { End(1); } // Escape, the close box, Alt+F4: exit with saving
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

    void Layout();
    HWND List() const { return Item(IDC_MAIN_LIST); }

    // MainView
    void ShowSelector(Selector selector, const SelectorState& state) override;
    void ShowList(const ViewModel& model) override;
    void SetReportButtonText(const std::string& text) override;
    int SelectedRow() const override;
    void RebuildMenu(const std::vector<std::string>& teacherNames) override;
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
    std::optional<std::string> AskText(const std::string& title, const std::string& prompt,
                                       const std::string& initial) override {
        return RunInputBox(Handle(), icon_, title, prompt, initial);
    }
    void Balloon(const std::string& text) override { tray_.ShowBalloon("Tesvo", text); }
    int EditUnit(XmlElement* unit) override {
        return RunUnitEditor(Handle(), unit, state_.dataFolder);
    }
    void EditExtraPoints(size_t teacherIndex) override {
        if (state_.document)
            RunExtraPointsDialog(Handle(), *state_.document, static_cast<unsigned>(teacherIndex));
    }
    void OpenExternal(const std::string& target) override {
        ShellExecuteW(Handle(), L"open", Widen(target).c_str(), nullptr, L".", SW_SHOWNORMAL);
    }
    void RunReport(unsigned teacherNumber) override {
        if (state_.document)
            RunReportCommand(Handle(), *state_.document, teacherNumber, state_.tempFolder, true);
    }
    void OpenHelp() override;

    AppState& state_;
    HICON icon_;
    MainPresenter presenter_;
    TrayIcon tray_;
    HMENU menu_ = nullptr;
};

bool MainWindow::OnInit() {
    SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
    SendMessageW(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
    ListView_SetExtendedListViewStyle(List(), LVS_EX_FULLROWSELECT);
    tray_.Add(Handle(), icon_);
    presenter_.Initialise();
    Layout();
    return true;
}

bool MainWindow::OnCommand(int id, int code, HWND) {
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

INT_PTR MainWindow::OnMessage(UINT message, WPARAM, LPARAM lParam, bool& handled) {
    handled = true;
    switch (message) {
    case WM_SIZE:
        Layout();
        return 0;
    case WM_HELP:
        PostMessageW(Handle(), WM_COMMAND, CMD_HELP, 0);
        return TRUE;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->idFrom == IDC_MAIN_LIST && header->code == NM_DBLCLK) {
            presenter_.OnListDoubleClick();
            return 0;
        }
        break;
    }
    case WM_DESTROY:
        tray_.Remove();
        break;
    }
    handled = false;
    return 0;
}

// Selectors side by side across the top (33/33/34%), the list below, the report
// button along the bottom. There is no tool bar band in this version, so the
// selectors start near the top edge.
void MainWindow::Layout() {
    RECT client{};
    GetClientRect(Handle(), &client);
    const int w = client.right;
    const int h = client.bottom;
    const int top = 2;
    MoveWindow(Item(IDC_TEACHER_SELECTOR), 0, top, w * 33 / 100, 150, TRUE);
    MoveWindow(Item(IDC_PERIOD_SELECTOR), w * 33 / 100, top, w * 33 / 100, 150, TRUE);
    MoveWindow(Item(IDC_UNIT_SELECTOR), w * 66 / 100, top, w * 34 / 100, 150, TRUE);
    MoveWindow(List(), 0, top + 30, w - 2, h - top - 70, TRUE);
    MoveWindow(Item(CMD_REPORT_SELECTED), 0, h - 25, w, 25, TRUE);
}

void MainWindow::ShowSelector(Selector selector, const SelectorState& state) {
    HWND combo = Item(kSelectorIds[static_cast<int>(selector)]);
    SendMessageW(combo, WM_SETREDRAW, FALSE, 0);
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (const std::string& entry : state.entries)
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(entry).c_str()));
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(state.selection), 0);
    SendMessageW(combo, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(combo, nullptr, TRUE);
}

// Wide enough for the cells and for the header's title. The title is measured here
// too, since not every list view implementation measures it for inner columns.
void FitContentsAndHeader(HWND list, int column, const std::string& title) {
    ListView_SetColumnWidth(list, column, LVSCW_AUTOSIZE_USEHEADER);
    const int contents = ListView_GetColumnWidth(list, column);
    const std::wstring text = Widen(title);
    const int header = ListView_GetStringWidth(list, text.c_str()) + 16;
    if (header > contents)
        ListView_SetColumnWidth(list, column, header);
}

void MainWindow::ShowList(const ViewModel& model) {
    HWND list = List();
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    ListView_DeleteAllItems(list);
    for (int column = 20; column >= 0; --column)
        ListView_DeleteColumn(list, column);
    for (size_t c = 0; c < model.columns.size(); ++c) {
        std::wstring title = Widen(model.columns[c].title);
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        column.pszText = title.data();
        column.cx = model.columns[c].width;
        column.iSubItem = static_cast<int>(c);
        SendMessageW(list, LVM_INSERTCOLUMNW, c, reinterpret_cast<LPARAM>(&column));
    }
    for (size_t r = 0; r < model.rows.size(); ++r) {
        const auto& row = model.rows[r];
        for (size_t c = 0; c < row.size(); ++c) {
            std::wstring text = Widen(row[c]);
            LVITEMW item{};
            item.mask = LVIF_TEXT;
            item.iItem = static_cast<int>(r);
            item.iSubItem = static_cast<int>(c);
            item.pszText = text.data();
            SendMessageW(list, c == 0 ? LVM_INSERTITEMW : LVM_SETITEMTEXTW, c == 0 ? 0 : r,
                         reinterpret_cast<LPARAM>(&item));
        }
    }
    for (size_t c = 0; c < model.columns.size(); ++c) {
        switch (model.columns[c].fit) {
        case ViewColumn::Fit::Contents:
            ListView_SetColumnWidth(list, static_cast<int>(c), LVSCW_AUTOSIZE);
            break;
        case ViewColumn::Fit::ContentsAndHeader:
            FitContentsAndHeader(list, static_cast<int>(c), model.columns[c].title);
            break;
        case ViewColumn::Fit::Fixed:
            break;
        }
    }
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

void MainWindow::SetReportButtonText(const std::string& text) {
    SetItemText(CMD_REPORT_SELECTED, text);
}

int MainWindow::SelectedRow() const {
    return static_cast<int>(ListView_GetNextItem(List(), -1, LVNI_SELECTED));
}

void MainWindow::RebuildMenu(const std::vector<std::string>& teacherNames) {
    HMENU menu = LoadMenuW(ProgramInstance(), L"MENU_1");
    if (!menu)
        return;
    HMENU reports = GetSubMenu(menu, 4);
    const size_t count = std::min<size_t>(teacherNames.size(), kMaxTeacherReportEntries);
    for (size_t i = 0; i < count; ++i)
        AppendMenuW(reports, MF_STRING, CMD_REPORT_FIRST_TEACHER + i,
                    Widen(teacherNames[i]).c_str());
    // Commands whose windows arrive in later versions.
    for (UINT later : {CMD_STATISTICS, CMD_UPDATE_CHECK, CMD_MAPS})
        EnableMenuItem(menu, later, MF_BYCOMMAND | MF_GRAYED);
    SetMenu(Handle(), menu);
    if (menu_)
        DestroyMenu(menu_);
    menu_ = menu;
}

// Wine has no HTML engine for "res://" pages unless its Gecko add-on is installed.
bool RunningUnderWine() {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// The help page from the program's own resources; where the system cannot show
// "res://" pages, a copy of the page from the temporary folder.
void MainWindow::OpenHelp() {
    if (!RunningUnderWine()) {
        const std::wstring address = L"res://" + ProgramFile().wstring() + L"/help";
        const auto result = reinterpret_cast<INT_PTR>(
            ShellExecuteW(Handle(), L"open", address.c_str(), nullptr, L".", SW_SHOWMAXIMIZED));
        if (result > 32)
            return;
    }
    const std::filesystem::path copy = WriteHelpCopy(state_.tempFolder);
    if (!copy.empty())
        ShellExecuteW(Handle(), L"open", copy.c_str(), nullptr, L".", SW_SHOWMAXIMIZED);
}

} // namespace

INT_PTR RunMainWindow(AppState& state, HICON icon) {
    MainWindow window(state, icon);
    return window.RunModal(nullptr, L"DIALOG_1");
}

} // namespace tesvo
