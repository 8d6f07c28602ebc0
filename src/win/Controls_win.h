#pragma once
// Helpers for the common controls every window uses: drop-down lists, list views,
// and placing a window over its owner. Texts are UTF-8 on this side.
#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/ControlPlace.h"

namespace tesvo {

// Moves several controls of one window in one step: the window is laid out and
// repainted once instead of once a control.
void PlaceControls(const std::vector<std::pair<HWND, ControlPlace>>& places);

// Replaces a drop-down list's entries and selects `selection` (-1: none). The list
// is not redrawn while it is filled.
void FillComboBox(HWND combo, const std::vector<std::string>& entries, int selection);
// Appends entries without touching the selection or the edit text.
void AddComboEntries(HWND combo, const std::vector<std::string>& entries);
// The selected entry, -1 when none.
int ComboSelection(HWND combo);
void SelectComboEntry(HWND combo, int entry);

// A list view column as the list shows it.
struct ListColumn {
    std::string title;
    int width = 0; // pixels
};
// Removes every column of a report-style list view and inserts `columns`.
void ReplaceListColumns(HWND list, const std::vector<ListColumn>& columns);
// Sizes a column to its cells (LVSCW_AUTOSIZE).
void FitListColumnToContents(HWND list, int column);
// Sizes a column to its cells and its title, whichever is wider. The title is
// measured here too, since not every list view implementation measures it for inner
// columns.
void FitListColumnToContentsAndTitle(HWND list, int column, const std::string& title);
// The first selected row, -1 when none.
int FirstSelectedRow(HWND list);

// Widths of texts in a window's font. GDI's extent of a run of Latin or Greek text is
// the sum of its characters' advances, so each character is asked for once and the
// rest is addition: fitting a column to thirty thousand cells costs no more than
// reading them.
class TextMeasure {
public:
    explicit TextMeasure(HWND window);
    ~TextMeasure();
    TextMeasure(const TextMeasure&) = delete;
    TextMeasure& operator=(const TextMeasure&) = delete;
    int Width(std::string_view utf8); // pixels

private:
    int Advance(char32_t character);

    HWND window_;
    HDC dc_;
    HGDIOBJ previousFont_ = nullptr;
    std::vector<int16_t> advances_; // per UTF-16 unit of the basic plane; -1: not asked yet
};

// Extra width LVSCW_AUTOSIZE gives a column beyond its widest text.
inline constexpr int kListCellPadding = 12;
// Extra width of a column header beyond its title.
inline constexpr int kListHeaderPadding = 16;

// Centres the window on its owner, kept within the owner's screen; a window without
// an owner stays where its template put it.
void CenterOnOwner(HWND window);

} // namespace tesvo
