#pragma once
// The statistics window "DIALOG_STATS": a tree of statistics and the chart, a thin
// shell around StatsPresenter. Modal; what it remembers lives in `state`.
#include <windows.h>

#include "stats/StatsPresenter.h"

namespace tesvo {

// Runs the window modally, owned by `owner`. The "AX" window class and the chart
// component's class must be registered. Returns the dialog's result (-1 when it could
// not be made).
INT_PTR RunStatsWindow(HWND owner, HICON icon, StatsState& state, StatsSource source);

} // namespace tesvo
