// The updater on Windows against a real HTTP server on 127.0.0.1: WinINet, CNG, the
// update window, the worker thread and the swap of real files.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <set>

#include "UpdateTestSupport_win.h"
#include "TestSupport.h"
#include "UpdateFakes.h"
#include "base/Files.h"
#include "update/ProgramUpdate_win.h"
#include "update/Sha1_win.h"
#include "update/UpdateIds.h"
#include "win/SystemFolders_win.h"
#include "win/UiDriver_win.h"
#include "win/WinText_win.h"

namespace tesvo {
namespace {

namespace fs = std::filesystem;

// The executable name published and requested. The two request strings are the log lines the
// server records for the hash list and the file, with the User-Agent "Vintar Update" after the
// tab.
constexpr char kName[] = "tesvo.exe";
constexpr char kHashRequest[] = "GET /hash.php?file=./tools/tesvo.exe HTTP/1.1\tVintar Update";
constexpr char kFileRequest[] = "GET /tools/tesvo.exe HTTP/1.1\tVintar Update";

// Gives the digest in the form the hash list publishes, so the updater's own digest of the local
// or downloaded bytes can be matched or mismatched on purpose.
std::string Sha1(const std::string& bytes) {
    return Sha1OfBytes(bytes).value();
}

// Every test starts from a 200000-byte old program in a scratch folder and a cleared server,
// against a new program of just over 3 MiB. The 200 in options is what the driven tests raise to
// 60000, where the summary box must wait for a scripted answer.
class UpdateServerTest : public ::testing::Test {
protected:
    test::TestServer server;
    test::ScratchFolder folder;
    const fs::path program = folder / kName;
    const std::string oldProgram = test::ProgramBytes(200000, 1);
    const std::string newProgram = test::ProgramBytes(3 * 1024 * 1024 + 123, 2);
    UpdaterOptions options{3000, 200};

    // Without the server script the environment holds no address, so each test stops here with a
    // hint instead of timing out. The old program is written fresh for every test.
    void SetUp() override {
        ASSERT_TRUE(server.Running()) << "run under tests/update/update_server.py";
        ASSERT_TRUE(WriteFileBytes(program, oldProgram));
    }

    // Publishes the new bytes with their true digest, so the updater sees a file that differs from
    // the local one and verifies after download.
    void PublishNewer() const {
        server.Publish(kName, newProgram);
        server.PublishDigest(kName, Sha1(newProgram));
    }

    UpdateRequest Request(UpdateMode mode, const std::string& base) const {
        return ProgramUpdateRequest(program, base, mode);
    }

    // Runs the updater; the summary box, if any, answers itself after `options`.
    std::pair<int, FileStatus> Run(UpdateMode mode, std::string base = "") {
        // An empty `base` means this server. The status of the single file is read back from the
        // request, which the updater fills in.
        UpdateRequest request = Request(mode, base.empty() ? server.Base() : base);
        const int result = RunUpdaterOnWindows(request, options);
        return {result, request.files[0].status};
    }

