#pragma once
// The unit editor window "DIALOG_2": shows a UnitEditor and hands it every user action.
#include <windows.h>

#include <filesystem>
#include <memory>

#include "points/UnitEditor.h"
#include "xml/Xml.h"

namespace tesvo {

// Opens the editor modally on `unit`. The catalogue is "schools.xml" in `dataFolder`
// when that loads as one, otherwise the program's resource "schools". Confirmed: the
// unit's attributes were written. Cancelled (also when the dialog could not be shown):
// the unit is untouched.
UnitEditResult RunUnitEditor(HWND owner, XmlElement* unit,
                             const std::filesystem::path& dataFolder);
// The same with the catalogue given; without one the catalogue lists are removed.
UnitEditResult RunUnitEditor(HWND owner, XmlElement* unit,
                             std::unique_ptr<XmlDocument> catalogue);

} // namespace tesvo
