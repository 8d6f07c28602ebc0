#pragma once
// Where the data lives: beside the program when its working folder is writable,
// else "TESVO" under the user's documents, else "TESVO" under the profile's
// AppData\LocalLow. Chosen by write probes at every start.
#include <filesystem>
#include <functional>

namespace tesvo {

struct DataFolderSystem {
    std::filesystem::path workingFolder;
    std::function<std::filesystem::path()> documentsFolder;
    std::function<std::filesystem::path()> profileFolder;
    // True when a file can be created in the folder; leaves nothing behind.
    std::function<bool(const std::filesystem::path&)> probe;
};

// Creates "12345678.tmp" in the folder, then closes and deletes it.
bool ProbeFolderWritable(const std::filesystem::path& folder);

std::filesystem::path ChooseDataFolder(const DataFolderSystem& system);

} // namespace tesvo
