// The update window around a run, with the server and the files faked: hidden for a
// check, shown for an update, brought back by its tray icon, deaf to Enter, Esc and
// "Άκυρο", and a run that ends even when the window was closed; the summary box that
// answers itself.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>

#include "UpdateFakes.h"
#include "UpdateTestSupport_win.h"
#include "update/TimedMessageBox_win.h"
#include "update/UpdateIds.h"
#include "update/UpdateWindow_win.h"
#include "update/Updater.h"
#include "win/UiDriver_win.h"

namespace tesvo {
namespace {

using test::FakeDigest;
using test::FakeReply;

// Answers like the fake server, after running `during` on the worker thread at the
// first request: the window can be looked at and poked while the run goes on.
class ActingHttp final : public HttpClient {
public:
    test::FakeHttp server;
    std::function<void()> during;

    std::unique_ptr<HttpResponse> Get(const std::string& url) override {
        if (during) {
            const std::function<void()> act = std::move(during);
            during = nullptr;
            act();
        }
        return server.Get(url);
    }
};

class UpdateWindowTest : public ::testing::Test {
protected:
    const DWORD ui = GetCurrentThreadId();
    ActingHttp http;
    test::FakeFiles files;
    WindowUpdaterHost host{200};
    const std::filesystem::path program = "C:\\Tesvo\\tesvo.exe";
    UpdateRequest request =
        ProgramUpdateRequest(program, "http://127.0.0.1:8000", UpdateMode::Update);

    UpdateWindowTest() {
        files.Put(program, "old program");
        http.server.replies[request.files[0].hashUrl] =
            FakeReply{200, test::HashList(FakeDigest("new program"))};
        http.server.replies[request.files[0].downloadUrl] = FakeReply{200, "new program"};
    }
    HWND UpdateWindow() const {
        return test::FindThreadWindowWithControl(ui, IDC_UPDATE_TEXT, true);
    }
    int Run(UpdateMode mode) {
        request.mode = mode;
        return RunUpdater(request, host, files, http);
    }
};

TEST_F(UpdateWindowTest, ACheckRunsInAHiddenWindow) {
    HWND window = nullptr;
    bool visible = true;
    std::wstring title;
    std::wstring text;
    http.during = [&] {
        window = UpdateWindow();
        visible = IsWindowVisible(window) != FALSE;
        title = test::WindowTitle(window);
        text = test::ControlText(window, IDC_UPDATE_TEXT);
    };
    EXPECT_EQ(Run(UpdateMode::CheckOnly), UpdateResult::NewerFound);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(visible);
    EXPECT_EQ(title, L"Tesvo");
    EXPECT_EQ(text, L"Checking for updates...");
    EXPECT_FALSE(IsWindow(window)); // gone after the run
}

TEST_F(UpdateWindowTest, AnUpdateShowsItsWindowWhichOnlyTheTrayIconBringsBack) {
    HWND window = nullptr;
    bool shown = false, hidden = true, back = false, stillThere = false;
    http.during = [&] {
        window = UpdateWindow();
        shown = IsWindowVisible(window) != FALSE;
        // Enter, Esc and the button do nothing while the run goes on.
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        stillThere = IsWindow(window) && IsWindowVisible(window);
        ShowWindow(window, SW_HIDE);
        hidden = IsWindowVisible(window) != FALSE;
        SendMessageW(window, kUpdateTrayMessage, 0, WM_LBUTTONUP);
        back = IsWindowVisible(window) != FALSE;
    };
    EXPECT_EQ(Run(UpdateMode::Update), UpdateResult::CloseAgreed);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(stillThere);
    EXPECT_FALSE(hidden);
    EXPECT_TRUE(back);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(files.At(program), "new program");
}

TEST_F(UpdateWindowTest, TheRunEndsWhenItsWindowWasClosedMeanwhile) {
    bool closed = false;
    http.during = [&] {
        HWND window = UpdateWindow();
        SendMessageW(window, WM_CLOSE, 0, 0);
        closed = !IsWindow(window);
    };
    EXPECT_EQ(Run(UpdateMode::Update), UpdateResult::CloseAgreed);
    EXPECT_TRUE(closed);
    EXPECT_EQ(files.At(program), "new program");
}

TEST(TimedMessageBox, AnUnansweredBoxAnswersItselfWithItsFirstButton) {
    const TimedBoxResult question =
        TimedMessageBox(nullptr, L"Ερώτηση", L"Tesvo", MB_YESNO | MB_ICONQUESTION, 300);
    EXPECT_EQ(question.button, IDYES);
    EXPECT_TRUE(question.timedOut);
    const TimedBoxResult notice =
        TimedMessageBox(nullptr, L"Ειδοποίηση", L"Tesvo", MB_OK | MB_ICONINFORMATION, 300);
    EXPECT_EQ(notice.button, IDOK);
    EXPECT_TRUE(notice.timedOut);
}

TEST(TimedMessageBox, AnAnswerBeforeTheTimeIsTheUsers) {
    TimedBoxResult result;
    test::RunWithDriver(
        [](DWORD ui) {
            HWND box = test::WaitForMessageBox(ui);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(test::MessageBoxText(box), L"Ερώτηση");
            test::Answer(box, IDNO);
        },
        [&] {
            result =
                TimedMessageBox(nullptr, L"Ερώτηση", L"Tesvo", MB_YESNO | MB_ICONQUESTION, 60000);
        });
    EXPECT_EQ(result.button, IDNO);
    EXPECT_FALSE(result.timedOut);
}

} // namespace
} // namespace tesvo
