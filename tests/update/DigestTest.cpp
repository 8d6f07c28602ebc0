// Digests as text: upper-case hexadecimal, compared without regard to case.
#include <gtest/gtest.h>

#include "update/Digest.h"

namespace tesvo {
namespace {

// The digest the SHA-1 test expects for "abc", used as a known well-formed value in upper case.
constexpr const char* kAbc = "A9993E364706816ABA3E25717850C26C9CD0D89D";

TEST(Digest, BytesAsUpperCaseHexadecimal) {
    const unsigned char bytes[] = {0x00, 0x0F, 0xA9, 0xFF, 0x10};
    // Each byte becomes exactly two digits with its leading zero kept, so 0x0F gives "0F" and not
    // "F". A zero length gives the empty string.
    EXPECT_EQ(DigestToHex(bytes, sizeof bytes), "000FA9FF10");
    EXPECT_EQ(DigestToHex(bytes, 0), "");
}

TEST(Digest, OnlyFortyHexadecimalDigitsAreADigest) {
    EXPECT_TRUE(IsSha1Text(kAbc));
    EXPECT_TRUE(IsSha1Text("a9993e364706816aba3e25717850c26c9cd0d89d"));
    EXPECT_FALSE(IsSha1Text(""));
    EXPECT_FALSE(IsSha1Text("A9993E364706816ABA3E25717850C26C9CD0D89"));
    EXPECT_FALSE(IsSha1Text("A9993E364706816ABA3E25717850C26C9CD0D89DA"));
    EXPECT_FALSE(IsSha1Text("G9993E364706816ABA3E25717850C26C9CD0D89D"));
    // A non-hexadecimal letter or a leading space fails, just as 39 or 41 digits do.
    EXPECT_FALSE(IsSha1Text(" 9993E364706816ABA3E25717850C26C9CD0D89D"));
}

TEST(Digest, ComparedWithoutRegardToCaseAndNeverWhenMalformed) {
    EXPECT_TRUE(SameDigest(kAbc, "a9993e364706816aba3e25717850c26c9cd0d89d"));
    EXPECT_TRUE(SameDigest(kAbc, kAbc));
    EXPECT_FALSE(SameDigest(kAbc, "A9993E364706816ABA3E25717850C26C9CD0D89E"));
    // Malformed text never compares equal, not even to itself, so two empty strings or two
    // identical non-digests are not the same digest.
    EXPECT_FALSE(SameDigest("", ""));
    EXPECT_FALSE(SameDigest("xyz", "xyz"));
}

} // namespace
} // namespace tesvo
