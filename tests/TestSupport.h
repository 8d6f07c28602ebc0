#pragma once
// Helpers shared by the tests: fixture files and scratch folders.
#include <filesystem>
#include <string>

namespace tesvo::test {

// A file from tests/data.
std::filesystem::path DataFile(const std::string& name);
// The bytes of a file from tests/data.
std::string ReadDataFile(const std::string& name);

// A fresh empty folder, removed again when the object goes.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Makes `folder` the current folder while it lives: the program looks for its data
// where it starts. The folder before is restored however the test ends.
class ScopedCurrentFolder {
public:
    explicit ScopedCurrentFolder(const std::filesystem::path& folder)
        : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~ScopedCurrentFolder() {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
    }
    ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
    ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;

private:
    std::filesystem::path previous_;
};

// A folder the whole program can start in without asking first whether to look for
// updates: its update start counter ("up.ini") is set to count down for a while.
void QuietenUpdateQuestion(const std::filesystem::path& folder);

} // namespace tesvo::test