    std::string Read(const fs::path& file) const { return ReadFileBytes(file).value_or("<none>"); }
    // Whether `file` holds exactly `bytes` (compared without printing megabytes).
    bool Holds(const fs::path& file, const std::string& bytes) const { return Read(file) == bytes; }
    // Builds the sibling names the tests check: ".new" holds a download, and ".old" holds the
    // program after it has been replaced.
    fs::path Beside(const char* suffix) const {
        fs::path path = program;
        path += suffix;
        return path;
    }
    // No ".old" also means no swap was begun.
    void ExpectProgramUnchanged() const {
        EXPECT_TRUE(Holds(program, oldProgram));
        EXPECT_FALSE(fs::exists(Beside(".old")));
    }
};

// A matching digest means only the hash list is fetched and no RUP.INI is left in the temporary
// folder.
TEST_F(UpdateServerTest, TheCheckSaysUpToDateWhenThePublishedDigestIsTheProgramsOwn) {
    server.Publish(kName, newProgram);
    // Published in lower case: digests are compared without regard to case.
    std::string digest = Sha1(oldProgram);
    for (char& c : digest)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    server.PublishDigest(kName, digest);
    EXPECT_EQ(Run(UpdateMode::CheckOnly),
              std::make_pair(UpdateResult::NoneNewer, FileStatus::UpToDate));
    EXPECT_EQ(server.Requests(), std::vector<std::string>{kHashRequest});
    EXPECT_FALSE(fs::exists(TemporaryFolder() / "RUP.INI"));
    ExpectProgramUnchanged();
}

// CheckOnly reports NewerFound and marks the file Updated, yet leaves no ".new" behind.
TEST_F(UpdateServerTest, TheCheckFindsANewerVersionWithoutDownloadingIt) {
    PublishNewer();
    EXPECT_EQ(Run(UpdateMode::CheckOnly),
              std::make_pair(UpdateResult::NewerFound, FileStatus::Updated));
    // The file is asked for, to know it is there, but not read.
    EXPECT_EQ(server.Requests(), (std::vector<std::string>{kHashRequest, kFileRequest}));
    ExpectProgramUnchanged();
    EXPECT_FALSE(fs::exists(Beside(".new")));
}

TEST_F(UpdateServerTest, AnUpdateDownloadsVerifiesAndSwapsWithAndWithoutALength) {
    // Runs once with a Content-Length and once without, so the download must also end at the end
    // of the stream. The program is rewritten each round because the first round replaces it.
    for (const char* rules : {"{}", R"({"file": {"no_length": true}})"}) {
        ASSERT_TRUE(WriteFileBytes(program, oldProgram));
        PublishNewer();
        server.SetRules(rules);
        std::string summary;
        int result = -1;
        // The first lambda scripts the UI thread by its id while the second runs the updater.
        // Options {3000, 60000} keep the summary box open long enough for the script to answer
        // Yes, which gives CloseAgreed.
        test::RunWithDriver(
            [&](DWORD ui) {
                HWND box = test::WaitForMessageBox(ui, 60000);
                ASSERT_NE(box, nullptr);
                summary = Narrow(test::MessageBoxText(box));
                test::Answer(box, IDYES);
            },
            [&] {
                UpdateRequest request = Request(UpdateMode::Update, server.Base());
                result = RunUpdaterOnWindows(request, {3000, 60000});
            });
        EXPECT_EQ(result, UpdateResult::CloseAgreed) << rules;
        // rfind with position 0 returns 0 only when the summary begins with these counts.
        EXPECT_EQ(
            summary.rfind("Total files: \t1\r\nFiles updated: \t1/1\r\nFiles failed: \t0/1", 0), 0u)
            << summary;
        EXPECT_TRUE(Holds(program, newProgram)) << rules;
        EXPECT_TRUE(Holds(Beside(".old"), oldProgram)) << rules;
        EXPECT_FALSE(fs::exists(Beside(".new")));
        EXPECT_FALSE(fs::exists(TemporaryFolder() / "RUP.INI"));
    }
}

// With no driver the summary box closes itself after the short wait in options, and the updater
// takes that as Yes.
TEST_F(UpdateServerTest, TheSummaryAnswersItselfAndCountsAsYes) {
    PublishNewer();
    EXPECT_EQ(Run(UpdateMode::Update),
              std::make_pair(UpdateResult::CloseAgreed, FileStatus::Updated));
    EXPECT_TRUE(Holds(program, newProgram));
}

// A digest that does not match keeps the download in ".new" and leaves the program untouched. The
// run ends as Finished, not CloseAgreed.
TEST_F(UpdateServerTest, ADownloadThatDoesNotVerifyLeavesTheProgramAsItWas) {
    server.Publish(kName, newProgram);
    server.PublishDigest(kName, Sha1("something else"));
    EXPECT_EQ(Run(UpdateMode::Update),
              std::make_pair(UpdateResult::Finished, FileStatus::NotVerified));
    ExpectProgramUnchanged();
    EXPECT_TRUE(Holds(Beside(".new"), newProgram));
}

// A ".old" that cannot be deleted makes the swap fail before the program is moved, so both files
// keep their bytes and the file is Failed.
TEST_F(UpdateServerTest, AnOldVersionStillInUseStopsTheSwapAndTheProgramStays) {
    PublishNewer();
    ASSERT_TRUE(WriteFileBytes(Beside(".old"), "an older version, still running"));
    // Open without sharing deletion, as a program running from it keeps it.
    const HANDLE inUse = CreateFileW(Beside(".old").c_str(), GENERIC_READ, FILE_SHARE_READ,
                                     nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(inUse, INVALID_HANDLE_VALUE);
    const auto result = Run(UpdateMode::Update);
    CloseHandle(inUse);
    EXPECT_EQ(result, std::make_pair(UpdateResult::Finished, FileStatus::Failed));
    EXPECT_TRUE(Holds(program, oldProgram));
    EXPECT_TRUE(Holds(Beside(".old"), "an older version, still running"));
}

// Each case runs a check and then an update under the same rules. HTTP errors on either request,
// and port 1 with nothing listening, all give NoneNewer in a check and Finished in an update, with
// the file Failed and nothing written.
TEST_F(UpdateServerTest, ServerErrorsAndAServerThatIsDownAreNoUpdate) {
    const struct {
        const char* rules;
        bool down;
    } cases[] = {
        {R"({"hash": {"status": 404}})", false},
        {R"({"hash": {"status": 500}})", false},
        {R"({"file": {"status": 404}})", false},
        {R"({"file": {"status": 500}})", false},
        {"{}", true},
    };
    for (const auto& c : cases) {
        PublishNewer();
        server.SetRules(c.rules);
        const std::string base = c.down ? "http://127.0.0.1:1" : server.Base();
        EXPECT_EQ(Run(UpdateMode::CheckOnly, base),
                  std::make_pair(UpdateResult::NoneNewer, FileStatus::Failed))
            << c.rules << c.down;
        EXPECT_EQ(Run(UpdateMode::Update, base),
                  std::make_pair(UpdateResult::Finished, FileStatus::Failed))
            << c.rules << c.down;
        ExpectProgramUnchanged();
        EXPECT_FALSE(fs::exists(Beside(".new")));
    }
}

// A stall before the headers of either request, or in the middle of the body, must end in a Failed
// file within the run and leave no partial ".new".
TEST_F(UpdateServerTest, AStalledServerIsAFailedDownloadNotAHang) {
    for (const char* rules :
         {R"({"hash": {"stall": "header"}})", R"({"file": {"stall": "header"}})",
          R"({"file": {"stall": "body"}})"}) {
        PublishNewer();
        server.SetRules(rules);
        EXPECT_EQ(Run(UpdateMode::Update).second, FileStatus::Failed) << rules;
        ExpectProgramUnchanged();
        EXPECT_FALSE(fs::exists(Beside(".new")));
    }
}

// A redirect to another path on the same server is followed, so three requests are logged. A
// redirect of the hash list to another host is not followed, so only one more request reaches the
// log.
TEST_F(UpdateServerTest, RedirectsAreFollowedOnlyWhereUpdatesMayComeFrom) {
    PublishNewer();
    server.SetRules(R"({"file": {"redirect": "/mirror/tesvo.exe"}})");
    EXPECT_EQ(Run(UpdateMode::Update).second, FileStatus::Updated);
    EXPECT_TRUE(Holds(program, newProgram));
    EXPECT_EQ(server.Requests(),
              (std::vector<std::string>{kHashRequest, kFileRequest,
                                        "GET /mirror/tesvo.exe HTTP/1.1\tVintar Update"}));

    // Resets the program and removes the ".old" from the first run, so the second run starts like
    // a fresh one.
    ASSERT_TRUE(WriteFileBytes(program, oldProgram));
    fs::remove(Beside(".old"));
    server.SetRules(
        R"({"hash": {"redirect": "http://update.example.com/hash.php?file=./tools/tesvo.exe"}})");
    const size_t before = server.Requests().size();
    EXPECT_EQ(Run(UpdateMode::Update).second, FileStatus::Failed);
    // Compares counts rather than the whole log because the log still holds the first run's
    // requests.
    EXPECT_EQ(server.Requests().size(), before + 1); // the hash list only; nothing followed
    ExpectProgramUnchanged();
}

// The TLS base presents a certificate the system does not trust, so the handshake fails in both
// modes and the server logs no request.
TEST_F(UpdateServerTest, ACertificateTheSystemDoesNotTrustIsNeverAccepted) {
    PublishNewer();
    EXPECT_EQ(Run(UpdateMode::CheckOnly, server.UntrustedBase()),
              std::make_pair(UpdateResult::NoneNewer, FileStatus::Failed));
    EXPECT_EQ(Run(UpdateMode::Update, server.UntrustedBase()).second, FileStatus::Failed);
    EXPECT_TRUE(server.Requests().empty()); // no request got past the handshake
    ExpectProgramUnchanged();
}

// The update window as the download runs: its texts and bars move, the title shows the
// percentage, and at the end the overall bar is full.
TEST_F(UpdateServerTest, TheWindowFollowsTheDownload) {
    // chunk_delay_ms slows the body so that the polling below, every 20 ms, can catch intermediate
    // states.
    PublishNewer();
    server.SetRules(R"({"file": {"chunk_delay_ms": 25}})");
    std::set<std::wstring> texts;
    std::set<int> filePositions;
    std::set<std::wstring> titles;
    bool visible = false;
    int overallAtEnd = -1;
    int overallRange = -1;
    int result = -1;
    test::RunWithDriver(
        [&](DWORD ui) {
            HWND window = nullptr;
            // Waits for the update window, found by its text control on the UI thread. It then
            // polls until the summary box appears, collecting distinct texts, file-bar positions
            // and titles.
            ASSERT_TRUE(test::WaitUntil([&] {
                window = test::FindThreadWindowWithControl(ui, IDC_UPDATE_TEXT);
                return window != nullptr;
            }));
            HWND box = nullptr;
            while (!(box = test::WaitForMessageBox(ui, 0))) {
                visible = visible || IsWindowVisible(window);
                texts.insert(test::ControlText(window, IDC_UPDATE_TEXT));
                filePositions.insert(static_cast<int>(
                    SendDlgItemMessageW(window, IDC_UPDATE_FILE_BAR, PBM_GETPOS, 0, 0)));
                titles.insert(test::WindowTitle(window));
                Sleep(20);
            }
            texts.insert(test::ControlText(window, IDC_UPDATE_TEXT));
            // Read just before answering: range 1 and position 1 for a single file show the
            // overall bar counts files, not bytes. PBM_GETRANGE with FALSE returns the upper
            // limit.
            overallAtEnd = static_cast<int>(
                SendDlgItemMessageW(window, IDC_UPDATE_OVERALL_BAR, PBM_GETPOS, 0, 0));
            overallRange = static_cast<int>(
                SendDlgItemMessageW(window, IDC_UPDATE_OVERALL_BAR, PBM_GETRANGE, FALSE, 0));
            // Answering No to the summary gives UpdatedDeclined instead of CloseAgreed.
            test::Answer(box, IDNO);
        },
        [&] {
            UpdateRequest request = Request(UpdateMode::Update, server.Base());
            result = RunUpdaterOnWindows(request, {3000, 60000});
        });
    EXPECT_EQ(result, UpdateResult::UpdatedDeclined);
    EXPECT_TRUE(visible);
    // The sets keep only distinct values, so "at least 3" proves the text, file bar and title
    // really changed during the download.
    size_t downloading = 0;
    for (const std::wstring& text : texts)
        downloading += text.rfind(L"Downloading: Program Executable ", 0) == 0 ? 1 : 0;
    EXPECT_GE(downloading, 3u);
    EXPECT_TRUE(texts.count(L"Update process completed!"));
    size_t between = 0;
    for (int position : filePositions)
        between += position > 0 && position < 100 ? 1 : 0;
    EXPECT_GE(between, 3u);
    size_t withPercent = 0;
    for (const std::wstring& title : titles)
        withPercent += test::EndsWith(title, L"% - Tesvo") ? 1 : 0;
    EXPECT_GE(withPercent, 2u);
    EXPECT_EQ(overallAtEnd, 1);
    EXPECT_EQ(overallRange, 1);
}

} // namespace
} // namespace tesvo
