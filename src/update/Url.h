#pragma once
// Web addresses of the update server, and which of them an update may come from.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tesvo {

struct Url {
    std::string scheme; // "http" or "https", lower case
    std::string host;   // lower case; an IPv6 address without its brackets
    uint16_t port = 0;  // the scheme's own port when the address names none
    std::string target; // path and query, never empty ("/" at least); no fragment
};

// An absolute "http:" or "https:" address; nothing for anything else, for addresses
// with a user name, blanks or control characters, or a port out of range.
std::optional<Url> ParseUrl(std::string_view text);

// "localhost", an IPv4 address 127.x.x.x, or ::1.
bool IsLoopbackHost(std::string_view host);

// Updates come over HTTPS, whose certificate the system verifies; plain HTTP only
// from this computer (a test server or a mirror on the same machine).
bool IsUpdateUrlAllowed(std::string_view url);

// A redirect may only lead to an allowed address, and never from HTTPS to plain HTTP.
bool IsRedirectAllowed(std::string_view from, std::string_view to);

// `reference` (a redirect's Location) resolved against `base`: an absolute address,
// "//host/path", "/path" or a relative path. Empty when the result is no address.
std::string ResolveUrl(std::string_view base, std::string_view reference);

// `text` with every byte except letters, digits and "-._~/" written as "%XX", so a
// file name of any form makes a valid path.
std::string EncodeUrlPath(std::string_view text);

} // namespace tesvo
