#pragma once
// The work of an update run, file by file: the expected digest from the hash list,
// the local digest, and in an update run the download of the new version beside the
// file, its verification and the swap. Runs on the worker thread.
#include <cstdint>
#include <optional>
#include <string>

#include "update/Download.h"
#include "update/Http.h"
#include "update/UpdateFiles.h"
#include "update/UpdateProgress.h"
#include "update/UpdateRequest.h"

namespace tesvo {

inline constexpr char kHashListFile[] = "RUP.INI";

class UpdateWorker {
public:
    UpdateWorker(UpdateFileSystem& files, HttpClient& http, UpdateProgress& progress)
        : files_(files), http_(http), progress_(progress) {}

    // Sets the status of every file of the request.
    void Run(UpdateRequest& request);

private:
    class Observer;

    FileStatus Process(const UpdateFile& file, UpdateMode mode);
    std::optional<std::string> ExpectedDigest(const UpdateFile& file);
    FileStatus Install(const UpdateFile& file, const std::string& expected);
    bool SwapIn(const std::filesystem::path& local, const std::filesystem::path& fresh);

    UpdateFileSystem& files_;
    HttpClient& http_;
    UpdateProgress& progress_;
    // Every download's bytes, for the taskbar.
    uint64_t taskbarCompleted_ = 0;
    uint64_t taskbarTotal_ = 0;
};

} // namespace tesvo
