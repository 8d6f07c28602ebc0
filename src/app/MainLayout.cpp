/*
 * Computes where each main-window control goes from the client area's width, height and the top
 * edge. The selectors take 33%, 33% and 34% of the width, the list starts 30 below the top, and
 * the report button takes the bottom 25 pixels.
 */
#include "app/MainLayout.h"

namespace tesvo {

int ControlsTop(bool ribbonInUse, int ribbonHeight, int toolBarBandHeight) {
    return ribbonInUse ? ribbonHeight + 2 : toolBarBandHeight + 3;
}

MainLayout LayOutMainWindow(int width, int height, int top) {
    constexpr int kSelectorHeight = 150; // with the drop-down list
    MainLayout layout;
    // Integer division can drop a pixel: at width 1001 the selectors get 330, 330 and 340, ending
    // at 1000.
    layout.selectors[0] = {0, top, width * 33 / 100, kSelectorHeight};
    layout.selectors[1] = {width * 33 / 100, top, width * 33 / 100, kSelectorHeight};
    layout.selectors[2] = {width * 66 / 100, top, width * 34 / 100, kSelectorHeight};
    layout.list = {0, top + 30, width - 2, height - top - 70};
    layout.reportButton = {0, height - 25, width, 25};
    return layout;
}

} // namespace tesvo
