/*
 * Runs the DIALOG_3 input box. RunInputBox builds an InputBox with icon, caption, prompt and
 * initial text, runs it modally, and returns the text that OnOk stored only when the dialog ended
 * with IDOK.
 */
#include "app/InputBox_win.h"

#include "app/MainIds.h"
#include "base/Text.h"
#include "win/Dialog_win.h"
#include "win/WinText_win.h"

namespace tesvo {

namespace {

class InputBox final : public Dialog {
public:
    InputBox(HICON icon, const std::string& title, const std::string& prompt,
             const std::string& initial)
        : icon_(icon), title_(title), prompt_(prompt), initial_(initial) {}

    const std::string& Text() const { return text_; }

private:
    bool OnInit() override {
        SetWindowTextW(Handle(), Widen(title_).c_str());
        if (icon_) {
            SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
            SendMessageW(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
        }
        SetItemText(IDC_INPUT_PROMPT, prompt_);
        // Typing stops at 99 characters, which leaves room for the terminator within
        // kInputBoxLimit.
        SendMessageW(Item(IDC_INPUT_TEXT), EM_LIMITTEXT, kInputBoxLimit - 1, 0);
        SetItemText(IDC_INPUT_TEXT, initial_);
        return true; // the field takes the focus, its text selected
    }

    void OnOk() override {
        const std::wstring typed = WindowText(Item(IDC_INPUT_TEXT));
        // Each wchar_t is copied into a char16_t, and the text goes through CutUtf16 with the same
        // 99-unit limit as the field before conversion to UTF-8.
        text_ = Utf16ToUtf8(CutUtf16(std::u16string(typed.begin(), typed.end()), kInputBoxLimit - 1));
        End(IDOK);
    }

    HICON icon_;
    std::string title_;
    std::string prompt_;
    std::string initial_;
    std::string text_;
};

} // namespace

std::optional<std::string> RunInputBox(HWND owner, HICON icon, const std::string& title,
                                       const std::string& prompt, const std::string& initial) {
    InputBox box(icon, title, prompt, initial);
    // Any result other than IDOK gives nullopt, which covers Cancel, Escape and the close box.
    if (box.RunModal(owner, L"DIALOG_3") != IDOK)
        return std::nullopt;
    return box.Text();
}

} // namespace tesvo
