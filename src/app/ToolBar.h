#pragma once
// The tool bar's buttons, left to right, and what its drop-down buttons show. The
// window (ToolBar_win) builds the real control from this table.
#include <array>

namespace tesvo {

enum class ToolButtonKind { DropDown, Button, Separator };

struct ToolButton {
    int image;   // index in the tool bar bitmap; -1 for the separator
    int command; // 0 for the separator
    ToolButtonKind kind;
    const char* text; // UTF-8, shown below the image
};

inline constexpr int kToolBarButtonCount = 8;
// The tool bar bitmap holds this many square images side by side.
inline constexpr int kToolBarImageCount = 8;

const std::array<ToolButton, kToolBarButtonCount>& ToolBarButtons();

// The drop-down buttons 671 to 674 show the menu bar's menu at position id - 670
// ("Εκπαιδευτικοί", "Περίοδοι", "Σχολεία", "Αναφορές"); -1 for every other command.
int DropDownMenuPosition(int command);

} // namespace tesvo
