/*
 * Maps the framework's raw callback codes to what the ribbon host and the main window do, using
 * plain numbers only and no framework objects.
 */
#include "app/RibbonHost.h"

namespace tesvo {

using namespace ribbon_codes;

RibbonViewChange OnRibbonViewChanged(unsigned viewType, unsigned verb) {
    if (viewType != kViewTypeRibbon)
        return RibbonViewChange::Nothing;
    switch (verb) {
    case kViewVerbCreate:
        return RibbonViewChange::Keep;
    case kViewVerbDestroy:
        return RibbonViewChange::Forget;
    case kViewVerbSize:
        return RibbonViewChange::Measure;
    default:
        return RibbonViewChange::Nothing;
    }
}

RibbonEventAction RouteRibbonEvent(const RibbonEventFacts& event) {
    if (event.hasView && event.viewType == kViewTypeRibbon && event.verb == kViewVerbSize)
        return RibbonEventAction::FitToRibbon;
    // The view test matters because kViewVerbCreate and kExecutionVerbExecute are both 0, so a
    // view creation would otherwise pass for an execution. Property updates carry verb 0 too.
    if (!event.hasView && !event.isUpdateProperty && event.verb == kExecutionVerbExecute &&
        event.commandType == kCommandTypeAction)
        return RibbonEventAction::RunCommand;
    return RibbonEventAction::Ignore;
}

} // namespace tesvo
