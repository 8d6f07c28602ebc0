// The program's check for a newer version and the start counter's question.
#include <gtest/gtest.h>

#include <deque>

#include "TestSupport.h"
#include "base/Files.h"
#include "update/UpdateCheck.h"
#include "update/UpdateSchedule.h"

namespace tesvo {
namespace {

// Logs every host call in order and answers from scripted queues. A question or updater run beyond
// the script is a test failure rather than a silent default.
class FakeCheckHost final : public UpdateCheckHost {
public:
    std::vector<std::string> log;
    std::deque<bool> answers;
    std::deque<int> results;
    // False makes CheckForUpdates run the update inside this process instead of starting an
    // elevated copy.
    bool canElevate = true;
    bool elevatedStarts = true;

    bool Ask(const std::string& question) override {
        log.push_back("ask:" + question);
        if (answers.empty()) {
            ADD_FAILURE() << "unscripted question";
            return false;
        }
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void Notify(const std::string& text) override { log.push_back("notify:" + text); }
    int RunUpdater(UpdateMode mode) override {
        // CheckOnly logs "check" and any other mode logs "update", so the log shows which runs
        // were real updates.
        log.push_back(mode == UpdateMode::CheckOnly ? "check" : "update");
        if (results.empty()) {
            ADD_FAILURE() << "unscripted updater run";
            return UpdateResult::Finished;
        }
        const int result = results.front();
        results.pop_front();
        return result;
    }
    bool CanElevate() override { return canElevate; }
    bool StartElevatedUpdate() override {
        log.push_back("elevate");
        return elevatedStarts;
    }
    void CloseProgram() override { log.push_back("close"); }
};

using Log = std::vector<std::string>;
const std::string kNoNewer = std::string("notify:") + kNoNewerVersion;
const std::string kQuestion = std::string("ask:") + kCheckNowQuestion;

TEST(UpdateCheck, NothingNewerIsSaidForEveryResultButSeventy) {
    // None of these results is NewerFound. Each is answered by saying nothing is newer, and the
    // program stays open.
    for (int result : {0, 1, 2, 3, 98, 99}) {
        FakeCheckHost host;
        host.results = {result};
        EXPECT_FALSE(CheckForUpdates(host));
        EXPECT_EQ(host.log, (Log{"check", kNoNewer})) << result;
    }
    // Pins the exact text shown to the user.
    EXPECT_EQ(std::string(kNoNewerVersion), "Δεν υπάρχει νεότερη έκδοση!");
}

TEST(UpdateCheck, ANewerVersionStartsTheElevatedUpdateAndClosesTheProgram) {
    FakeCheckHost host;
    host.results = {UpdateResult::NewerFound};
    EXPECT_TRUE(CheckForUpdates(host));
    // True means the program is closing after the elevated copy started.
    EXPECT_EQ(host.log, (Log{"check", "elevate", "close"}));
}

TEST(UpdateCheck, TheProgramStaysOpenWhenTheElevatedUpdateDidNotStart) {
    FakeCheckHost host;
    host.results = {UpdateResult::NewerFound};
    host.elevatedStarts = false;
    EXPECT_FALSE(CheckForUpdates(host));
    // When the elevated copy fails to start, the user is told and the program stays open, so the
    // result is false.
    EXPECT_EQ(host.log, (Log{"check", "elevate", std::string("notify:") + kUpdateNotStarted}));
}

TEST(UpdateCheck, WithoutElevationTheUpdateRunsHereAndClosesOnlyWhenAgreed) {
    // Without elevation the updater runs a second time in update mode, and only CloseAgreed closes
    // the program.
    const std::pair<int, bool> cases[] = {
        {UpdateResult::CloseAgreed, true},
        {UpdateResult::UpdatedDeclined, false},
        {UpdateResult::Finished, false},
    };
    for (const auto& [result, closes] : cases) {
        FakeCheckHost host;
        host.canElevate = false;
        host.results = {UpdateResult::NewerFound, result};
        EXPECT_EQ(CheckForUpdates(host), closes);
        Log expected{"check", "update"};
        if (closes)
            expected.push_back("close");
        EXPECT_EQ(host.log, expected) << result;
    }
}

class UpdateScheduleCheck : public ::testing::Test {
protected:
    test::ScratchFolder folder;
    std::filesystem::path settings = folder / kUpdateSettingsFile;
    FakeCheckHost host;

    void SetCounter(const std::string& value) {
        ASSERT_TRUE(WriteFileBytes(settings, "[General]\r\nUpdate=" + value + "\r\n"));
    }
    std::string Stored() const { return ReadFileBytes(settings).value_or("<none>"); }
};

// With no settings file the question comes at once. The counter is reset to 20 even after a No.
TEST_F(UpdateScheduleCheck, ANoAnswerSkipsTheCheckAndStillStartsCountingAgain) {
    host.answers = {false};
    EXPECT_FALSE(RunUpdateSchedule(settings, host));
    EXPECT_EQ(host.log, (Log{kQuestion}));
    EXPECT_EQ(Stored(), "[General]\r\nUpdate=20\r\n");
}

// A counter of 0 is due: the user is asked, the check runs and the counter is reset to 20.
TEST_F(UpdateScheduleCheck, AYesAnswerRunsTheCheck) {
    SetCounter("0");
    host.answers = {true};
    host.results = {UpdateResult::NewerFound};
    EXPECT_TRUE(RunUpdateSchedule(settings, host));
    EXPECT_EQ(host.log, (Log{kQuestion, "check", "elevate", "close"}));
    EXPECT_EQ(Stored(), "[General]\r\nUpdate=20\r\n");
}

// A counter of 5 only drops to 4, and nothing is asked or run.
TEST_F(UpdateScheduleCheck, BetweenQuestionsTheStartsAreOnlyCounted) {
    SetCounter("5");
    EXPECT_FALSE(RunUpdateSchedule(settings, host));
    EXPECT_TRUE(host.log.empty());
    EXPECT_EQ(Stored(), "[General]\r\nUpdate=4\r\n");
}

} // namespace
} // namespace tesvo
