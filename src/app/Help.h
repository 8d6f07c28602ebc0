#pragma once
// The help page, the program's HTML resource "HELP". Where the system cannot open it
// from the program's resources, a copy in the temporary folder is opened instead.
#include <filesystem>

namespace tesvo {

inline constexpr const char* kHelpCopyName = "tesvo-help.htm";

// Writes the help page as "tesvo-help.htm" into `tempFolder` and returns its path;
// an empty path when the page could not be written.
std::filesystem::path WriteHelpCopy(const std::filesystem::path& tempFolder);

} // namespace tesvo
