#pragma once
// Where the main window's controls go for a client area of a given size: the three
// selectors side by side below the command band (33/33/34% of the width), the list
// below them and the report button along the bottom edge.

#include "base/ControlPlace.h"

namespace tesvo {

struct MainLayout {
    ControlPlace selectors[3]; // teacher, period, unit
    ControlPlace list;
    ControlPlace reportButton;
};

// The tool bar band's height at 96 dots per inch.
inline constexpr int kToolBarBandHeight = 80;

// The top edge of the selectors: below the ribbon (its latest reported height plus 2)
// when the ribbon is in use, otherwise below the tool bar band (its height plus 3).
int ControlsTop(bool ribbonInUse, int ribbonHeight, int toolBarBandHeight);

MainLayout LayOutMainWindow(int width, int height, int top);

} // namespace tesvo
