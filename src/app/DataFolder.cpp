#include "app/DataFolder.h"

#include <fstream>
#include <system_error>

namespace tesvo {

bool ProbeFolderWritable(const std::filesystem::path& folder) {
    const std::filesystem::path probe = folder / "12345678.tmp";
    bool created = false;
    {
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        created = static_cast<bool>(out);
    }
    if (created) {
        std::error_code ignored;
        std::filesystem::remove(probe, ignored);
    }
    return created;
}

std::filesystem::path ChooseDataFolder(const DataFolderSystem& system) {
    if (system.probe(system.workingFolder))
        return system.workingFolder;

    std::error_code ignored; // a folder that cannot be created shows up in the probe
    const std::filesystem::path documents = system.documentsFolder() / "TESVO";
    std::filesystem::create_directories(documents, ignored);
    if (system.probe(documents))
        return documents;

    // The last choice is not probed: later file operations report what fails.
    const std::filesystem::path localLow =
        system.profileFolder() / "AppData" / "LocalLow" / "TESVO";
    std::filesystem::create_directories(localLow, ignored);
    return localLow;
}

} // namespace tesvo
