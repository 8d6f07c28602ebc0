// The worker's decisions file by file, with the server and the file system faked.
#include <gtest/gtest.h>

#include "UpdateFakes.h"
#include "update/UpdateWorker.h"

namespace tesvo {
namespace {

using test::FakeDigest;
using test::FakeFiles;
using test::FakeReply;
using test::HashList;

constexpr const char* kServer = "http://127.0.0.1:8000";
const std::filesystem::path kProgram = "/program/tesvo.exe";
const std::filesystem::path kNew = "/program/tesvo.exe.new";
const std::filesystem::path kOld = "/program/tesvo.exe.old";
// The hash list is downloaded to this path, and every test below requires it to be gone once the
// worker has read it.
const std::filesystem::path kHashList = "/tmp/RUP.INI";

// Each test starts with the 30000-byte old program on the fake disk and a request for that one
// file; the new program is 45000 bytes, which is 43 KB after integer division.
class UpdateWorkerTest : public ::testing::Test {
protected:
    test::FakeHttp http;
    test::FakeFiles files;
    test::FakeProgress progress;
    const std::string oldProgram = test::ProgramBytes(30000, 1);
    const std::string newProgram = test::ProgramBytes(45000, 2);
    UpdateRequest request = ProgramUpdateRequest(kProgram, kServer, UpdateMode::Update);

    UpdateWorkerTest() { files.Put(kProgram, oldProgram); }

    // These accessors return references into the request's first file, so they always follow
    // whatever the test has set there.
    const std::string& HashUrl() const { return request.files[0].hashUrl; }
    const std::string& FileUrl() const { return request.files[0].downloadUrl; }
    void Publish(const std::string& program, const std::string& digest) {
        http.replies[HashUrl()] = FakeReply{200, HashList(digest)};
        http.replies[FileUrl()] = FakeReply{200, program};
    }
    void Publish(const std::string& program) { Publish(program, FakeDigest(program)); }

