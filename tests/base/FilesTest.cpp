/*
 * Checks the file helpers against real files in a scratch folder: atomic replacement of a target,
 * what a failed save leaves behind, one kept backup generation, removal of leftover temporary save
 * files, and Greek paths. Each test makes its own test::ScratchFolder and counts what is in the
 * folder afterwards, to show that no temporary file was left next to the target. On non-Windows
 * builds, two more tests check that a link at the temporary name is not written through, and that
 * a linked data file keeps its permissions.
 */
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
    // Only regular files are counted, so a count of one means the temporary file used for the
    // write was renamed onto the target or removed, not left beside it.
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 1u);
}

TEST(WriteFileAtomically, FailureLeavesTheTargetAsItWas) {
    test::ScratchFolder folder;
    // A name so long that no temporary file can be made beside it.
    const auto target = folder / (std::string(245, 'd') + ".xml");
    ASSERT_TRUE(WriteFileBytes(target, "precious"));
    // The save must fail before it touches the target, so the old contents "precious" are still
    // there.
    EXPECT_FALSE(WriteFileAtomically(target, "replacement"));
    EXPECT_EQ(ReadFileBytes(target).value(), "precious");
    // A target in a missing folder fails too.
    EXPECT_FALSE(WriteFileAtomically(folder / "missing" / "x.xml", "x"));
    // One entry, the target alone: the failed saves left no temporary file and did not create the
    // missing folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST(WriteFileAtomically, KeepsOneGenerationOfTheReplacedFile) {
    test::ScratchFolder folder;
    const auto target = folder / "tesvo.xml";
    const auto backup = folder / "tesvo.xml.bak";
    ASSERT_TRUE(WriteFileAtomically(target, "monday", backup));
    EXPECT_FALSE(std::filesystem::exists(backup)); // nothing was replaced yet
    // The second write moves "monday" into the backup, and the third overwrites it with "tuesday",
    // so only one earlier generation is ever kept.
    ASSERT_TRUE(WriteFileAtomically(target, "tuesday", backup));
    ASSERT_TRUE(WriteFileAtomically(target, "wednesday", backup));
    EXPECT_EQ(ReadFileBytes(target).value(), "wednesday");
    EXPECT_EQ(ReadFileBytes(backup).value(), "tuesday");
    // Target and backup only, with no temporary file left over.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 2);
}

TEST(WriteFileAtomically, StaleTemporaryFilesOfAStoppedSaveAreRemoved) {
    test::ScratchFolder folder;
    const auto target = folder / "tesvo.xml";
    ASSERT_TRUE(WriteFileBytes(target, "data"));
    // One leftover name comes from detail::SaveFileName with a made-up number and the other is a
    // fixed ".tmp-save" name; both must count as remains of a save that stopped.
    const std::filesystem::path stale[] = {detail::SaveFileName(target, 0x1234abcd),
                                           folder / "tesvo.xml.tmp-save"};
    for (const auto& file : stale)
        ASSERT_TRUE(WriteFileBytes(file, "half a save"));
    // This name starts with the target's name but is not a save file name, so RemoveStaleSaveFiles
    // has to leave it alone.
    const auto unrelated = folder / "tesvo.xml.save-notes.txt";
    ASSERT_TRUE(WriteFileBytes(unrelated, "mine"));
    RemoveStaleSaveFiles(target);
    for (const auto& file : stale)
        EXPECT_FALSE(std::filesystem::exists(file)) << file;
    EXPECT_EQ(ReadFileBytes(target).value(), "data");
    EXPECT_EQ(ReadFileBytes(unrelated).value(), "mine");
}

#ifndef _WIN32
// A link planted where a temporary file would go is never followed: its target stays
// as it was and the save goes ahead under another name.
TEST(WriteFileAtomically, NeverWritesThroughALinkAtTheTemporaryName) {
    test::ScratchFolder folder;
    const auto victim = folder / "victim.txt";
    ASSERT_TRUE(WriteFileBytes(victim, "untouched"));
    const auto temp = detail::SaveFileName(folder / "tesvo.xml", 7);
    // The link sits at exactly the name a save would choose.
    std::filesystem::create_symlink(victim, temp);
    bool exists = false;
    // WriteNewFile refuses a path that already exists, a link included, and sets `exists` so the
    // caller can try another name.
    EXPECT_FALSE(detail::WriteNewFile(temp, "attack", exists));
    EXPECT_TRUE(exists);
    EXPECT_EQ(ReadFileBytes(victim).value(), "untouched");
}

TEST(WriteFileAtomically, KeepsTheTargetsPermissionsAndWritesThroughALinkedDataFile) {
    test::ScratchFolder folder;
    const auto real = folder / "real.xml";
    ASSERT_TRUE(WriteFileBytes(real, "old"));
    std::filesystem::permissions(real, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);
    const auto link = folder / "tesvo.xml";
    std::filesystem::create_symlink(real, link);
    // Writing through the link's name must change the linked file's contents while the link itself
    // stays a link.
    ASSERT_TRUE(WriteFileAtomically(link, "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadFileBytes(real).value(), "new");
    // Masking with perms::all compares only the permission bits, so this shows the new file took
    // over the old file's mode.
    EXPECT_EQ(std::filesystem::status(real).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
}
#endif

TEST(Files, GreekFolderNamesWork) {
    test::ScratchFolder folder;
    // PathFromUtf8 turns the UTF-8 literal into a filesystem path; the write and read below both
    // go through that folder.
    const auto greek = folder.Path() / PathFromUtf8("Έγγραφα καθηγητή");
    std::filesystem::create_directory(greek);
    ASSERT_TRUE(WriteFileAtomically(greek / "tesvo.xml", "x"));
    EXPECT_EQ(ReadFileBytes(greek / "tesvo.xml").value(), "x");
    // The round trip keeps the forward slash and the Greek letters unchanged.
    EXPECT_EQ(PathToUtf8(PathFromUtf8("Σχολείο/α.xml")), "Σχολείο/α.xml");
    // A missing file gives an empty optional, not an empty string.
    EXPECT_FALSE(ReadFileBytes(greek / "absent.xml").has_value());
}

} // namespace
} // namespace tesvo
