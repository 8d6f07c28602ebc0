/*
 * Holds the tool bar's fixed button table and the mapping from a drop-down command to its position
 * in the menu bar.
 */
#include "app/ToolBar.h"

#include "app/MainIds.h"

namespace tesvo {

const std::array<ToolButton, kToolBarButtonCount>& ToolBarButtons() {
    // Built on the first call and kept for the rest of the program. Each button's image index
    // equals its place in the table.
    static const std::array<ToolButton, kToolBarButtonCount> buttons = {{
        {0, CMD_DROPDOWN_TEACHERS, ToolButtonKind::DropDown, "Εκπαιδευτικοί"},
        {1, CMD_DROPDOWN_PERIODS, ToolButtonKind::DropDown, "Περίοδοι"},
        {2, CMD_DROPDOWN_UNITS, ToolButtonKind::DropDown, "Μονάδες"},
        {-1, 0, ToolButtonKind::Separator, ""},
        {4, CMD_DROPDOWN_REPORTS, ToolButtonKind::DropDown, "Εκτύπωση"},
        {5, CMD_STATISTICS, ToolButtonKind::Button, "Στατιστικά"},
        {6, CMD_MAPS, ToolButtonKind::Button, "Χάρτες"},
        {7, CMD_HELP, ToolButtonKind::Button, "Βοήθεια"},
    }};
    return buttons;
}

int DropDownMenuPosition(int command) {
    if (command >= CMD_DROPDOWN_TEACHERS && command <= CMD_DROPDOWN_REPORTS)
        return command - (CMD_DROPDOWN_TEACHERS - 1);
    return -1;
}

} // namespace tesvo
