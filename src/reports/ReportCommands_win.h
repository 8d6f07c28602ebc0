#pragma once
// The report commands of the main window: "Όλων" (every teacher), one entry per
// teacher, and "Επιλεγμένου" with the report button. Each writes the reports into the
// temporary folder and hands every page to the user's browser.
#include <windows.h>

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "xml/Xml.h"

namespace tesvo {

// Writes the reports with the template loaded from the program's resources ("patt7"
// when the main window's ribbon host exists, otherwise "patt"), without opening them.
// Returns the pages written; none when the template is missing.
std::vector<std::filesystem::path> WriteReportsFromResources(XmlDocument& doc,
                                                             unsigned teacherNumber,
                                                             const std::filesystem::path& folder,
                                                             bool ribbonHostExists);

// Writes the report of the teacher at position `teacherNumber` (counted from 1; 0 for
// every teacher) into `tempFolder` and opens each page with the shell's "open" verb,
// maximised, one second apart. The template is "patt7" when the main window's ribbon
// host exists, otherwise "patt". A missing template or a number that names no teacher
// does nothing.
void RunReportCommand(HWND owner, XmlDocument& doc, unsigned teacherNumber,
                      const std::filesystem::path& tempFolder, bool ribbonHostExists);

} // namespace tesvo