    // A fresh UpdateWorker runs over the same fakes each time, and the result is read back from
    // the request, because the worker writes each file's status into the request it is given.
    FileStatus Run(UpdateMode mode) {
        request.mode = mode;
        UpdateWorker(files, http, progress).Run(request);
        return request.files[0].status;
    }
};

// The server lists the old program's digest while offering the new program, so matching digests
// alone mean up to date. Upper and lower case are treated alike, and only the hash list is ever
// requested.
TEST_F(UpdateWorkerTest, TheSameDigestInUpperOrLowerCaseIsUpToDate) {
    for (const std::string& digest :
         {FakeDigest(oldProgram), test::Lower(FakeDigest(oldProgram))}) {
        for (UpdateMode mode : {UpdateMode::CheckOnly, UpdateMode::Update}) {
            Publish(newProgram, digest);
            // The log is cleared on each pass so the comparison sees only this run's requests.
            http.requests.clear();
            EXPECT_EQ(Run(mode), FileStatus::UpToDate) << digest;
            EXPECT_EQ(http.requests, std::vector<std::string>{HashUrl()});
            EXPECT_EQ(files.At(kProgram), oldProgram);
            EXPECT_FALSE(files.Has(kHashList)); // deleted right after reading
        }
    }
}

// A check reports a newer file as Updated, yet writes nothing to disk and shows no download text.
TEST_F(UpdateWorkerTest, ACheckFindsANewerVersionWithoutDownloadingIt) {
    Publish(newProgram);
    EXPECT_EQ(Run(UpdateMode::CheckOnly), FileStatus::Updated);
    EXPECT_EQ(files.At(kProgram), oldProgram);
    EXPECT_FALSE(files.Has(kNew));
    EXPECT_FALSE(files.Has(kOld));
    EXPECT_TRUE(progress.texts.empty());
}

// The check also consults the download address. A 404, a 500 or no reply at all turns a newer
// digest into Failed rather than an announcement.
TEST_F(UpdateWorkerTest, ACheckDoesNotAnnounceAFileTheServerCannotDeliver) {
    Publish(newProgram);
    for (int status : {404, 500}) {
        http.replies[FileUrl()] = FakeReply{status, "error"};
        EXPECT_EQ(Run(UpdateMode::CheckOnly), FileStatus::Failed) << status;
    }
    http.replies.erase(FileUrl());
    EXPECT_EQ(Run(UpdateMode::CheckOnly), FileStatus::Failed);
}

// Read together, these replies require a 200 status, a [Hash] section, the key 1 and a digest of
// exactly the published length in hex digits. Anything else, the empty digest included, counts as
// a failure.
TEST_F(UpdateWorkerTest, AHashListThatNamesNoDigestIsAFailureNeverANewerVersion) {
    const std::string wellFormed = FakeDigest(newProgram);
    const FakeReply replies[] = {
        FakeReply{404, HashList(wellFormed)},
        FakeReply{500, HashList(wellFormed)},
        FakeReply{200, "<html><body>Internal error</body></html>"},
        FakeReply{200, "[Other]\r\n1=" + wellFormed + "\r\n"},
        FakeReply{200, "[Hash]\r\n2=" + wellFormed + "\r\n"},
        FakeReply{200, HashList("")},
        FakeReply{200, HashList(wellFormed.substr(1))},
        FakeReply{200, HashList(wellFormed + "0")},
        FakeReply{200, HashList("Z" + wellFormed.substr(1))},
    };
    for (const FakeReply& reply : replies) {
        for (UpdateMode mode : {UpdateMode::CheckOnly, UpdateMode::Update}) {
            Publish(newProgram);
            http.replies[HashUrl()] = reply;
            EXPECT_EQ(Run(mode), FileStatus::Failed) << reply.status << " " << reply.body;
            // A hash list that fails must stop the run before the file itself is ever requested.
            EXPECT_EQ(http.Count(FileUrl()), 0u);
            EXPECT_EQ(files.At(kProgram), oldProgram);
            EXPECT_FALSE(files.Has(kHashList));
        }
    }
    http.replies.clear(); // the server is down
    EXPECT_EQ(Run(UpdateMode::CheckOnly), FileStatus::Failed);
}

// The leftover .old and .new files are replaced, not kept, and the two moves must come in this
// order so the program path is never left empty.
TEST_F(UpdateWorkerTest, AnUpdateDownloadsVerifiesAndSwaps) {
    files.Put(kOld, "an older version");
    files.Put(kNew, "a leftover download");
    Publish(newProgram);
    EXPECT_EQ(Run(UpdateMode::Update), FileStatus::Updated);
    EXPECT_EQ(files.At(kProgram), newProgram);
    EXPECT_EQ(files.At(kOld), oldProgram);
    EXPECT_FALSE(files.Has(kNew));
    EXPECT_FALSE(files.Has(kHashList));
    // The moves: the old file aside, the new one in its place, both replacing.
    std::vector<std::string> moves;
    for (const std::string& entry : files.log)
        if (entry.rfind("move:", 0) == 0)
            moves.push_back(entry);
    EXPECT_EQ(moves, (std::vector<std::string>{"move:/program/tesvo.exe>/program/tesvo.exe.old",
                                               "move:/program/tesvo.exe.new>/program/tesvo.exe"}));
}

// overall records files done over files in all, before and after the file. The texts match
// 10000-byte steps: 10000/1024 = 9 KB and 10000*100/45000 = 22%.
TEST_F(UpdateWorkerTest, TheWindowFollowsTheFileDownloadAndTheTaskbarEveryDownload) {
    Publish(newProgram);
    Run(UpdateMode::Update);
    EXPECT_EQ(progress.overall, (std::vector<std::pair<size_t, size_t>>{{0, 1}, {1, 1}}));
    // The hash list shows no text; the file shows one per chunk.
    EXPECT_EQ(progress.texts,
              (std::vector<std::string>{"Downloading: Program Executable 9/43 KB...22%",
                                        "Downloading: Program Executable 19/43 KB...44%",
                                        "Downloading: Program Executable 29/43 KB...66%",
                                        "Downloading: Program Executable 39/43 KB...88%",
                                        "Downloading: Program Executable 43/43 KB...100%"}));
    // The two leading 100s come with the hash list, which shows no text, and the last 100 comes
    // after the file's own 100%.
    EXPECT_EQ(progress.filePercents, (std::vector<unsigned>{100, 100, 22, 44, 66, 88, 100, 100}));
    const uint64_t listSize = HashList(FakeDigest(newProgram)).size();
    const uint64_t total = listSize + newProgram.size();
    ASSERT_FALSE(progress.taskbar.empty());
    // The taskbar total starts at the hash list's size alone and grows to include the file's size
    // once that is known, ending full at both totals.
    EXPECT_EQ(progress.taskbar.front(), std::make_pair(uint64_t{0}, listSize));
    EXPECT_EQ(progress.taskbar.back(), std::make_pair(total, total));
}

// With no length sent, no per-chunk text or percent can be worked out; only the three 100s of the
// surrounding steps remain.
TEST_F(UpdateWorkerTest, WithoutAContentLengthTheTextAndFileBarStayUntilTheEnd) {
    Publish(newProgram);
    http.replies[FileUrl()].sendLength = false;
    EXPECT_EQ(Run(UpdateMode::Update), FileStatus::Updated);
    EXPECT_TRUE(progress.texts.empty());
    EXPECT_EQ(progress.filePercents, (std::vector<unsigned>{100, 100, 100}));
}

// A download whose digest differs is reported NotVerified and stays at the .new path. The program
// is left untouched and no .old file is made.
TEST_F(UpdateWorkerTest, ADownloadThatDoesNotVerifyStaysBesideTheProgram) {
    Publish(newProgram, FakeDigest("what the server should have sent"));
    EXPECT_EQ(Run(UpdateMode::Update), FileStatus::NotVerified);
    EXPECT_EQ(files.At(kProgram), oldProgram);
    EXPECT_EQ(files.At(kNew), newProgram);
    EXPECT_FALSE(files.Has(kOld));
}

// A refused download leaves no .new file behind and moves nothing.
TEST_F(UpdateWorkerTest, AFailedDownloadChangesNothing) {
    for (int status : {404, 500}) {
        Publish(newProgram);
        http.replies[FileUrl()].status = status;
        EXPECT_EQ(Run(UpdateMode::Update), FileStatus::Failed);
        EXPECT_EQ(files.At(kProgram), oldProgram);
        EXPECT_FALSE(files.Has(kNew));
        EXPECT_FALSE(files.Has(kOld));
    }
}

// KX.DLL is skipped in any letter case: nothing is requested, the file is left alone and it is
// reported UpToDate.
TEST_F(UpdateWorkerTest, KxDllIsNeverTouched) {
    for (const char* name : {"/program/KX.DLL", "/program/kx.dll"}) {
        request.files[0].localPath = name;
        files.Put(name, oldProgram);
        Publish(newProgram);
        http.requests.clear();
        EXPECT_EQ(Run(UpdateMode::Update), FileStatus::UpToDate) << name;
        EXPECT_TRUE(http.requests.empty());
        EXPECT_EQ(files.At(name), oldProgram);
    }
}

// If the running program cannot be moved to .old, the run ends Failed with the program still in
// place.
TEST_F(UpdateWorkerTest, WhenTheOldFileCannotMoveAsideNothingChanges) {
    Publish(newProgram);
    files.failingMoves.insert({FakeFiles::Key(kProgram), FakeFiles::Key(kOld)});
    EXPECT_EQ(Run(UpdateMode::Update), FileStatus::Failed);
    EXPECT_EQ(files.At(kProgram), oldProgram);
}

// An .old file that cannot be removed ends the run before the first move, so both the program and
// the existing .old keep their contents.
TEST_F(UpdateWorkerTest, AnOldFileInUseStopsTheSwapBeforeItStarts) {
    Publish(newProgram);
    files.Put(kOld, "still running");
    files.failingRemoves.insert(FakeFiles::Key(kOld));
    EXPECT_EQ(Run(UpdateMode::Update), FileStatus::Failed);
    EXPECT_EQ(files.At(kProgram), oldProgram);
    EXPECT_EQ(files.At(kOld), "still running");
}

// If the new file cannot take the program's place, the old file is moved back as the last step, so
// no .old file remains.
TEST_F(UpdateWorkerTest, WhenTheNewFileCannotMoveInTheOldOneGoesBack) {
    Publish(newProgram);
    files.failingMoves.insert({FakeFiles::Key(kNew), FakeFiles::Key(kProgram)});
    EXPECT_EQ(Run(UpdateMode::Update), FileStatus::Failed);
    EXPECT_EQ(files.At(kProgram), oldProgram);
    EXPECT_FALSE(files.Has(kOld));
    EXPECT_EQ(files.log.back(), "move:/program/tesvo.exe.old>/program/tesvo.exe");
}

// The copied second file keeps the first one's download address but has its own hash address. Its
// digest matches, so it stays up to date, while overall counts 0, 1 and 2 of 2.
TEST_F(UpdateWorkerTest, EveryFileGetsItsOwnStatus) {
    const std::filesystem::path other = "/program/tesvo-help.chm";
    files.Put(other, "help");
    UpdateFile second = request.files[0];
    second.localPath = other;
    second.hashUrl = std::string(kServer) + "/hash.php?file=./tools/tesvo-help.chm";
    request.files.push_back(second);
    Publish(newProgram);
    http.replies[second.hashUrl] = FakeReply{200, HashList(FakeDigest("help"))};
    UpdateWorker(files, http, progress).Run(request);
    EXPECT_EQ(request.files[0].status, FileStatus::Updated);
    EXPECT_EQ(request.files[1].status, FileStatus::UpToDate);
    EXPECT_EQ(progress.overall, (std::vector<std::pair<size_t, size_t>>{{0, 2}, {1, 2}, {2, 2}}));
}

} // namespace
} // namespace tesvo
