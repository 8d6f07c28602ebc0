/*
 * Parses absolute http and https addresses into scheme, lower-case host, port and target. On that
 * parse rest the rules for where updates and redirects may lead, the resolution of a redirect's
 * Location, and the percent-encoding of path text. Each check and each resolved result is put
 * through ParseUrl, so a string that does not parse is refused or yields an empty string.
 */
#include "update/Url.h"

namespace tesvo {
namespace {

constexpr std::string_view kSeparator = "://";

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool AllDigits(std::string_view text) {
    if (text.empty())
        return false;
    for (char c : text) {
        if (!IsDigit(c))
            return false;
    }
    return true;
}

// Plain printable ASCII only: an address with blanks, control characters or raw
// non-ASCII bytes is not one the program builds or accepts.
bool PrintableAscii(std::string_view text) {
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // 0x20 is the space, so blanks and all control characters fail here, as do DEL and every
        // byte with the high bit set.
        if (byte <= 0x20 || byte >= 0x7F)
            return false;
    }
    return true;
}

uint16_t DefaultPort(std::string_view scheme) {
    return scheme == "https" ? 443 : 80;
}

// Host and port from the authority part; false when malformed.
bool SplitAuthority(std::string_view authority, Url& url) {
    std::string_view host;
    std::string_view port;
    // Bracketed IPv6 literal: colons inside the brackets belong to the host, and only ":port" may
    // follow the closing bracket, e.g. "[::1]:8080" gives host "::1" and port 8080.
    if (!authority.empty() && authority.front() == '[') {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos)
            return false;
        host = authority.substr(1, close - 1);
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':')
                return false;
            port = after.substr(1);
        }
    } else {
        const size_t colon = authority.find(':');
        host = authority.substr(0, colon);
        if (colon != std::string_view::npos) {
            port = authority.substr(colon + 1);
            // A second colon outside brackets is refused, so an unbracketed IPv6 address never
            // parses.
            if (port.find(':') != std::string_view::npos)
                return false;
        }
    }
    if (host.empty())
        return false;
    url.host = Lower(host);
    // The default is set first, so an authority with no port, or an empty one as in "host:", keeps
    // the scheme's port.
    url.port = DefaultPort(url.scheme);
    if (!port.empty()) {
        // At most five digits keeps stoul far from overflow, and the range test follows: "65536"
        // passes the length test but fails the range test.
        if (!AllDigits(port) || port.size() > 5)
            return false;
        const unsigned long value = std::stoul(std::string(port));
        if (value == 0 || value > 65535)
            return false;
        url.port = static_cast<uint16_t>(value);
    }
    return true;
}

// "scheme://host[:port]" of a parsed address.
std::string Origin(const Url& url) {
    std::string origin = url.scheme + "://";
    // Only a bracketed literal can leave a colon in the host, so the brackets are put back.
    origin += url.host.find(':') != std::string::npos ? "[" + url.host + "]" : url.host;
    if (url.port != DefaultPort(url.scheme))
        origin += ":" + std::to_string(url.port);
    return origin;
}

bool IsIpv4Loopback(std::string_view host) {
    int parts = 0;
    std::string_view rest = host;
    bool first127 = false;
    while (parts < 4) {
        const size_t dot = rest.find('.');
        const std::string_view part = rest.substr(0, dot);
        // Each dotted part must be one to three digits worth at most 255, and the first must be
        // exactly "127".
        if (!AllDigits(part) || part.size() > 3 || std::stoi(std::string(part)) > 255)
            return false;
        if (parts == 0)
            first127 = part == "127";
        ++parts;
        if (dot == std::string_view::npos)
            break;
        rest = rest.substr(dot + 1);
    }
    return parts == 4 && rest.find('.') == std::string_view::npos && first127;
}

} // namespace

std::optional<Url> ParseUrl(std::string_view text) {
    if (!PrintableAscii(text))
        return std::nullopt;
    const size_t separator = text.find(kSeparator);
    if (separator == std::string_view::npos)
        return std::nullopt;
    Url url;
    url.scheme = Lower(text.substr(0, separator));
    if (url.scheme != "http" && url.scheme != "https")
        return std::nullopt;
    const std::string_view rest = text.substr(separator + kSeparator.size());
    const size_t authorityEnd = rest.find_first_of("/?#");
    const std::string_view authority = rest.substr(0, authorityEnd);
    // Any '@' in the authority, as in "user@host", refuses the address.
    if (authority.find('@') != std::string_view::npos || !SplitAuthority(authority, url))
        return std::nullopt;
    std::string_view target =
        authorityEnd == std::string_view::npos ? std::string_view() : rest.substr(authorityEnd);
    target = target.substr(0, target.find('#'));
    url.target =
        target.empty() || target.front() != '/' ? "/" + std::string(target) : std::string(target);
    return url;
}

bool IsLoopbackHost(std::string_view host) {
    const std::string lower = Lower(host);
    return lower == "localhost" || lower == "::1" || IsIpv4Loopback(lower);
}

bool IsUpdateUrlAllowed(std::string_view url) {
    const auto parsed = ParseUrl(url);
    if (!parsed)
        return false;
    // Plain HTTP is accepted only for a loopback host.
    return parsed->scheme == "https" || IsLoopbackHost(parsed->host);
}

bool IsRedirectAllowed(std::string_view from, std::string_view to) {
    const auto source = ParseUrl(from);
    const auto destination = ParseUrl(to);
    if (!source || !destination || !IsUpdateUrlAllowed(to))
        return false;
    // Only the downgrade is refused: https to http fails, while http to https passes.
    return !(source->scheme == "https" && destination->scheme != "https");
}

std::string ResolveUrl(std::string_view base, std::string_view reference) {
    if (reference.empty())
        return {};
    const size_t separator = reference.find(kSeparator);
    if (separator != std::string_view::npos &&
        reference.substr(0, separator).find_first_of("/?#") == std::string_view::npos)
        return ParseUrl(reference) ? std::string(reference) : std::string();
    const auto parsed = ParseUrl(base);
    if (!parsed)
        return {};
    std::string resolved;
    if (reference.substr(0, 2) == "//") {
        resolved = parsed->scheme + ":" + std::string(reference);
    } else if (reference.front() == '/') {
        resolved = Origin(*parsed) + std::string(reference);
    } else if (reference.front() == '?') {
        const std::string& target = parsed->target;
        resolved = Origin(*parsed) + target.substr(0, target.find('?')) + std::string(reference);
    } else {
        const std::string path = parsed->target.substr(0, parsed->target.find('?'));
        resolved = Origin(*parsed) + path.substr(0, path.rfind('/') + 1) + std::string(reference);
    }
    return ParseUrl(resolved) ? resolved : std::string();
}

std::string EncodeUrlPath(std::string_view text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c) ||
                           c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            out.push_back(c);
        } else {
            out.push_back('%');
            // Each byte becomes two upper-case hex digits, e.g. the space 0x20 becomes "%20". A
            // multi-byte UTF-8 character is encoded one byte at a time.
            out.push_back(kDigits[byte >> 4]);
            out.push_back(kDigits[byte & 0x0F]);
        }
    }
    return out;
}

} // namespace tesvo
