// The main window's layout, its tool bar and the routing of ribbon events, without
// any window.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/MainIds.h"
#include "app/MainLayout.h"
#include "app/RibbonHost.h"
#include "app/ToolBar.h"

namespace tesvo {

// Lets gtest print a ControlPlace in failure messages; it sits in namespace tesvo so
// argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& out, const ControlPlace& box) {
    return out << "(" << box.x << ", " << box.y << ", " << box.width << " x " << box.height << ")";
}

namespace {

using namespace ribbon_codes;

// When the ribbon is not in use the ribbon's height is ignored and the controls start at 83, 3
// below an 80 high band; when it is in use they start 2 below the ribbon's height, here 117 plus 2
// is 119, and the band does not count.
TEST(MainLayout, ControlsStartBelowTheToolBarBandOrTheRibbon) {
    EXPECT_EQ(ControlsTop(false, 0, kToolBarBandHeight), 83);
    EXPECT_EQ(ControlsTop(false, 117, kToolBarBandHeight), 83); // a ribbon not in use
    EXPECT_EQ(ControlsTop(true, 0, kToolBarBandHeight), 2);     // before the ribbon reports
    EXPECT_EQ(ControlsTop(true, 117, 0), 119);
}

// The second selector starts where the first ends and the third takes the rest of the row; all
// three are 150 high.
TEST(MainLayout, SelectorsShareTheWidthAndTheListFillsTheRest) {
    const MainLayout layout = LayOutMainWindow(1000, 600, 83);
    EXPECT_EQ(layout.selectors[0], (ControlPlace{0, 83, 330, 150}));
    EXPECT_EQ(layout.selectors[1], (ControlPlace{330, 83, 330, 150}));
    EXPECT_EQ(layout.selectors[2], (ControlPlace{660, 83, 340, 150}));
    // The list starts 30 below the selectors, is 2 narrower than the window and ends 40 above the
    // bottom: 113 plus 447 is 560, 40 short of 600.
    EXPECT_EQ(layout.list, (ControlPlace{0, 113, 998, 447}));
    // The report button is 25 high at the foot of the window, across its full width.
    EXPECT_EQ(layout.reportButton, (ControlPlace{0, 575, 1000, 25}));

    // Narrow: fractions are cut, the three stay side by side.
    const MainLayout narrow = LayOutMainWindow(101, 200, 2);
    EXPECT_EQ(narrow.selectors[0], (ControlPlace{0, 2, 33, 150}));
    EXPECT_EQ(narrow.selectors[1], (ControlPlace{33, 2, 33, 150}));
    EXPECT_EQ(narrow.selectors[2], (ControlPlace{66, 2, 34, 150}));
    // Same rule when narrow: 32 plus 128 is 160, 40 short of 200.
    EXPECT_EQ(narrow.list, (ControlPlace{0, 32, 99, 128}));
}

// The expected order of the eight entries; the separator has no image, so image 3 is never used.
TEST(ToolBar, ButtonsLeftToRight) {
    struct Expected {
        int image;
        int command;
        ToolButtonKind kind;
        std::string text;
    };
    const Expected expected[] = {
        {0, 671, ToolButtonKind::DropDown, "Εκπαιδευτικοί"},
        {1, 672, ToolButtonKind::DropDown, "Περίοδοι"},
        {2, 673, ToolButtonKind::DropDown, "Μονάδες"},
        {-1, 0, ToolButtonKind::Separator, ""},
        {4, 674, ToolButtonKind::DropDown, "Εκτύπωση"},
        {5, 600, ToolButtonKind::Button, "Στατιστικά"},
        {6, 800, ToolButtonKind::Button, "Χάρτες"},
        {7, 691, ToolButtonKind::Button, "Βοήθεια"},
    };
    const auto& buttons = ToolBarButtons();
    // Checks the shown table and the image limit for each entry.
    for (size_t i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(buttons[i].image, expected[i].image);
        EXPECT_EQ(buttons[i].command, expected[i].command);
        EXPECT_EQ(buttons[i].kind, expected[i].kind);
        EXPECT_EQ(buttons[i].text, expected[i].text);
        EXPECT_LT(buttons[i].image, kToolBarImageCount);
    }
}

// Each drop-down from 671 to 674 shows the menu bar's menu at its position, 1 to 4; other commands
// have none, shown as -1.
TEST(ToolBar, DropDownsShowTheMenusOfTheMenuBar) {
    const std::pair<int, int> cases[] = {
        {671, 1},      {672, 2}, {673, 3}, {674, 4}, {670, -1}, {675, -1}, {CMD_STATISTICS, -1},
        {CMD_HELP, -1}};
    for (const auto& [command, position] : cases)
        EXPECT_EQ(DropDownMenuPosition(command), position) << command;
}

// Only the ribbon view type matters: create keeps the view, destroy forgets it, size measures it,
// and any other verb or type does nothing.
TEST(RibbonHost, ViewChangesKeepForgetOrMeasureTheRibbonView) {
    EXPECT_EQ(OnRibbonViewChanged(kViewTypeRibbon, kViewVerbCreate), RibbonViewChange::Keep);
    EXPECT_EQ(OnRibbonViewChanged(kViewTypeRibbon, kViewVerbDestroy), RibbonViewChange::Forget);
    EXPECT_EQ(OnRibbonViewChanged(kViewTypeRibbon, kViewVerbSize), RibbonViewChange::Measure);
    EXPECT_EQ(OnRibbonViewChanged(kViewTypeRibbon, 3), RibbonViewChange::Nothing); // error
    EXPECT_EQ(OnRibbonViewChanged(0, kViewVerbCreate), RibbonViewChange::Nothing);
}

// Only a size change of the ribbon view with a view attached, and an executed action with no view
// that is not a property update, reach the window.
TEST(RibbonHost, OnlySizeChangesAndExecutedActionsReachTheWindow) {
    struct Case {
        const char* what;
        RibbonEventFacts facts;
        RibbonEventAction action;
    };
    // Facts of a view callback.
    const auto view = [](unsigned type, unsigned verb) {
        RibbonEventFacts facts;
        facts.hasView = true;
        facts.viewType = type;
        facts.verb = verb;
        return facts;
    };
    // Facts of a command callback, without a view.
    const auto command = [](unsigned type, unsigned verb, bool updateProperty = false) {
        RibbonEventFacts facts;
        facts.commandType = type;
        facts.verb = verb;
        facts.isUpdateProperty = updateProperty;
        return facts;
    };
    // The same size change with no view is ignored.
    RibbonEventFacts sizeWithoutView = view(kViewTypeRibbon, kViewVerbSize);
    sizeWithoutView.hasView = false;
    // An action is ignored when a view comes with it.
    RibbonEventFacts actionWithView = command(kCommandTypeAction, kExecutionVerbExecute);
    actionWithView.hasView = true;
    const Case cases[] = {
        {"size", view(kViewTypeRibbon, kViewVerbSize), RibbonEventAction::FitToRibbon},
        {"create", view(kViewTypeRibbon, kViewVerbCreate), RibbonEventAction::Ignore},
        {"destroy", view(kViewTypeRibbon, kViewVerbDestroy), RibbonEventAction::Ignore},
        {"size of another view", view(2, kViewVerbSize), RibbonEventAction::Ignore},
        {"size without view", sizeWithoutView, RibbonEventAction::Ignore},
        {"execute", command(kCommandTypeAction, kExecutionVerbExecute),
         RibbonEventAction::RunCommand},
        {"update property", command(kCommandTypeAction, kExecutionVerbExecute, true),
         RibbonEventAction::Ignore},
        {"preview", command(kCommandTypeAction, 1), RibbonEventAction::Ignore},
        {"group", command(1, kExecutionVerbExecute), RibbonEventAction::Ignore},
        {"check box", command(8, kExecutionVerbExecute), RibbonEventAction::Ignore},
        {"action with a view", actionWithView, RibbonEventAction::Ignore},
    };
    // Each case's name is printed on failure.
    for (const Case& c : cases)
        EXPECT_EQ(RouteRibbonEvent(c.facts), c.action) << c.what;
}

} // namespace
} // namespace tesvo
