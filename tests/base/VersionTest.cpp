#include "base/Version.h"

#include <gtest/gtest.h>

#include <string>

#include "base/Text.h"

namespace tesvo {
namespace {

// The About text, the installer and the package names show this text; it must say the
// same version as the numbers of the version resource.
TEST(Version, TextIsMajorDotMinorWithThePatchOnlyWhenNotZero) {
    std::string expected =
        FormatUnsigned(TESVO_VERSION_MAJOR) + "." + FormatUnsigned(TESVO_VERSION_MINOR);
    if (TESVO_VERSION_PATCH != 0)
        expected += "." + FormatUnsigned(TESVO_VERSION_PATCH);
    EXPECT_EQ(TESVO_VERSION_TEXT, expected);
}

} // namespace
} // namespace tesvo
