#pragma once
// The extra points window "DIALOG_EXTRA", a thin shell over ExtraPoints: it shows a
// teacher's `married`, `kids` and `syn` and stores them on "ΟΚ".
#include <windows.h>

#include <cstdint>

#include "xml/Xml.h"

namespace tesvo {

// Parameters from this value on select the compute-only form.
inline constexpr unsigned kExtraPointsComputeOnly = 0x10000;

// `parameter`: the teacher's position among the root's children in its low 16 bits,
// plus kExtraPointsComputeOnly for the compute-only form, which reads the values
// (creating missing ones), ends during its initialisation without ever being shown
// and returns the extra points. Otherwise the dialog runs modally: "ΟΚ" writes
// married, syn, kids and returns the new points; Escape or closing returns 0 and
// writes nothing. No teacher at that position: 0, and nothing is shown.
int32_t RunExtraPointsDialog(HWND owner, XmlDocument& doc, unsigned parameter);

} // namespace tesvo
