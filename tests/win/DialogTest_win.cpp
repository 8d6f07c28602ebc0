// The dialog base every window is built on.
#include "win/Dialog_win.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "win/UiDriver_win.h"
#include "win/WinText_win.h"

namespace tesvo {
namespace {

// A dialog whose OK handler fails midway, as a command can (out of memory, a disk
// that went away).
class FailingDialog final : public Dialog {
public:
    int failuresReported = 0;

private:
    bool OnInit() override {
        SetWindowTextW(Handle(), L"Δοκιμή αποτυχίας");
        return true;
    }
    void OnOk() override { throw std::runtime_error("disk gone"); }
    void OnFailureReported() override { ++failuresReported; }
};

TEST(Dialog, AFailingHandlerIsReportedOnceAndTheWindowGoesOn) {
    FailingDialog dialog;
    INT_PTR result = 0;
    test::RunWithDriver(
        [](DWORD ui) {
            HWND window = test::WaitForWindow(ui, L"Δοκιμή αποτυχίας");
            ASSERT_NE(window, nullptr);
            test::Click(window, IDOK);
            HWND box = test::WaitForMessageBox(ui);
            ASSERT_NE(box, nullptr);
            const std::wstring text = test::MessageBoxText(box);
            EXPECT_EQ(text.substr(0, 20), Widen(kCommandFailedMessage).substr(0, 20));
            EXPECT_NE(text.find(L"disk gone"), std::wstring::npos);
            test::Answer(box, IDOK);
            ASSERT_TRUE(test::WaitUntilClosed(box));
            // Still there and still answering.
            EXPECT_TRUE(IsWindow(window));
            test::Click(window, IDCANCEL);
            EXPECT_TRUE(test::WaitUntilClosed(window));
        },
        [&] { result = dialog.RunModal(nullptr, L"DIALOG_3"); });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(dialog.failuresReported, 1);
}

} // namespace
} // namespace tesvo
