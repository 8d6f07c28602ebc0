/*
 * Handles common-control chores for UTF-8 callers: moving several controls in one batch, filling
 * and reading drop-down lists, replacing and sizing list view columns, and centring a window over
 * its owner. TextMeasure keeps the window's DC, with the window font selected, for its whole life.
 * It caches each character's advance, so one instance can measure many texts cheaply.
 */
#include "win/Controls_win.h"

#include <commctrl.h>

#include <algorithm>

#include "win/WinText_win.h"

namespace tesvo {

void PlaceControls(const std::vector<std::pair<HWND, ControlPlace>>& places) {
    // The count only sizes the batch's first allocation; null controls are skipped below.
    HDWP batch = BeginDeferWindowPos(static_cast<int>(places.size()));
    for (const auto& [control, place] : places) {
        if (!control)
            continue;
        // Each DeferWindowPos returns the handle to use next. Once it returns null, this control
        // and all later ones are moved directly.
        if (batch)
            batch = DeferWindowPos(batch, control, nullptr, place.x, place.y, place.width,
                                   place.height, SWP_NOZORDER | SWP_NOACTIVATE);
        // Without a batch (out of memory) each control is moved on its own.
        if (!batch)
            MoveWindow(control, place.x, place.y, place.width, place.height, TRUE);
    }
    if (batch)
        EndDeferWindowPos(batch);
}

void FillComboBox(HWND combo, const std::vector<std::string>& entries, int selection) {
    // Redraw stays off while entries are replaced. It is then turned back on and the whole control
    // invalidated, so the list paints once.
    SendMessageW(combo, WM_SETREDRAW, FALSE, 0);
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    AddComboEntries(combo, entries);
    SelectComboEntry(combo, selection);
    SendMessageW(combo, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(combo, nullptr, TRUE);
}

// A drop-down list of plain texts keeps its entries in its list box, and CB_ADDSTRING
// only hands each one on: adding them to the list box directly halves the messages,
// which counts when a period holds thousands of units. Lists that change case or draw
// their entries themselves are left to the combo box.
void AddComboEntries(HWND combo, const std::vector<std::string>& entries) {
    HWND target = combo;
    UINT message = CB_ADDSTRING;
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    const LONG_PTR style = GetWindowLongPtrW(combo, GWL_STYLE);
    const LONG_PTR ownStyles = CBS_LOWERCASE | CBS_UPPERCASE | CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE;
    // When the list box handle cannot be had, the entries go through CB_ADDSTRING as usual.
    if (!(style & ownStyles) && GetComboBoxInfo(combo, &info) && info.hwndList) {
        target = info.hwndList;
        message = LB_ADDSTRING;
    }
    WideText text;
    for (const std::string& entry : entries)
        SendMessageW(target, message, 0, reinterpret_cast<LPARAM>(text.Of(entry)));
}

int ComboSelection(HWND combo) {
    const LRESULT selection = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    return selection == CB_ERR ? -1 : static_cast<int>(selection);
}

void SelectComboEntry(HWND combo, int entry) {
    // Passing -1 here clears the selection, as FillComboBox relies on.
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
}

void ReplaceListColumns(HWND list, const std::vector<ListColumn>& columns) {
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    // Columns are counted through the header control. Each deletion removes column 0, so deleting
    // that many times from the front empties the list. With no header, nothing is deleted.
    int count = header ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
    while (count-- > 0)
        SendMessageW(list, LVM_DELETECOLUMN, 0, 0);
    for (size_t c = 0; c < columns.size(); ++c) {
        std::wstring title = Widen(columns[c].title);
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        column.pszText = title.data();
        column.cx = columns[c].width;
        column.iSubItem = static_cast<int>(c);
        SendMessageW(list, LVM_INSERTCOLUMNW, c, reinterpret_cast<LPARAM>(&column));
    }
}

void FitListColumnToContents(HWND list, int column) {
    ListView_SetColumnWidth(list, column, LVSCW_AUTOSIZE);
}

void FitListColumnToContentsAndTitle(HWND list, int column, const std::string& title) {
    ListView_SetColumnWidth(list, column, LVSCW_AUTOSIZE_USEHEADER);
    const int contents = ListView_GetColumnWidth(list, column);
    const std::wstring text = Widen(title);
    // The title gets the same 16 pixels as kListHeaderPadding. Example: cells autosize to 80 and
    // the title measures 90, so 106 wins and the column is set to 106.
    const int header = ListView_GetStringWidth(list, text.c_str()) + 16;
    if (header > contents)
        ListView_SetColumnWidth(list, column, header);
}

int FirstSelectedRow(HWND list) {
    return static_cast<int>(ListView_GetNextItem(list, -1, LVNI_SELECTED));
}

TextMeasure::TextMeasure(HWND window)
    : window_(window), dc_(GetDC(window)), advances_(0x10000, -1) {
    const auto font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
    if (dc_ && font)
        previousFont_ = SelectObject(dc_, font);
}

TextMeasure::~TextMeasure() {
    if (!dc_)
        return;
    if (previousFont_)
        SelectObject(dc_, previousFont_);
    ReleaseDC(window_, dc_);
}

int TextMeasure::Advance(char32_t character) {
    // Characters outside the basic plane are measured each time and never cached. Example: U+1F600
    // minus 0x10000 is 0xF600, which gives the pair 0xD83D and 0xDE00.
    if (character >= 0x10000) {
        // Outside the basic plane (rare here): measured as the pair it is drawn from.
        const wchar_t pair[2] = {static_cast<wchar_t>(0xD800 + ((character - 0x10000) >> 10)),
                                 static_cast<wchar_t>(0xDC00 + ((character - 0x10000) & 0x3FF))};
        SIZE size{};
        return dc_ && GetTextExtentPoint32W(dc_, pair, 2, &size) ? size.cx : 0;
    }
    int16_t& cached = advances_[character];
    if (cached < 0) {
        INT width = 0;
        if (!dc_ || !GetCharWidth32W(dc_, character, character, &width))
            width = 0;
        // Widths are clamped to 0x7FFF to fit int16. A failed query caches 0, so it is not asked
        // again.
        cached = static_cast<int16_t>(std::min(width, 0x7FFF));
    }
    return cached;
}

int TextMeasure::Width(std::string_view utf8) {
    int width = 0;
    size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            width += Advance(lead);
            ++i;
            continue;
        }
        // The lead byte gives the length: 0xC0 to 0xDF two bytes, 0xE0 to 0xEF three, 0xF0 and up
        // four. A stray continuation byte (0x80 to 0xBF) gets length 1.
        const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // An invalid lead byte, or a sequence cut off by the end of the text, is measured as
        // U+FFFD and skipped one byte at a time.
        if (length == 1 || i + length > utf8.size()) {
            width += Advance(0xFFFD);
            ++i;
            continue;
        }
        // 0x7F >> length keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. Example: "é" is C3 A9, and 0x03 << 6 | 0x29 gives 0xE9.
        char32_t character = lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k)
            character = (character << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        width += Advance(character);
        i += length;
    }
    return width;
}

void CenterOnOwner(HWND window) {
    const HWND owner = GetWindow(window, GW_OWNER);
    if (!owner)
        return;
    RECT ownerRect{};
    RECT rect{};
    GetWindowRect(owner, &ownerRect);
    GetWindowRect(window, &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    // Example: an owner from x 0 to 800 and a window 200 wide give x = 300.
    int x = ownerRect.left + (ownerRect.right - ownerRect.left - width) / 2;
    int y = ownerRect.top + (ownerRect.bottom - ownerRect.top - height) / 2;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor)) {
        const RECT& work = monitor.rcWork;
        // Clamped into the work area. For a window wider than the area, max comes last, so the
        // left edge stays visible.
        x = std::max<int>(work.left, std::min<int>(x, work.right - width));
        y = std::max<int>(work.top, std::min<int>(y, work.bottom - height));
    }
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace tesvo
