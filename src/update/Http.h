#pragma once
// The HTTP client the updater downloads with, as an interface: the Windows build uses
// WinINet, the tests a scripted server.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace tesvo {

// The answer to one GET: its headers read, its body not yet.
class HttpResponse {
public:
    virtual ~HttpResponse() = default;
    virtual int Status() const = 0;
    // From the Content-Length header; nothing when the server sent none.
    virtual std::optional<uint64_t> ContentLength() const = 0;
    // The Location header of a redirect; empty when there is none.
    virtual std::string Location() const = 0;
    // Reads up to `capacity` bytes of the body into `buffer`. False when the read
    // failed (a broken or stalled connection); true with `got` 0 at the end.
    virtual bool Read(char* buffer, size_t capacity, size_t& got) = 0;
    // Whether compressed bodies are decoded; a read that fails while decoding may
    // succeed without it.
    virtual bool Decoding() const = 0;
    virtual void StopDecoding() = 0;
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // Sends a GET for `url` without following redirects. Nothing when no answer came:
    // no connection, a time-out, a certificate the system does not trust.
    virtual std::unique_ptr<HttpResponse> Get(const std::string& url) = 0;
};

} // namespace tesvo
