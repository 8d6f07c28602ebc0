/*
 * Exercises the startup steps: recognising the update switch, choosing where the data lives,
 * seeding the data file, and loading and saving it. Each test works in its own scratch folder. The
 * folder tests use a fixture that injects the writability probe, so a refused folder can be
 * simulated, and that records every folder probed. The load tests follow one path: LoadDataFile,
 * then checks on the unreadable or notOpened flags, the safety copy and the user message, then
 * SaveDataFile, then a check that the safety copy still holds the original bytes.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "app/CommandLine.h"
#include "app/DataFile.h"
#include "app/DataFolder.h"
#include "base/Files.h"

namespace tesvo {
namespace {

namespace fs = std::filesystem;

// The switch matches when the argument starts with "-update" in any letter case, and any text may
// follow. A six-letter prefix, a leading space, a missing dash or an empty string does not match.
TEST(UpdateSwitch, FirstSevenCharactersInAnyCase) {
    EXPECT_TRUE(IsUpdateSwitch("-update"));
    EXPECT_TRUE(IsUpdateSwitch("-UPDATE"));
    EXPECT_TRUE(IsUpdateSwitch("-UpDaTe now please"));
    EXPECT_TRUE(IsUpdateSwitch("-updater"));
    EXPECT_FALSE(IsUpdateSwitch(""));
    EXPECT_FALSE(IsUpdateSwitch("-updat"));
    EXPECT_FALSE(IsUpdateSwitch(" -update"));
    EXPECT_FALSE(IsUpdateSwitch("update"));
}

// Real folders; the probe is injected so that "not writable" can be simulated as root.
class DataFolderTest : public ::testing::Test {
protected:
    test::ScratchFolder scratch;
    fs::path working = scratch / "program";
    // The documents folder gets a non-ASCII name, built from UTF-8, so the chosen path is checked
    // beyond plain ASCII.
    fs::path documents = scratch.Path() / PathFromUtf8("Έγγραφα");
    fs::path profile = scratch / "profile";
    // Every folder handed to the probe, in call order; the last test counts it.
    std::vector<fs::path> probed;

    void SetUp() override {
        fs::create_directories(working);
        fs::create_directories(documents);
        fs::create_directories(profile);
    }

    // Each probe call is recorded first. The injected predicate then runs before the real
    // ProbeFolderWritable, and && short-circuits, so a false predicate refuses a folder without
    // touching the disk. That keeps "read-only" working even as root, where real writes would
    // succeed.
    DataFolderSystem System(std::function<bool(const fs::path&)> writable) {
        DataFolderSystem system;
        system.workingFolder = working;
        system.documentsFolder = [this] { return documents; };
        system.profileFolder = [this] { return profile; };
        system.probe = [this, writable](const fs::path& folder) {
            probed.push_back(folder);
            return writable(folder) && ProbeFolderWritable(folder);
        };
        return system;
    }
};

TEST_F(DataFolderTest, WritableWorkingFolderKeepsTheDataBesideTheProgram) {
    // The working folder passes the probe, so it is chosen. No TESVO folder is made under
    // documents, and the probe removes its temporary file.
    EXPECT_EQ(ChooseDataFolder(System([](const fs::path&) { return true; })), working);
    EXPECT_FALSE(fs::exists(documents / "TESVO"));
    EXPECT_FALSE(fs::exists(working / "12345678.tmp"));
}

TEST_F(DataFolderTest, ReadOnlyWorkingFolderFallsBackToDocuments) {
    // Only the working folder is refused, so documents/TESVO is created, probed and chosen.
    // Neither folder keeps a probe file.
    const fs::path chosen =
        ChooseDataFolder(System([this](const fs::path& f) { return f != working; }));
    EXPECT_EQ(chosen, documents / "TESVO");
    EXPECT_TRUE(fs::is_directory(chosen));
    EXPECT_FALSE(fs::exists(chosen / "12345678.tmp"));
    EXPECT_FALSE(fs::exists(working / "12345678.tmp"));
}

TEST_F(DataFolderTest, NothingWritableEndsUnderTheProfileWithoutProbing) {
    const fs::path chosen = ChooseDataFolder(System([](const fs::path&) { return false; }));
    // The profile fallback is built from the fixed AppData/LocalLow/TESVO parts and is created
    // even though nothing passed the probe.
    EXPECT_EQ(chosen, profile / "AppData" / "LocalLow" / "TESVO");
    EXPECT_TRUE(fs::is_directory(chosen));
    // Two probes, for the working and the documents folder; the profile path is used without one.
    EXPECT_EQ(probed.size(), 2u);
}

TEST(ProbeFolderWritable, LeavesNoProbeFileAndFailsOnAMissingFolder) {
    test::ScratchFolder scratch;
    // A writable folder passes and the probe file is gone afterwards. A folder that does not exist
    // fails.
    EXPECT_TRUE(ProbeFolderWritable(scratch.Path()));
    EXPECT_FALSE(fs::exists(scratch / "12345678.tmp"));
    EXPECT_FALSE(ProbeFolderWritable(scratch / "missing"));
}

TEST(SeedDataFile, CopiesOnlyWhenThereIsNoDataFile) {
    test::ScratchFolder scratch;
    const fs::path seed = scratch / "seed.xml";
    const fs::path data = scratch / "tesvo.xml";
    ASSERT_TRUE(WriteFileBytes(seed, "seed"));
    // No data file exists, so the seed is copied in.
    SeedDataFile(data, seed);
    EXPECT_EQ(ReadFileBytes(data).value(), "seed");
    ASSERT_TRUE(WriteFileBytes(data, "mine"));
    // The data file now exists, so the seed is ignored and "mine" survives.
    SeedDataFile(data, seed);
    EXPECT_EQ(ReadFileBytes(data).value(), "mine");
    // A missing seed makes no data file and does not fail.
    SeedDataFile(scratch / "other.xml", scratch / "no-seed.xml"); // not an error
    EXPECT_FALSE(fs::exists(scratch / "other.xml"));
}

TEST(LoadDataFile, MissingFileGivesAnEmptyRootThatSavesAsTwoLines) {
    test::ScratchFolder scratch;
    const fs::path data = scratch / "tesvo.xml";
    LoadedData loaded = LoadDataFile(data);
    // A missing file is not damage: it loads as an empty root, and no safety copy is needed.
    EXPECT_FALSE(loaded.unreadable);
    ASSERT_NE(loaded.document->GetRoot(), nullptr);
    EXPECT_EQ(loaded.document->GetRoot()->ChildCount(), 0u);
    EXPECT_EQ(SaveDataFile(*loaded.document), SaveResult::Saved);
    // The saved form is the declaration line and an empty <root/>, each ending in CRLF.
    EXPECT_EQ(ReadFileBytes(data).value(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\r\n<root/>\r\n");
}

// Regression: a data file with a missing end tag must survive the next save.
TEST(LoadDataFile, UnreadableFileIsCopiedBeforeAnythingCanOverwriteIt) {
    test::ScratchFolder scratch;
    const fs::path data = scratch / "tesvo.xml";
    const std::string broken = test::ReadDataFile("app-missing-end-tag.xml");
    ASSERT_TRUE(WriteFileBytes(data, broken));

    // The broken file must be copied aside during load, before any save can replace it.
    LoadedData loaded = LoadDataFile(data);
    EXPECT_TRUE(loaded.unreadable);
    ASSERT_FALSE(loaded.safetyCopy.empty());
    // The copy sits beside the data file, named from its stem with an -unreadable-N suffix that
    // starts at 1.
    EXPECT_EQ(loaded.safetyCopy, scratch / "tesvo-unreadable-1.xml");
    EXPECT_EQ(ReadFileBytes(loaded.safetyCopy).value(), broken);
    ASSERT_NE(loaded.document->GetRoot(), nullptr);
    const std::string message = UnreadableDataFileMessage(loaded, data);
    // The message shown to the user includes the copy's path as UTF-8.
    EXPECT_NE(message.find(PathToUtf8(loaded.safetyCopy)), std::string::npos);

    // The exit save may now replace the data file; the copy keeps what the user had.
    EXPECT_EQ(SaveDataFile(*loaded.document), SaveResult::Saved);
    EXPECT_EQ(ReadFileBytes(loaded.safetyCopy).value(), broken);

    // A second bad start makes a second copy instead of overwriting the first.
    ASSERT_TRUE(WriteFileBytes(data, broken));
    // The counter moves on to 2, so each bad start keeps its own copy.
    EXPECT_EQ(LoadDataFile(data).safetyCopy, scratch / "tesvo-unreadable-2.xml");
}

// Content the program never writes means the file was damaged: a power loss that
// zeroed its first block, text after a zero byte, a zero unit in UTF-16. Each is copied
// aside and reported; what could be read is shown and can be saved.
TEST(LoadDataFile, FilesHoldingAZeroAreNotLoadedCleanly) {
    const std::string declaration =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\r\n";
    const std::string teacher = "<root>\r\n\t<u n=\"A\"/>\r\n</root>\r\n";
    std::string utf16 = "\xFF\xFE";
    for (char c : declaration + "<root><u n=\"A\"/>")
        utf16 += std::string{c, '\0'};
    // Two zero bytes form one zero code unit inside the UTF-16 text.
    utf16 += std::string(2, '\0') + "<\0u\0/\0>\0";
    const std::string cases[] = {
        std::string(512, '\0') + declaration + teacher,
        declaration + teacher + std::string(1, '\0') + "<u n=\"B\"/>",
        utf16,
    };
    for (const std::string& bytes : cases) {
        test::ScratchFolder scratch;
        const fs::path data = scratch / "tesvo.xml";
        ASSERT_TRUE(WriteFileBytes(data, bytes));
        LoadedData loaded = LoadDataFile(data);
        // The size in the failure message tells which case failed.
        EXPECT_TRUE(loaded.unreadable) << bytes.size();
        EXPECT_EQ(ReadFileBytes(loaded.safetyCopy).value_or(""), bytes);
        // These files were opened and partly read, so DataFileProblem gives nothing, unlike the
        // file that could not be opened.
        EXPECT_EQ(DataFileProblem(loaded), "");
        ASSERT_NE(loaded.document->GetRoot(), nullptr);
        EXPECT_EQ(SaveDataFile(*loaded.document), SaveResult::Saved);
        // Saving after a damaged load leaves the safety copy byte for byte as it was.
        EXPECT_EQ(ReadFileBytes(loaded.safetyCopy).value_or(""), bytes);
    }
}

// Text the program never writes that the reader can only read in part: a second
// top-level element (the first stays the root), nesting deeper than the reader goes,
// a part without a name. Each file is copied aside whole and reported; what was read
// is shown and saves.
TEST(LoadDataFile, FilesReadOnlyInPartAreCopiedAsideAndReported) {
    const std::string declaration =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\r\n";
    // With root around them, the innermost <y> sits kXmlMaxDepth + 1 elements deep.
    std::string deep = declaration + "<root><u n=\"A\"/>";
    for (unsigned i = 0; i < kXmlMaxDepth; ++i)
        deep += "<y>";
    for (unsigned i = 0; i < kXmlMaxDepth; ++i)
        deep += "</y>";
    deep += "</root>";
    const std::string cases[] = {
        declaration + "<root><u n=\"A\"/></root><x><u n=\"B\"/></x>",
        declaration + "<root><u n=\"A\"/></root><x/>",
        deep,
        declaration + "<root><u n=\"A\"/><u =\"x\" n=\"B\"/></root>",
        declaration + "<root><u n=\"A\"/>< n=\"B\"/></root>",
    };
    for (const std::string& bytes : cases) {
        test::ScratchFolder scratch;
        const fs::path data = scratch / "tesvo.xml";
        ASSERT_TRUE(WriteFileBytes(data, bytes));
        LoadedData loaded = LoadDataFile(data);
        EXPECT_TRUE(loaded.unreadable) << bytes;
        // Each case has a fresh scratch folder, so its copy is always number 1.
        EXPECT_EQ(loaded.safetyCopy, scratch / "tesvo-unreadable-1.xml") << bytes;
        EXPECT_EQ(ReadFileBytes(loaded.safetyCopy).value_or(""), bytes);
        const std::string message = UnreadableDataFileMessage(loaded, data);
        EXPECT_NE(message.find(PathToUtf8(loaded.safetyCopy)), std::string::npos) << bytes;
        ASSERT_NE(loaded.document->GetRoot(), nullptr);
        EXPECT_EQ(loaded.document->GetRoot()->GetName(), "root") << bytes;
        // What was read before the trouble stays, with root first and its first child A.
        EXPECT_EQ(loaded.document->GetRoot()->Child(0)->FindAttribute("n")->GetValue(), "A");
        EXPECT_EQ(SaveDataFile(*loaded.document), SaveResult::Saved) << bytes;
        EXPECT_EQ(ReadFileBytes(loaded.safetyCopy).value_or(""), bytes);
    }
}

// A data file that exists but cannot be read at all (here a folder stands at its
// name; a locked file is tried under Windows) is never written over.
TEST(LoadDataFile, AFileThatCannotBeOpenedIsNeverWrittenOver) {
    test::ScratchFolder scratch;
    const fs::path data = scratch / "tesvo.xml";
    // A folder stands at the data file's name, so it exists but cannot be opened as a file.
    fs::create_directory(data);
    ASSERT_TRUE(WriteFileBytes(data / "inside.txt", "kept"));
    LoadedData loaded = LoadDataFile(data);
    EXPECT_TRUE(loaded.notOpened);
    EXPECT_FALSE(DataFileProblem(loaded).empty());
    const std::string message = UnreadableDataFileMessage(loaded, data);
    EXPECT_NE(message.find(PathToUtf8(data)), std::string::npos);
    ASSERT_NE(loaded.document->GetRoot(), nullptr);
    loaded.document->GetRoot()->AddChildFromText("<u n=\"B\" />");
    // After a failed open the document has no file name, so the save writes nothing, even with a
    // change made.
    EXPECT_EQ(SaveDataFile(*loaded.document), SaveResult::NoFileName);
    EXPECT_TRUE(fs::is_directory(data));
    EXPECT_EQ(ReadFileBytes(data / "inside.txt").value_or(""), "kept");
    // Exactly one entry is left in scratch, so no safety copy and no temporary file were made
    // beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch.Path()), {}), 1);
}

TEST(LoadDataFile, StaleTemporaryFilesOfAStoppedSaveAreRemovedAtStart) {
    test::ScratchFolder scratch;
    const fs::path data = scratch / "tesvo.xml";
    ASSERT_TRUE(WriteFileBytes(data, test::ReadDataFile("app-one-teacher.xml")));
    // This file is named like the temporary file of a save that was stopped.
    ASSERT_TRUE(WriteFileBytes(scratch / "tesvo.xml.save-0badf00d.tmp", "<?xml"));
    LoadedData loaded = LoadDataFile(data);
    EXPECT_FALSE(loaded.unreadable);
    // Load removes it while still reading the real file normally.
    EXPECT_FALSE(fs::exists(scratch / "tesvo.xml.save-0badf00d.tmp"));
    EXPECT_EQ(loaded.document->GetRoot()->ChildCount(), 1u);
}

TEST(LoadDataFile, TextWithoutDeclarationIsKeptAndLaterSavesStillWork) {
    test::ScratchFolder scratch;
    const fs::path data = scratch / "tesvo.xml";
    ASSERT_TRUE(WriteFileBytes(data, "<root><u n=\"A\"/></root>"));
    LoadedData loaded = LoadDataFile(data);
    // A missing declaration counts as damage and gets a copy, but the content still loads and
    // saves.
    EXPECT_TRUE(loaded.unreadable);
    EXPECT_EQ(ReadFileBytes(loaded.safetyCopy).value(), "<root><u n=\"A\"/></root>");
    ASSERT_EQ(loaded.document->GetRoot()->ChildCount(), 1u);
    EXPECT_EQ(SaveDataFile(*loaded.document), SaveResult::Saved);
}

TEST(LoadDataFile, CleanFileIsNotReported) {
    test::ScratchFolder scratch;
    const fs::path data = scratch / "tesvo.xml";
    ASSERT_TRUE(WriteFileBytes(data, test::ReadDataFile("app-one-teacher.xml")));
    LoadedData loaded = LoadDataFile(data);
    EXPECT_FALSE(loaded.unreadable);
    EXPECT_EQ(loaded.document->GetRoot()->ChildCount(), 1u);
    // A clean load makes no safety copy.
    EXPECT_FALSE(fs::exists(scratch / "tesvo-unreadable-1.xml"));
}

TEST(SaveDataFile, AFailedWriteIsReportedAndLeavesTheFileAlone) {
    test::ScratchFolder scratch;
    // A name so long that no temporary file can be made beside it.
    const fs::path data = scratch / (std::string(245, 't') + ".xml");
    ASSERT_TRUE(WriteFileBytes(data, test::ReadDataFile("app-one-teacher.xml")));
    LoadedData loaded = LoadDataFile(data);
    loaded.document->GetRoot()->AddChildFromText("<u n=\"B\" />");
    EXPECT_EQ(SaveDataFile(*loaded.document), SaveResult::WriteFailed);
    // The failed save leaves the original bytes unchanged.
    EXPECT_EQ(ReadFileBytes(data).value(), test::ReadDataFile("app-one-teacher.xml"));
}

} // namespace
} // namespace tesvo
