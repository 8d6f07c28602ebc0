#pragma once
// Every address of the maker's web site and support, in one place. They are all
// built from one domain name, so moving the site means changing one line.

// The maker's domain.
#define TESVO_MAKER_DOMAIN "tesvo.gr"
#define TESVO_WEB_SITE "http://www." TESVO_MAKER_DOMAIN "/"

namespace tesvo {

inline constexpr const char kMakerDomain[] = TESVO_MAKER_DOMAIN;
inline constexpr const char kWebSite[] = TESVO_WEB_SITE;

// "Αποστολή e-mail στον δημιουργό...".
inline constexpr const char kSupportMailLink[] =
    "mailto:support@" TESVO_MAKER_DOMAIN "?subject=Tesvo";
// "Φορουμ συζητήσεων...".
inline constexpr const char kForumPage[] = TESVO_WEB_SITE "link.php?x=9002";
// "Δωρεά €0.99!".
inline constexpr const char kDonationPage[] =
    TESVO_WEB_SITE "cgi-bin/download.cgi?file=donate&amount=0.99";
// The page of the maps window.
inline constexpr const char kMapsPage[] = TESVO_WEB_SITE "link.php?x=3100";
// Online update, over HTTPS only: the executable is published under "/tools/" (followed
// by its file name in lower case); the hash list of a file is
// "/hash.php?file=./tools/<name>".
inline constexpr const char kUpdateServer[] = "https://www." TESVO_MAKER_DOMAIN;
// The relay of remote assistance.
inline constexpr const char kAssistanceRelayHost[] = "support." TESVO_MAKER_DOMAIN;
inline constexpr unsigned kAssistanceRelayPort = 7017;

} // namespace tesvo
