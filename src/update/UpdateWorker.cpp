#include "update/UpdateWorker.h"

#include "base/Files.h"
#include "update/Digest.h"
#include "update/Ini.h"
#include "update/UpdateTexts.h"

namespace tesvo {

// Passes a download's progress on to the taskbar and, for a file whose length is
// known, to the window's text and file bar.
class UpdateWorker::Observer final : public DownloadObserver {
public:
    Observer(UpdateWorker& worker, const std::string* description)
        : worker_(worker), description_(description) {}

    void OnLength(uint64_t length) override {
        length_ = length;
        worker_.taskbarTotal_ += length;
        worker_.progress_.SetTaskbarProgress(worker_.taskbarCompleted_, worker_.taskbarTotal_);
    }
    void OnChunk(uint64_t received, uint64_t chunk) override {
        worker_.taskbarCompleted_ += chunk;
        worker_.progress_.SetTaskbarProgress(worker_.taskbarCompleted_, worker_.taskbarTotal_);
        if (description_ && length_ != 0) {
            worker_.progress_.SetDownloadText(
                DownloadProgressText(*description_, received, length_));
            worker_.progress_.SetFilePercent(DownloadPercent(received, length_));
        }
    }
    void OnFinished() override { worker_.progress_.SetFilePercent(100); }

private:
    UpdateWorker& worker_;
    const std::string* description_; // only for the file itself, not its hash list
    uint64_t length_ = 0;
};

namespace {

// A file the updater never touches.
bool IsProtected(const std::filesystem::path& file) {
    const std::string text = PathToUtf8(file);
    return text.find("KX.DLL") != std::string::npos || text.find("kx.dll") != std::string::npos;
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, const char* suffix) {
    std::filesystem::path result = file;
    result += suffix;
    return result;
}

} // namespace

void UpdateWorker::Run(UpdateRequest& request) {
    const size_t count = request.files.size();
    for (size_t i = 0; i < count; ++i) {
        progress_.SetOverall(i, count);
        progress_.SetFilePercent(100);
        UpdateFile& file = request.files[i];
        try {
            file.status = Process(file, request.mode);
        } catch (...) {
            file.status = FileStatus::Failed; // out of memory, a broken file system...
        }
    }
    progress_.SetOverall(count, count);
}

FileStatus UpdateWorker::Process(const UpdateFile& file, UpdateMode mode) {
    if (IsProtected(file.localPath))
        return FileStatus::UpToDate;
    const std::optional<std::string> expected = ExpectedDigest(file);
    if (!expected)
        return FileStatus::Failed;
    const std::optional<std::string> local = files_.Sha1Hex(file.localPath);
    if (local && SameDigest(*local, *expected))
        return FileStatus::UpToDate;
    if (mode == UpdateMode::CheckOnly) {
        // A newer version only counts when the server can deliver it: restarting the
        // program for a download that cannot succeed helps no one.
        return IsAvailable(http_, file.downloadUrl) ? FileStatus::Updated : FileStatus::Failed;
    }
    return Install(file, *expected);
}

// The digest the server publishes for the file: key "1" of section "Hash" of the hash
// list. Only 40 hexadecimal digits count; an error page or an empty value is a
// failure, never a newer version.
std::optional<std::string> UpdateWorker::ExpectedDigest(const UpdateFile& file) {
    const std::filesystem::path list = files_.TemporaryFolder() / kHashListFile;
    Observer observer(*this, nullptr);
    if (!Download(http_, files_, file.hashUrl, list, observer))
        return std::nullopt;
    const std::optional<std::string> text = files_.ReadText(list);
    files_.Remove(list);
    if (!text)
        return std::nullopt;
    std::optional<std::string> digest = IniValue(*text, "Hash", "1");
    if (!digest || !IsSha1Text(*digest))
        return std::nullopt;
    return digest;
}

// The new version goes beside the file as "<file>.new"; only when its digest is the
// published one is it swapped in. A download that does not verify stays as it is.
FileStatus UpdateWorker::Install(const UpdateFile& file, const std::string& expected) {
    const std::filesystem::path fresh = WithSuffix(file.localPath, ".new");
    if (!file.keepNew)
        files_.Remove(fresh);
    Observer observer(*this, &file.description);
    if (!Download(http_, files_, file.downloadUrl, fresh, observer))
        return FileStatus::Failed;
    const std::optional<std::string> got = files_.Sha1Hex(fresh);
    if (!got || !SameDigest(*got, expected))
        return FileStatus::NotVerified;
    return SwapIn(file.localPath, fresh) ? FileStatus::Updated : FileStatus::Failed;
}

// The old file moves aside to "<file>.old", the new one into its place. When the old
// file cannot move nothing changes; when the new one cannot, the old one goes back at
// once: the path never stays without a program.
bool UpdateWorker::SwapIn(const std::filesystem::path& local, const std::filesystem::path& fresh) {
    const std::filesystem::path old = WithSuffix(local, ".old");
    files_.Remove(old); // a file that stays shows in the move below
    if (!files_.Move(local, old))
        return false;
    if (files_.Move(fresh, local))
        return true;
    files_.Move(old, local);
    return false;
}

} // namespace tesvo
