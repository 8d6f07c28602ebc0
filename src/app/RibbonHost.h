#pragma once
// The decisions of the ribbon host and of the main window about the ribbon's events,
// apart from the framework's objects: what a view change does to the kept ribbon view,
// and what the main window does with an event it is sent. The Win32 side
// (RibbonHost_win) gathers the facts from the framework's callbacks.

namespace tesvo {

// The framework's codes, as its callbacks pass them.
namespace ribbon_codes {
inline constexpr unsigned kViewTypeRibbon = 1;
inline constexpr unsigned kViewVerbCreate = 0;
inline constexpr unsigned kViewVerbDestroy = 1;
inline constexpr unsigned kViewVerbSize = 2;
inline constexpr unsigned kExecutionVerbExecute = 0;
inline constexpr unsigned kCommandTypeAction = 2;
} // namespace ribbon_codes

// What the ribbon host does with its kept ribbon view when the framework reports a
// view change.
enum class RibbonViewChange { Nothing, Keep, Forget, Measure };
RibbonViewChange OnRibbonViewChanged(unsigned viewType, unsigned verb);

// The facts of one ribbon event that the main window's decision rests on.
struct RibbonEventFacts {
    bool hasView = false;          // a view change, with its view object
    bool isUpdateProperty = false; // the update-property callback
    unsigned viewType = 0;
    unsigned verb = 0;
    unsigned commandType = 0;
};

enum class RibbonEventAction {
    Ignore,
    FitToRibbon, // read the ribbon's height and lay the window out below it
    RunCommand,  // carry out the event's command as a menu choice would
};

// The ribbon view's size change fits the window to it; the execution of an action
// command runs that command; everything else (creation and destruction of the view,
// property updates, previews, other command types) is ignored.
RibbonEventAction RouteRibbonEvent(const RibbonEventFacts& event);

} // namespace tesvo
