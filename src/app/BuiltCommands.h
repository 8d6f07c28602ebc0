#pragma once
// Which commands this version of the program carries out. The menu greys the others,
// the tool bar and the ribbon disable their buttons: no entry is a dead click. The
// one list below decides for all three.
#include "app/MainIds.h"

namespace tesvo {

// False for the commands whose windows this version does not have.
// Every command of the main window has its window now; the list stays for the next one.
constexpr bool IsCommandBuilt(int id) {
    switch (id) {
    default:
        return true;
    }
}

} // namespace tesvo
