/*
 * Implements HttpClient over WinINet. A client opens one session with decoding on and time-outs
 * set. Each Get parses the address, then connects, opens and sends a GET, and hands the connection
 * and request handles to a response object. That object reads status, length and Location once,
 * when it is built, and streams the body through Read. The response owns its connection and
 * request handles, but StopDecoding also uses the client's session, so it needs that session still
 * open.
 */
#include "update/WinInetClient_win.h"

#include <utility>
#include <vector>

#include "update/Url.h"
#include "win/WinText_win.h"

namespace tesvo {
namespace {

// Move-only owner of one WinINet handle, closed on destruction. Move assignment is deleted, so a
// handle is handed on only by construction.
class InternetHandle {
public:
    explicit InternetHandle(HINTERNET handle = nullptr) : handle_(handle) {}
    ~InternetHandle() {
        if (handle_)
            InternetCloseHandle(handle_);
    }
    InternetHandle(InternetHandle&& other) noexcept : handle_(other.handle_) {
        other.handle_ = nullptr;
    }
    InternetHandle(const InternetHandle&) = delete;
    InternetHandle& operator=(const InternetHandle&) = delete;
    InternetHandle& operator=(InternetHandle&&) = delete;
    HINTERNET Get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }

private:
    HINTERNET handle_;
};

void SetDecoding(HINTERNET handle, BOOL on) {
    InternetSetOptionW(handle, INTERNET_OPTION_HTTP_DECODING, &on, sizeof on);
}

// One time-out value covers connecting, sending and receiving. It is set on the session and again
// on each request.
void SetTimeouts(HINTERNET handle, DWORD timeoutMs) {
    for (DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT,
                         INTERNET_OPTION_RECEIVE_TIMEOUT, INTERNET_OPTION_DATA_SEND_TIMEOUT,
                         INTERNET_OPTION_DATA_RECEIVE_TIMEOUT})
        InternetSetOptionW(handle, option, &timeoutMs, sizeof timeoutMs);
}

// A header's whole text, of any length; empty when the answer has none.
std::wstring HeaderText(HINTERNET request, DWORD which) {
    std::vector<wchar_t> buffer(256);
    for (;;) {
        // size goes in and comes out in bytes. On ERROR_INSUFFICIENT_BUFFER the call reports the
        // bytes needed, the buffer grows to that many units plus one for the terminator, and the
        // query is repeated.
        DWORD size = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
        DWORD index = 0;
        if (HttpQueryInfoW(request, which, buffer.data(), &size, &index))
            return std::wstring(buffer.data(), size / sizeof(wchar_t));
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER)
            return {};
        buffer.resize(size / sizeof(wchar_t) + 1);
    }
}

std::optional<uint64_t> ParseLength(const std::wstring& text) {
    // Nineteen decimal digits always fit in 64 bits, so the loop cannot overflow. A longer value,
    // or any non-digit, counts as no length.
    if (text.empty() || text.size() > 19)
        return std::nullopt;
    uint64_t value = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9')
            return std::nullopt;
        value = value * 10 + static_cast<uint64_t>(c - L'0');
    }
    return value;
}

class WinInetResponse final : public HttpResponse {
public:
    WinInetResponse(HINTERNET session, InternetHandle connection, InternetHandle request)
        : session_(session), connection_(std::move(connection)), request_(std::move(request)) {
        DWORD status = 0;
        DWORD size = sizeof status;
        // With HTTP_QUERY_FLAG_NUMBER the status comes back as a DWORD rather than text. If the
        // query fails the status stays 0.
        if (HttpQueryInfoW(request_.Get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status,
                           &size, nullptr))
            status_ = static_cast<int>(status);
        length_ = ParseLength(HeaderText(request_.Get(), HTTP_QUERY_CONTENT_LENGTH));
        location_ = Narrow(HeaderText(request_.Get(), HTTP_QUERY_LOCATION));
    }

    int Status() const override { return status_; }
    std::optional<uint64_t> ContentLength() const override { return length_; }
    std::string Location() const override { return location_; }
    bool Read(char* buffer, size_t capacity, size_t& got) override {
        DWORD read = 0;
        const BOOL ok =
            InternetReadFile(request_.Get(), buffer, static_cast<DWORD>(capacity), &read);
        // got is zero on failure, so a caller that ignores the result takes no bytes. A successful
        // read of zero bytes marks the end of the body.
        got = ok ? read : 0;
        return ok != FALSE;
    }
    bool Decoding() const override { return decoding_; }
    // Turns decoding off on the session as well as on this request, so the session keeps it off
    // afterwards.
    void StopDecoding() override {
        decoding_ = false;
        SetDecoding(session_, FALSE);
        SetDecoding(request_.Get(), FALSE);
    }

private:
    HINTERNET session_; // owned by the client
    InternetHandle connection_;
    InternetHandle request_;
    int status_ = 0;
    std::optional<uint64_t> length_;
    std::string location_;
    bool decoding_ = true;
};

} // namespace

WinInetClient::WinInetClient(DWORD timeoutMs) : timeoutMs_(timeoutMs) {
    // INTERNET_OPEN_TYPE_DIRECT uses no proxy. If opening fails, session_ stays null and every Get
    // returns null.
    session_ =
        InternetOpenW(Widen(kUpdateAgent).c_str(), INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
    if (session_) {
        SetDecoding(session_, TRUE);
        SetTimeouts(session_, timeoutMs_);
    }
}

WinInetClient::~WinInetClient() {
    if (session_)
        InternetCloseHandle(session_);
}

std::unique_ptr<HttpResponse> WinInetClient::Get(const std::string& url) {
    const std::optional<Url> parsed = ParseUrl(url);
    if (!session_ || !parsed)
        return nullptr;
    const bool secure = parsed->scheme == "https";
    // The port comes from the parsed address, which already holds the scheme's default when none
    // was named.
    InternetHandle connection(InternetConnectW(session_, Widen(parsed->host).c_str(), parsed->port,
                                               nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0));
    if (!connection)
        return nullptr;
    // Redirects are followed by the caller, which checks where each one leads. No flag
    // lets a certificate error pass.
    DWORD flags = INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_RELOAD |
                  INTERNET_FLAG_PRAGMA_NOCACHE | INTERNET_FLAG_NO_AUTO_REDIRECT |
                  INTERNET_FLAG_NO_COOKIES | INTERNET_FLAG_NO_UI;
    if (secure)
        flags |= INTERNET_FLAG_SECURE;
    const wchar_t* accept[] = {L"*/*", nullptr};
    InternetHandle request(HttpOpenRequestW(connection.Get(), L"GET", Widen(parsed->target).c_str(),
                                            nullptr, nullptr, accept, flags, 0));
    if (!request)
        return nullptr;
    SetTimeouts(request.Get(), timeoutMs_);
    SetDecoding(request.Get(), TRUE);
    // A failure to connect, open or send returns null, and the handles made so far are closed as
    // their InternetHandle owners go out of scope.
    if (!HttpSendRequestW(request.Get(), nullptr, 0, nullptr, 0))
        return nullptr;
    return std::make_unique<WinInetResponse>(session_, std::move(connection), std::move(request));
}

} // namespace tesvo
