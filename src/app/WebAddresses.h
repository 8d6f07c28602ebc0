#pragma once
// The addresses of the maker's web site and support that the main window uses. They
// are all built from the one domain name of base/MakerSite.h.
#include "base/MakerSite.h"

namespace tesvo {

// "Αποστολή e-mail στον δημιουργό...".
inline constexpr const char kSupportMailLink[] =
    "mailto:support@" TESVO_MAKER_DOMAIN "?subject=Tesvo";
// "Φορουμ συζητήσεων...".
inline constexpr const char kForumPage[] = TESVO_WEB_SITE "link.php?x=9002";
// "Δωρεά €0.99!".
inline constexpr const char kDonationPage[] =
    TESVO_WEB_SITE "cgi-bin/download.cgi?file=donate&amount=0.99";
// Online update, over HTTPS only: the executable is published under "/tools/" (followed
// by its file name in lower case); the hash list of a file is
// "/hash.php?file=./tools/<name>".
inline constexpr const char kUpdateServer[] = "https://www." TESVO_MAKER_DOMAIN;
// The relay of remote assistance.
inline constexpr const char kAssistanceRelayHost[] = "support." TESVO_MAKER_DOMAIN;
inline constexpr unsigned kAssistanceRelayPort = 7017;

} // namespace tesvo
