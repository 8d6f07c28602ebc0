#pragma once
// The file operations of an update run, as an interface, so that tests can make any
// of them fail.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tesvo {

class UpdateFileSystem {
public:
    virtual ~UpdateFileSystem() = default;
    // The SHA-1 of the whole file as 40 upper-case hexadecimal digits; nothing when
    // the file cannot be read.
    virtual std::optional<std::string> Sha1Hex(const std::filesystem::path& file) = 0;
    virtual std::optional<std::string> ReadText(const std::filesystem::path& file) = 0;
    // Deletes the file; true when it is gone (also when it was never there).
    virtual bool Remove(const std::filesystem::path& file) = 0;
    // Opens the file (creating it when missing), writes `bytes` at its end, flushes it
    // to disk and closes it again.
    virtual bool Append(const std::filesystem::path& file, std::string_view bytes) = 0;
    // Moves `from` to `to`, replacing `to`, and returns only when the move is on disk.
    virtual bool Move(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // The user's temporary folder, for the hash list.
    virtual std::filesystem::path TemporaryFolder() = 0;
};

} // namespace tesvo
