// Addresses of the update server and where an update may come from.
#include <gtest/gtest.h>

#include "update/Url.h"

namespace tesvo {
namespace {

// Scheme and host are lowercased, and the port defaults to 443 or 80. An empty path becomes "/",
// the query is kept, the fragment is dropped, and an IPv6 host loses its brackets.
TEST(Url, ParsesTheAddressesOfTheServer) {
    const struct {
        const char* text;
        const char* scheme;
        const char* host;
        uint16_t port;
        const char* target;
    } cases[] = {
        {"https://www.tesvo.gr/tools/tesvo.exe", "https", "www.tesvo.gr", 443, "/tools/tesvo.exe"},
        {"HTTP://127.0.0.1:8123/hash.php?file=./tools/tesvo.exe", "http", "127.0.0.1", 8123,
         "/hash.php?file=./tools/tesvo.exe"},
        {"https://Mirror.School.GR", "https", "mirror.school.gr", 443, "/"},
        {"http://localhost?x=1#part", "http", "localhost", 80, "/?x=1"},
        {"http://[::1]:9000/a", "http", "::1", 9000, "/a"},
    };
    for (const auto& c : cases) {
        const auto url = ParseUrl(c.text);
        ASSERT_TRUE(url) << c.text;
        EXPECT_EQ(url->scheme, c.scheme);
        EXPECT_EQ(url->host, c.host);
        EXPECT_EQ(url->port, c.port);
        EXPECT_EQ(url->target, c.target);
    }
}

// Refused: no scheme, schemes other than http and https, an empty host, user information, port 0
// or above 65535, a port with letters, spaces, raw non-ASCII bytes, an unclosed bracket and a
// second colon in the host.
TEST(Url, RefusesWhatIsNoWebAddress) {
    for (const char* text :
         {"", "tesvo.gr/tools", "ftp://tesvo.gr/x", "file:///C:/x", "https://", "https://:443/",
          "https://user:pw@tesvo.gr/", "https://tesvo.gr:0/", "https://tesvo.gr:65536/",
          "https://tesvo.gr:8x/", "https://tesvo.gr/a b", "https://tesvo.gr/\xCE\xB1",
          "http://[::1/", "https://a:1:2/"})
        EXPECT_FALSE(ParseUrl(text)) << text;
}

// Any https address is allowed, but plain http only for loopback: localhost, ::1, or a four-part
// address starting 127. Look-alike names and a three-part 127.0.0 are refused.
TEST(Url, UpdatesComeOverHttpsOrFromThisComputer) {
    const std::pair<const char*, bool> cases[] = {
        {"https://www.tesvo.gr/tools/tesvo.exe", true},
        {"https://10.0.0.5/tools/tesvo.exe", true},
        {"http://127.0.0.1:8123/tools/tesvo.exe", true},
        {"http://127.1.2.3/x", true},
        {"http://localhost/x", true},
        {"http://[::1]:80/x", true},
        {"http://www.tesvo.gr/tools/tesvo.exe", false},
        {"http://10.0.0.5/tools/tesvo.exe", false},
        {"http://127.0.0.1.example.com/x", false},
        {"http://128.0.0.1/x", false},
        {"http://127.0.0/x", false},
        {"http://localhost.example.com/x", false},
        {"ftp://127.0.0.1/x", false},
    };
    for (const auto& [url, allowed] : cases)
        EXPECT_EQ(IsUpdateUrlAllowed(url), allowed) << url;
}

// A redirect from https must stay https. A redirect from http is allowed only to an address that
// is itself allowed, and text that does not parse is refused.
TEST(Url, RedirectsNeverLeaveHttpsForPlainHttp) {
    const struct {
        const char* from;
        const char* to;
        bool allowed;
    } cases[] = {
        {"https://www.tesvo.gr/tools/a", "https://cdn.tesvo.gr/a", true},
        {"https://www.tesvo.gr/tools/a", "http://www.tesvo.gr/tools/a", false},
        {"https://www.tesvo.gr/tools/a", "http://127.0.0.1/a", false},
        {"http://127.0.0.1:8000/a", "http://127.0.0.1:8000/b", true},
        {"http://127.0.0.1:8000/a", "https://www.tesvo.gr/a", true},
        {"http://127.0.0.1:8000/a", "http://www.example.com/a", false},
        {"http://127.0.0.1:8000/a", "not an address", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsRedirectAllowed(c.from, c.to), c.allowed) << c.from << " -> " << c.to;
}

// From the base in this test: a scheme-relative reference takes the base's scheme, and a path
// starting with "/" keeps host and port. A bare name replaces the last path segment, and a query
// alone keeps the path. An empty or unparseable reference yields an empty string.
TEST(Url, ResolvesTheLocationOfARedirect) {
    const char* base = "http://127.0.0.1:8000/tools/tesvo.exe?x=1";
    const std::pair<const char*, const char*> cases[] = {
        {"https://cdn.tesvo.gr/t.exe", "https://cdn.tesvo.gr/t.exe"},
        {"//cdn.tesvo.gr/t.exe", "http://cdn.tesvo.gr/t.exe"},
        {"/mirror/tesvo.exe", "http://127.0.0.1:8000/mirror/tesvo.exe"},
        {"other.exe", "http://127.0.0.1:8000/tools/other.exe"},
        {"?y=2", "http://127.0.0.1:8000/tools/tesvo.exe?y=2"},
        {"", ""},
        {"https://bad host/", ""},
    };
    for (const auto& [reference, expected] : cases)
        EXPECT_EQ(ResolveUrl(base, reference), expected) << reference;
    EXPECT_EQ(ResolveUrl("https://www.tesvo.gr/a", "/b"), "https://www.tesvo.gr/b");
    // A bracketed IPv6 host gets its brackets back when the address is rebuilt.
    EXPECT_EQ(ResolveUrl("http://[::1]:81/a", "/b"), "http://[::1]:81/b");
}

// Letters, digits, '/', '~', '_', '-' and '.' pass unchanged. Every other byte, including each
// byte of a multibyte UTF-8 character, becomes '%' and two uppercase hex digits.
TEST(Url, EncodesEveryByteThatIsNotPlain) {
    EXPECT_EQ(EncodeUrlPath("tesvo.exe"), "tesvo.exe");
    EXPECT_EQ(EncodeUrlPath("a b/c~d_e-f"), "a%20b/c~d_e-f");
    EXPECT_EQ(EncodeUrlPath("x?y=1&z#%"), "x%3Fy%3D1%26z%23%25");
    EXPECT_EQ(EncodeUrlPath("\xCE\xB1"), "%CE%B1");
}

} // namespace
} // namespace tesvo
