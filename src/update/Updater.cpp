/*
 * Drives one updater run from request to result code. It checks the request, takes the
 * process-wide run mark, opens the window and runs the worker through the host, then counts the
 * file statuses the worker set. A check run closes the window and reports only whether anything
 * newer was found. An update run shows a summary and asks Yes/No only when something was updated
 * and nothing failed; otherwise it shows a plain notice.
 */
#include "update/Updater.h"

#include <atomic>

#include "update/UpdateWorker.h"

namespace tesvo {
namespace {

std::atomic<bool> running{false};

// Holds the process-wide "a run is going on" mark for one run.
class RunMark {
public:
    // exchange returns the old value, so only the caller that turns false into true holds the
    // mark. A second run sees true, holds nothing, and so leaves the flag set for the first run to
    // clear.
    RunMark() : held_(!running.exchange(true)) {}
    ~RunMark() {
        if (held_)
            running = false;
    }
    RunMark(const RunMark&) = delete;
    RunMark& operator=(const RunMark&) = delete;
    bool Held() const { return held_; }

private:
    bool held_;
};

int ResultOf(FinalAnswer answer, bool askedYesNo) {
    if (!askedYesNo)
        return UpdateResult::Finished;
    // A question left unanswered until it closed itself counts as Yes.
    if (answer == FinalAnswer::Yes || answer == FinalAnswer::TimedOut)
        return UpdateResult::CloseAgreed;
    // Only a Yes/No question reaches this line, so No gives UpdatedDeclined and any other answer
    // gives Finished.
    return answer == FinalAnswer::No ? UpdateResult::UpdatedDeclined : UpdateResult::Finished;
}

} // namespace

int RunUpdater(UpdateRequest& request, UpdaterHost& host, UpdateFileSystem& files,
               HttpClient& http) {
    if (const int refused = CheckRequest(request))
        return refused;
    const RunMark mark;
    if (!mark.Held())
        return UpdateResult::Finished;
    const UpdateTextSet& texts = ChooseUpdateTexts(request.language);
    const bool updating = request.mode == UpdateMode::Update;

    host.OpenWindow(request.productName, updating, texts);
    host.RunWorker(
        [&](UpdateProgress& progress) { UpdateWorker(files, http, progress).Run(request); });
    // Counted only after RunWorker returns, since the worker is what sets each file's status.
    const StatusCounts counts = CountStatuses(request.files);

    if (!updating) {
        host.CloseWindow();
        return counts.updated > 0 ? UpdateResult::NewerFound : UpdateResult::NoneNewer;
    }
    const bool askToClose = counts.updated > 0 && counts.failed == 0;
    const FinalAnswer answer =
        host.ShowSummary(FormatSummary(texts, counts), request.productName, askToClose);
    host.CloseWindow();
    return ResultOf(answer, askToClose);
}

} // namespace tesvo
