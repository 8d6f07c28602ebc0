#pragma once
// The update run's file operations on Windows: CNG digests, appends flushed to disk,
// and moves that replace their target and are written through.
#include "update/UpdateFiles.h"

namespace tesvo {

class WinUpdateFiles final : public UpdateFileSystem {
public:
    std::optional<std::string> Sha1Hex(const std::filesystem::path& file) override;
    std::optional<std::string> ReadText(const std::filesystem::path& file) override;
    bool Remove(const std::filesystem::path& file) override;
    bool Append(const std::filesystem::path& file, std::string_view bytes) override;
    bool Move(const std::filesystem::path& from, const std::filesystem::path& to) override;
    std::filesystem::path TemporaryFolder() override;
};

} // namespace tesvo
