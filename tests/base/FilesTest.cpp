#include "base/Files.h"

#include <gtest/gtest.h>

#include "TestSupport.h"

namespace tesvo {
namespace {

TEST(WriteFileAtomically, ReplacesTheTargetAndLeavesNoTemporaryFile) {
    test::ScratchFolder folder;
    const auto target = folder / "data.xml";
    ASSERT_TRUE(WriteFileBytes(target, "old"));
    ASSERT_TRUE(WriteFileAtomically(target, "new contents"));
    EXPECT_EQ(ReadFileBytes(target).value(), "new contents");
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 1u);
}

TEST(WriteFileAtomically, FailureLeavesTheTargetAsItWas) {
    test::ScratchFolder folder;
    const auto target = folder / "data.xml";
    ASSERT_TRUE(WriteFileBytes(target, "precious"));
    // The temporary file cannot be created where a folder of that name stands.
    std::filesystem::create_directory(folder / "data.xml.tmp-save");
    EXPECT_FALSE(WriteFileAtomically(target, "replacement"));
    EXPECT_EQ(ReadFileBytes(target).value(), "precious");
    // A target in a missing folder fails too.
    EXPECT_FALSE(WriteFileAtomically(folder / "missing" / "x.xml", "x"));
}

TEST(Files, GreekFolderNamesWork) {
    test::ScratchFolder folder;
    const auto greek = folder.Path() / PathFromUtf8("Έγγραφα καθηγητή");
    std::filesystem::create_directory(greek);
    ASSERT_TRUE(WriteFileAtomically(greek / "tesvo.xml", "x"));
    EXPECT_EQ(ReadFileBytes(greek / "tesvo.xml").value(), "x");
    EXPECT_EQ(PathToUtf8(PathFromUtf8("Σχολείο/α.xml")), "Σχολείο/α.xml");
    EXPECT_FALSE(ReadFileBytes(greek / "absent.xml").has_value());
}

} // namespace
} // namespace tesvo
