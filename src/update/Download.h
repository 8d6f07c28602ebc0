#pragma once
// One download from the update server into a file, over an HttpClient: redirects
// followed only to allowed addresses, any answer but 200 a failure, the body read in
// chunks of 10000 bytes, each appended to the file as it arrives.
#include <cstdint>
#include <filesystem>
#include <string>

#include "update/Http.h"
#include "update/UpdateFiles.h"

namespace tesvo {

inline constexpr size_t kDownloadChunkBytes = 10000;
inline constexpr int kMaxRedirects = 5;

// Told of a download's progress.
class DownloadObserver {
public:
    virtual ~DownloadObserver() = default;
    virtual void OnLength(uint64_t /*length*/) {}
    virtual void OnChunk(uint64_t /*received*/, uint64_t /*chunk*/) {}
    virtual void OnFinished() {}
};

// Downloads `url` into `target` (deleted first). False on any failure: an address
// that is not allowed, no answer, a status other than 200, a failed read or write, or
// a body shorter than announced; the partial file is then deleted.
bool Download(HttpClient& http, UpdateFileSystem& files, const std::string& url,
              const std::filesystem::path& target, DownloadObserver& observer);

// Whether `url` answers 200 (after allowed redirects), without reading the body.
bool IsAvailable(HttpClient& http, const std::string& url);

} // namespace tesvo
