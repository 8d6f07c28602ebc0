/*
 * Writes the embedded "HELP" page into the temporary folder. An empty path means the resource is
 * missing or the write failed.
 */
#include "app/Help.h"

#include "base/EmbeddedResources.h"
#include "base/Files.h"

namespace tesvo {

std::filesystem::path WriteHelpCopy(const std::filesystem::path& tempFolder) {
    const auto page = EmbeddedResource("HELP");
    if (!page)
        return {};
    const std::filesystem::path copy = tempFolder / kHelpCopyName;
    if (!WriteFileBytes(copy, *page))
        return {};
    return copy;
}

} // namespace tesvo
