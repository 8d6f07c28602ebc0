#pragma once
// One updater run from request to result: the checks of the request, the window, the
// worker, the summary and the final question. The window side is an interface, so
// the run's decisions are tested without Windows.
#include <functional>
#include <string>

#include "update/Http.h"
#include "update/UpdateFiles.h"
#include "update/UpdateProgress.h"
#include "update/UpdateRequest.h"
#include "update/UpdateTexts.h"

namespace tesvo {

enum class FinalAnswer { Yes, No, Ok, TimedOut };

// The update window and what runs around it.
class UpdaterHost {
public:
    virtual ~UpdaterHost() = default;
    // The window titled `title`: shown with its tray icon for an update run, hidden
    // for a check.
    virtual void OpenWindow(const std::string& title, bool visible, const UpdateTextSet& texts) = 0;
    // Runs `work` on the worker thread and serves the window until the worker ends.
    virtual void RunWorker(const std::function<void(UpdateProgress&)>& work) = 0;
    // The summary, closing by itself after a while: a Yes/No question when `yesNo`,
    // otherwise a notice with OK.
    virtual FinalAnswer ShowSummary(const std::string& text, const std::string& caption,
                                    bool yesNo) = 0;
    virtual void CloseWindow() = 0;
};

// Runs the request and returns the result code (UpdateResult). One run at a time:
// a run asked for while another is going on returns Finished at once.
int RunUpdater(UpdateRequest& request, UpdaterHost& host, UpdateFileSystem& files,
               HttpClient& http);

} // namespace tesvo
