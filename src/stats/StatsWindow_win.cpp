/*
 * Hosts the statistics dialog: menu commands, Enter, Escape and tree selections become presenter
 * calls, and the presenter answers through the StatsView side of the same object. At init the tree
 * is built from the window menu's first popup, and a posted WM_SIZE makes the first layout. Each
 * layout moves the tree and asks the chart module for a chart window at the chart's place.
 */
#include "stats/StatsWindow_win.h"

#include <commctrl.h>

#include <string>

#include "charts/ChartWindow_win.h"
#include "stats/StatsIds.h"
#include "win/Dialog_win.h"
#include "win/WinText_win.h"

namespace tesvo {
namespace {

// Menu texts are read up to this many characters.
constexpr int kMenuTextLimit = 1000;

HTREEITEM InsertTreeItem(HWND tree, HTREEITEM parent, const std::wstring& text, int parameter,
                         bool hasChildren) {
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    // TVIF_CHILDREN with cChildren 1 gives an inner item its expand button before any child is
    // added; the parameter is what OnTreeSelection later receives.
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN;
    insert.item.pszText = const_cast<wchar_t*>(text.c_str());
    insert.item.lParam = parameter;
    insert.item.cChildren = hasChildren ? 1 : 0;
    return reinterpret_cast<HTREEITEM>(
        SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
}

// Every item of `menu` under `parent`, in menu order: a popup becomes an inner item
// (parameter 0) holding its own items, expanded; any other item a leaf whose
// parameter is its command.
void AddMenuToTree(HWND tree, HTREEITEM parent, HMENU menu) {
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        wchar_t text[kMenuTextLimit + 1] = {};
        MENUITEMINFOW item{};
        item.cbSize = sizeof(item);
        item.fMask = MIIM_STRING | MIIM_ID | MIIM_SUBMENU;
        item.dwTypeData = text;
        // cch leaves one place of the kMenuTextLimit + 1 buffer for the terminator, so a longer
        // text is cut rather than overrun.
        item.cch = kMenuTextLimit;
        // An item whose information cannot be read is skipped; the items after it still go in.
        if (!GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &item))
            continue;
        if (item.hSubMenu) {
            HTREEITEM inner = InsertTreeItem(tree, parent, text, 0, true);
            AddMenuToTree(tree, inner, item.hSubMenu);
            SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(inner));
        } else {
            InsertTreeItem(tree, parent, text, static_cast<int>(item.wID), false);
        }
    }
}

class StatsWindow final : public Dialog, private StatsView {
public:
    StatsWindow(HICON icon, StatsState& state, StatsSource source)
        : icon_(icon), presenter_(state, std::move(source), *this) {}

private:
    // Dialog. Enter and Escape arrive as commands 1 and 2 and count as statistics, as
    // every command up to 600 does; the window closes through its close box.
    bool OnInit() override;
    bool OnCommand(int id, int, HWND) override {
        presenter_.OnCommand(id);
        // Every command is reported as handled, whatever the presenter did with it.
        return true;
    }
    void OnOk() override { presenter_.OnCommand(IDOK); }
    void OnCancel() override { presenter_.OnCommand(IDCANCEL); }
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

    // StatsView
    void Notify(const std::string& text) override {
        MessageBoxW(Handle(), Widen(text).c_str(), L"Tesvo", MB_OK | MB_ICONINFORMATION);
    }
    void ShowLayout(const StatsLayout& layout, const std::string& movieUrl) override;

    HWND Tree() const { return Item(IDC_STATS_TREE); }
    void BuildTree();
    void Resized();

    HICON icon_;
    StatsPresenter presenter_;
};

bool StatsWindow::OnInit() {
    SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
    SendMessageW(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
    BuildTree();
    // The chart's host is made by the first layout.
    PostMessageW(Handle(), WM_SIZE, 0, 0);
    return true;
}

// "Στατιστικά" at the top, holding the window menu's first popup.
void StatsWindow::BuildTree() {
    HWND tree = Tree();
    HTREEITEM root = InsertTreeItem(tree, TVI_ROOT, L"Στατιστικά", 0, true);
    MENUITEMINFOW first{};
    first.cbSize = sizeof(first);
    first.fMask = MIIM_SUBMENU;
    if (GetMenuItemInfoW(GetMenu(Handle()), 0, TRUE, &first) && first.hSubMenu)
        AddMenuToTree(tree, root, first.hSubMenu);
    SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root));
}

void StatsWindow::Resized() {
    RECT client{};
    GetClientRect(Handle(), &client);
    presenter_.OnResized(client.right - client.left, client.bottom - client.top);
}

INT_PTR StatsWindow::OnMessage(UINT message, WPARAM, LPARAM lParam, bool& handled) {
    handled = true;
    switch (message) {
    case WM_SIZE:
        Resized();
        return 0;
    case WM_CLOSE:
        // Ends the modal loop with result 0, which RunStatsWindow returns.
        End(0);
        return 0;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header && header->idFrom == IDC_STATS_TREE && header->code == TVN_SELCHANGEDW) {
            // The cast holds because NMTREEVIEWW begins with the NMHDR; the new item's parameter
            // is its command, or 0 for an inner item, which the presenter ignores.
            const auto* change = reinterpret_cast<const NMTREEVIEWW*>(lParam);
            presenter_.OnTreeSelection(static_cast<int>(change->itemNew.lParam));
            return 0;
        }
        break;
    }
    }
    handled = false;
    return 0;
}

void StatsWindow::ShowLayout(const StatsLayout& layout, const std::string& movieUrl) {
    const ControlPlace& tree = layout.tree;
    MoveWindow(Tree(), tree.x, tree.y, tree.width, tree.height, TRUE);
    ShowWindow(Tree(), SW_SHOW);
    const ControlPlace& chart = layout.chart;
    // RECT wants right and bottom edges: a chart at x 160 with width 640 ends at 800.
    const RECT place{chart.x, chart.y, chart.x + chart.width, chart.y + chart.height};
    // Called on every layout, so each resize or drawn statistic asks for the chart window again
    // with the current movie URL.
    charts::CreateChartWindow(Handle(), IDC_STATS_CHART, RGB(255, 255, 255), place, movieUrl);
}

} // namespace

INT_PTR RunStatsWindow(HWND owner, HICON icon, StatsState& state, StatsSource source) {
    // The window lives on this stack frame, so the presenter and the StatsView it implements last
    // exactly as long as RunModal.
    StatsWindow window(icon, state, std::move(source));
    return window.RunModal(owner, L"DIALOG_STATS");
}

} // namespace tesvo
