#pragma once
// The maker's web site, the one host every outside address of the program is built
// from (the shell's pages, the maps page, updates), so moving the site means changing
// one line.

// The maker's domain.
#define TESVO_MAKER_DOMAIN "tesvo.gr"
// The site's root address, ending in "/"; page paths are appended to it.
#define TESVO_WEB_SITE "http://www." TESVO_MAKER_DOMAIN "/"

namespace tesvo {

inline constexpr const char kMakerDomain[] = TESVO_MAKER_DOMAIN;
inline constexpr const char kWebSite[] = TESVO_WEB_SITE;

} // namespace tesvo
