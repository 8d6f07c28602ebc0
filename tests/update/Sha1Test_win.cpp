// SHA-1 by the system's cryptography, against the standard's test vectors.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "base/Files.h"
#include "update/Sha1_win.h"

namespace tesvo {
namespace {

// One million 'a' bytes, the long standard vector, spanning many 64-byte SHA-1 blocks.
const std::string kMillionA(1000000, 'a');

TEST(Sha1, TheStandardTestVectors) {
    EXPECT_EQ(Sha1OfBytes("abc"), "A9993E364706816ABA3E25717850C26C9CD0D89D");
    // Empty input still has a full 40-digit digest.
    EXPECT_EQ(Sha1OfBytes(""), "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709");
    EXPECT_EQ(Sha1OfBytes("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "84983E441C3BD26EBAAE4AA1F95129E5E54670F1");
    EXPECT_EQ(Sha1OfBytes(kMillionA), "34AA973CD4C4DAA4F61EEB2BDBAD27316534016F");
}

TEST(Sha1, OfAFileAsOfItsBytes) {
    test::ScratchFolder folder;
    ASSERT_TRUE(WriteFileBytes(folder / "a.bin", kMillionA));
    ASSERT_TRUE(WriteFileBytes(folder / "empty.bin", ""));
    EXPECT_EQ(Sha1OfFile(folder / "a.bin"), "34AA973CD4C4DAA4F61EEB2BDBAD27316534016F");
    EXPECT_EQ(Sha1OfFile(folder / "empty.bin"), "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709");
    // A missing file gives nullopt, while an empty file hashes exactly like empty bytes.
    EXPECT_EQ(Sha1OfFile(folder / "missing.bin"), std::nullopt);
}

} // namespace
} // namespace tesvo
