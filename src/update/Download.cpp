#include "update/Download.h"

#include <vector>

#include "update/Url.h"

namespace tesvo {
namespace {

bool IsRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The answer to `url` once the redirects are followed; nothing when there is no
// answer, or a redirect leads where updates may not come from.
std::unique_ptr<HttpResponse> Fetch(HttpClient& http, const std::string& url) {
    if (!IsUpdateUrlAllowed(url))
        return nullptr;
    std::string current = url;
    for (int hop = 0;; ++hop) {
        std::unique_ptr<HttpResponse> response = http.Get(current);
        if (!response || !IsRedirect(response->Status()))
            return response;
        const std::string next = ResolveUrl(current, response->Location());
        if (hop == kMaxRedirects || next.empty() || !IsRedirectAllowed(current, next))
            return nullptr;
        current = next;
    }
}

// Reads the body into `target`; false on a failed read or write.
bool ReadBody(HttpResponse& response, UpdateFileSystem& files, const std::filesystem::path& target,
              DownloadObserver& observer, uint64_t& received) {
    std::vector<char> buffer(kDownloadChunkBytes);
    for (;;) {
        size_t got = 0;
        if (!response.Read(buffer.data(), buffer.size(), got)) {
            if (!response.Decoding())
                return false;
            // Some servers send what the decoder cannot read: read it as it is.
            response.StopDecoding();
            continue;
        }
        if (got == 0)
            return true;
        if (!files.Append(target, std::string_view(buffer.data(), got)))
            return false;
        received += got;
        observer.OnChunk(received, got);
    }
}

} // namespace

bool Download(HttpClient& http, UpdateFileSystem& files, const std::string& url,
              const std::filesystem::path& target, DownloadObserver& observer) {
    const std::unique_ptr<HttpResponse> response = Fetch(http, url);
    if (!response || response->Status() != 200)
        return false;
    const std::optional<uint64_t> length = response->ContentLength();
    if (length)
        observer.OnLength(*length);
    if (!files.Remove(target))
        return false;
    uint64_t received = 0;
    // A body that ends early is a broken connection; a longer one is a decoded body.
    if (!ReadBody(*response, files, target, observer, received) || (length && received < *length)) {
        files.Remove(target);
        return false;
    }
    observer.OnFinished();
    return true;
}

bool IsAvailable(HttpClient& http, const std::string& url) {
    const std::unique_ptr<HttpResponse> response = Fetch(http, url);
    return response && response->Status() == 200;
}

} // namespace tesvo
