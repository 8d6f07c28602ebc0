#pragma once
// The extra points window "DIALOG_EXTRA", a thin shell over ExtraPoints: it shows a
// teacher's `married`, `kids` and `syn` and stores them on "ΟΚ". The points of a
// teacher without the window are ComputeExtraPoints (points/ExtraPoints.h).
#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "xml/Xml.h"

namespace tesvo {

// Runs the dialog modally for the teacher at `teacherIndex` among the root's
// children. "ΟΚ" writes married, syn, kids and returns the new points; Escape or
// closing returns 0 and writes nothing. No teacher at that position: 0, and nothing
// is shown.
int32_t RunExtraPointsDialog(HWND owner, XmlDocument& doc, size_t teacherIndex);

} // namespace tesvo
