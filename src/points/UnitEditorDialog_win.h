#pragma once
// The unit editor window "DIALOG_2": shows a UnitEditor and hands it every user action.
#include <windows.h>

#include <filesystem>
#include <memory>

#include "xml/Xml.h"

namespace tesvo {

// Opens the editor modally on `unit`. The catalogue is "schools.xml" in `dataFolder`
// when that loads as one, otherwise the program's resource "schools". Returns 1 when
// the user confirmed and the unit's attributes were written, 2 when the user cancelled
// or the dialog could not be shown; the unit is then untouched.
int RunUnitEditor(HWND owner, XmlElement* unit, const std::filesystem::path& dataFolder);
// The same with the catalogue given; without one the catalogue lists are removed.
int RunUnitEditor(HWND owner, XmlElement* unit, std::unique_ptr<XmlDocument> catalogue);

} // namespace tesvo
