#pragma once
// The HTTP client of the update run, on WinINet's request functions (connect, open
// request, send): every connect, send and receive is bounded by a time-out set on the
// request before it is sent, which the system honours on Windows and on Wine alike.
// HTTPS certificates are verified by the system and never waved through.
#include <windows.h>
#include <wininet.h>

#include "update/Http.h"

namespace tesvo {

inline constexpr char kUpdateAgent[] = "Vintar Update";
// A download that makes no progress for this long has failed.
inline constexpr DWORD kNetworkTimeoutMs = 30000;

class WinInetClient final : public HttpClient {
public:
    explicit WinInetClient(DWORD timeoutMs = kNetworkTimeoutMs);
    ~WinInetClient() override;
    WinInetClient(const WinInetClient&) = delete;
    WinInetClient& operator=(const WinInetClient&) = delete;

    std::unique_ptr<HttpResponse> Get(const std::string& url) override;

private:
    HINTERNET session_ = nullptr;
    DWORD timeoutMs_;
};

} // namespace tesvo
