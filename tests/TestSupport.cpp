/*
 * Test helpers that build fixture paths under the compiled-in data folder, write a preset update
 * file, and create uniquely named temporary folders that are removed with their contents.
 */
#include "TestSupport.h"

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <system_error>

#include "base/Files.h"

namespace tesvo::test {

std::filesystem::path DataFile(const std::string& name) {
    return PathFromUtf8(TESVO_TEST_DATA_DIR) / PathFromUtf8(name);
}

std::string ReadDataFile(const std::string& name) {
    auto bytes = ReadFileBytes(DataFile(name));
    // A missing fixture throws, so the test fails at once instead of working on empty data.
    if (!bytes)
        throw std::runtime_error("missing test data file " + name);
    return *bytes;
}

void QuietenUpdateQuestion(const std::filesystem::path& folder) {
    if (!WriteFileBytes(folder / "up.ini", "[General]\r\nUpdate=20\r\n"))
        throw std::runtime_error("cannot write up.ini");
}

ScratchFolder::ScratchFolder() {
    // The shared counter keeps names distinct when two folders are made within the same clock
    // tick.
    static std::atomic<unsigned> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    path_ = std::filesystem::temp_directory_path() /
            ("tesvo-test-" + std::to_string(stamp) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
    // Errors are discarded so that the destructor never throws, even if files in the folder are
    // still open.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace tesvo::test
