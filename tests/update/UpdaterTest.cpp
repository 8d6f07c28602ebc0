// A whole updater run with the window side faked: refusals, the check's result, the
// summary and the answer to the final question.
#include <gtest/gtest.h>

#include <deque>

#include "UpdateFakes.h"
#include "update/Updater.h"

namespace tesvo {
namespace {

using test::FakeDigest;
using test::FakeReply;

const std::filesystem::path kProgram = "/program/tesvo.exe";

// Stands in for the window: it logs each call in order, runs the worker on the calling thread and
// answers the final box from a scripted queue.
class FakeHost final : public UpdaterHost {
public:
    std::vector<std::string> log;
    std::deque<FinalAnswer> answers;
    test::FakeProgress progress;
    std::string summary;
    bool summaryYesNo = false;

    void OpenWindow(const std::string& title, bool visible, const UpdateTextSet& texts) override {
        log.push_back("open:" + title + (visible ? ":shown" : ":hidden") +
                      (&texts == &GreekUpdateTexts() ? ":GR" : ":EN"));
    }
    void RunWorker(const std::function<void(UpdateProgress&)>& work) override {
        log.push_back("worker");
        work(progress);
    }
    FinalAnswer ShowSummary(const std::string& text, const std::string& caption,
                            bool yesNo) override {
        log.push_back("summary:" + caption);
        summary = text;
        summaryYesNo = yesNo;
        // A box the test did not script is reported as a test failure and answered with Ok, so the
        // run can still finish.
        if (answers.empty()) {
            ADD_FAILURE() << "unscripted final box";
            return FinalAnswer::Ok;
        }
        const FinalAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void CloseWindow() override { log.push_back("close"); }
};

class UpdaterTest : public ::testing::Test {
protected:
    test::FakeHttp http;
    test::FakeFiles files;
    FakeHost host;
    const std::string oldProgram = "old program";
    const std::string newProgram = "new program";
    UpdateRequest request =
        ProgramUpdateRequest(kProgram, "http://127.0.0.1:8000", UpdateMode::Update);

    UpdaterTest() { files.Put(kProgram, oldProgram); }

    void Publish(const std::string& program) {
        http.replies[request.files[0].hashUrl] =
            FakeReply{200, test::HashList(FakeDigest(program))};
        http.replies[request.files[0].downloadUrl] = FakeReply{200, program};
    }
    int Run(UpdateMode mode) {
        request.mode = mode;
        return RunUpdater(request, host, files, http);
    }
};

// A request whose size field differs from kUpdateRequestSize is refused as BadSize. A list of 101
// files is refused as TooManyFiles. Both happen before the window opens or the server is asked
// anything.
TEST_F(UpdaterTest, ARequestOfTheWrongSizeOrWithTooManyFilesNeverStarts) {
    request.size = 4459;
    EXPECT_EQ(Run(UpdateMode::Update), UpdateResult::BadSize);
    request.size = kUpdateRequestSize;
    request.files.resize(101, request.files[0]);
    EXPECT_EQ(Run(UpdateMode::Update), UpdateResult::TooManyFiles);
    EXPECT_TRUE(host.log.empty());
    EXPECT_TRUE(http.requests.empty());
}

// A check opens the window hidden in English and shows no summary. It reports NewerFound only when
// a digest differs; a server that is down gives NoneNewer, never NewerFound.
TEST_F(UpdaterTest, ACheckRunsHiddenAndTellsWhetherAFileNeedsUpdating) {
    Publish(newProgram);
    EXPECT_EQ(Run(UpdateMode::CheckOnly), UpdateResult::NewerFound);
    EXPECT_EQ(host.log, (std::vector<std::string>{"open:Tesvo:hidden:EN", "worker", "close"}));
    Publish(oldProgram);
    EXPECT_EQ(Run(UpdateMode::CheckOnly), UpdateResult::NoneNewer);
    http.replies.clear();
    EXPECT_EQ(Run(UpdateMode::CheckOnly), UpdateResult::NoneNewer);
    EXPECT_EQ(files.At(kProgram), oldProgram);
}

// A timed-out box counts as agreeing to close, just like Yes; only No gives UpdatedDeclined. The
// file is replaced whatever the answer.
TEST_F(UpdaterTest, AnUpdateAsksWhetherToCloseTheProgram) {
    const std::pair<FinalAnswer, int> cases[] = {
        {FinalAnswer::Yes, UpdateResult::CloseAgreed},
        {FinalAnswer::TimedOut, UpdateResult::CloseAgreed},
        {FinalAnswer::No, UpdateResult::UpdatedDeclined},
    };
    for (const auto& [answer, result] : cases) {
        // The previous round replaced the program, so each round puts the old version back first.
        files.Put(kProgram, oldProgram);
        Publish(newProgram);
        host.answers.push_back(answer);
        host.log.clear();
        EXPECT_EQ(Run(UpdateMode::Update), result);
        EXPECT_EQ(host.log, (std::vector<std::string>{"open:Tesvo:shown:EN", "worker",
                                                      "summary:Tesvo", "close"}));
        EXPECT_TRUE(host.summaryYesNo);
        EXPECT_EQ(host.summary.rfind("Total files: \t1\r\nFiles updated: \t1/1\r\n", 0), 0u);
        EXPECT_EQ(files.At(kProgram), newProgram);
    }
}

// With nothing updated or with a failure, the box asks no question and offers only Ok. The run
// ends Finished, even when the box timed out.
TEST_F(UpdaterTest, NothingUpdatedOrAFailureOnlyTellsWithOk) {
    // Up to date, then a server error.
    Publish(oldProgram);
    host.answers = {FinalAnswer::Ok, FinalAnswer::TimedOut};
    EXPECT_EQ(Run(UpdateMode::Update), UpdateResult::Finished);
    EXPECT_FALSE(host.summaryYesNo);
    EXPECT_NE(host.summary.find("No files need to be updated!"), std::string::npos);
    http.replies.clear();
    EXPECT_EQ(Run(UpdateMode::Update), UpdateResult::Finished);
    EXPECT_FALSE(host.summaryYesNo);
    EXPECT_NE(host.summary.find("Files failed: \t1/1"), std::string::npos);
    EXPECT_NE(host.summary.find("There were errors"), std::string::npos);
}

// Greek texts reach both the window and the summary. An unknown code such as "DE" is rewritten to
// "EN" in the request itself.
TEST_F(UpdaterTest, TheTextsFollowTheLanguage) {
    Publish(oldProgram);
    request.language = "GR";
    host.answers = {FinalAnswer::Ok};
    Run(UpdateMode::Update);
    EXPECT_EQ(host.log.front(), "open:Tesvo:shown:GR");
    EXPECT_EQ(host.summary.rfind("Αρχεία: \t1\r\n", 0), 0u);
    request.language = "DE";
    Run(UpdateMode::CheckOnly);
    EXPECT_EQ(request.language, "EN");
}

} // namespace
} // namespace tesvo
