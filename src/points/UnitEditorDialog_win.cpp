#include "points/UnitEditorDialog_win.h"

#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "UnitIds.h"
#include "app/Dialog_win.h"
#include "app/WinText_win.h"
#include "points/Catalogue.h"
#include "points/UnitEditor.h"

namespace tesvo {

namespace {

// Field controls are numbered in field order from the service type on.
int FieldControl(UnitField field) {
    return IDC_UNIT_TYPE + static_cast<int>(field);
}

// What a user may type into one field; longer values already in the data file are
// shown and kept whole.
constexpr int kFieldTypingLimit = 99;

std::optional<std::string_view> BuiltInCatalogueBytes() {
    return LoadDataResource(L"schools");
}

std::optional<CalendarDate> PickerDate(HWND picker) {
    SYSTEMTIME time{};
    if (DateTime_GetSystemtime(picker, &time) != GDT_VALID)
        return std::nullopt;
    return CalendarDate{time.wYear, time.wMonth, time.wDay};
}

void FillCombo(HWND combo, const std::vector<std::string>& entries, int selection) {
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (const std::string& entry : entries)
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(entry).c_str()));
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(selection), 0);
}

int ComboSelection(HWND combo) {
    const LRESULT selection = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    return selection == CB_ERR ? -1 : static_cast<int>(selection);
}

// Centres the window on its owner, kept within the owner's screen.
void CenterOnOwner(HWND window) {
    const HWND owner = GetWindow(window, GW_OWNER);
    if (!owner)
        return; // the template already centres it on the screen
    RECT ownerRect{};
    RECT rect{};
    GetWindowRect(owner, &ownerRect);
    GetWindowRect(window, &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    int x = ownerRect.left + (ownerRect.right - ownerRect.left - width) / 2;
    int y = ownerRect.top + (ownerRect.bottom - ownerRect.top - height) / 2;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor)) {
        const RECT& work = monitor.rcWork;
        x = std::max<int>(work.left, std::min<int>(x, work.right - width));
        y = std::max<int>(work.top, std::min<int>(y, work.bottom - height));
    }
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

class UnitEditorDialog : public Dialog {
public:
    UnitEditorDialog(XmlElement& unit, std::unique_ptr<XmlDocument> catalogue)
        : unit_(unit), catalogue_(std::move(catalogue)) {}

protected:
    bool OnInit() override {
        editor_ = std::make_unique<UnitEditor>(unit_, std::move(catalogue_));
        CenterOnOwner(Handle());
        SendMessageW(Item(IDC_UNIT_TYPE), CB_LIMITTEXT, kFieldTypingLimit, 0);
        for (int id = IDC_UNIT_SCHOOL; id <= IDC_UNIT_POINTS; ++id)
            SendMessageW(Item(id), EM_LIMITTEXT, kFieldTypingLimit, 0);
        for (size_t i = 0; i < kUnitFieldCount; ++i)
            ShowField(static_cast<UnitField>(i));
        // Added after the text is set, so that the text stays as read.
        for (const std::string& type : UnitEditor::ServiceTypes())
            SendMessageW(Item(IDC_UNIT_TYPE), CB_ADDSTRING, 0,
                         reinterpret_cast<LPARAM>(Widen(type).c_str()));
        ShowCatalogue();
        return true;
    }

    bool OnCommand(int id, int code, HWND) override {
        if (code != CBN_SELCHANGE)
            return false;
        if (id == IDC_UNIT_PREFECTURES) {
            editor_->ChoosePrefecture(ComboSelection(Item(IDC_UNIT_PREFECTURES)));
            FillCombo(Item(IDC_UNIT_SCHOOLS), editor_->SchoolEntries(), editor_->SelectedSchool());
            return true;
        }
        if (id == IDC_UNIT_SCHOOLS) {
            if (editor_->ChooseSchool(ComboSelection(Item(IDC_UNIT_SCHOOLS)))) {
                ShowField(UnitField::School);
                ShowField(UnitField::Points);
            }
            return true;
        }
        return false;
    }

    void OnOk() override {
        for (size_t i = 0; i < kUnitFieldCount; ++i) {
            const auto field = static_cast<UnitField>(i);
            editor_->SetText(field, ItemText(FieldControl(field)));
        }
        const UnitConfirmation result = editor_->Confirm();
        if (result.saved) {
            End(IDOK);
            return;
        }
        if (!result.message.empty())
            MessageBoxW(Handle(), Widen(result.message).c_str(), L"Tesvo", MB_OK | MB_ICONERROR);
        ShowField(result.focus);
        SendMessageW(Handle(), WM_NEXTDLGCTL,
                     reinterpret_cast<WPARAM>(Item(FieldControl(result.focus))), TRUE);
    }

    void OnCancel() override {
        editor_->ReleaseCatalogue();
        End(IDCANCEL);
    }

    INT_PTR OnMessage(UINT message, WPARAM, LPARAM lParam, bool& handled) override {
        handled = false;
        if (message == WM_NOTIFY) {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            if (header->code == DTN_DATETIMECHANGE &&
                (header->idFrom == IDC_UNIT_START_DATE || header->idFrom == IDC_UNIT_END_DATE)) {
                ApplyDates();
                handled = true;
            }
        } else if (message == WM_DESTROY && editor_) {
            editor_->ReleaseCatalogue();
        }
        return 0;
    }

private:
    void ShowField(UnitField field) { SetItemText(FieldControl(field), editor_->Text(field)); }

    void ShowCatalogue() {
        if (!editor_->HasCatalogue()) {
            DestroyWindow(Item(IDC_UNIT_PREFECTURES));
            DestroyWindow(Item(IDC_UNIT_SCHOOLS));
            return;
        }
        FillCombo(Item(IDC_UNIT_PREFECTURES), editor_->PrefectureEntries(),
                  editor_->SelectedPrefecture());
        FillCombo(Item(IDC_UNIT_SCHOOLS), editor_->SchoolEntries(), editor_->SelectedSchool());
    }

    void ApplyDates() {
        const auto start = PickerDate(Item(IDC_UNIT_START_DATE));
        const auto end = PickerDate(Item(IDC_UNIT_END_DATE));
        if (start && end && editor_->ApplyDates(*start, *end)) {
            ShowField(UnitField::Months);
            ShowField(UnitField::Days);
        }
    }

    XmlElement& unit_;
    std::unique_ptr<XmlDocument> catalogue_; // handed to the editor when the dialog opens
    std::unique_ptr<UnitEditor> editor_;
};

} // namespace

int RunUnitEditor(HWND owner, XmlElement* unit, const std::filesystem::path& dataFolder) {
    return RunUnitEditor(owner, unit, LoadCatalogue(dataFolder, BuiltInCatalogueBytes()));
}

int RunUnitEditor(HWND owner, XmlElement* unit, std::unique_ptr<XmlDocument> catalogue) {
    if (!unit)
        return IDCANCEL;
    UnitEditorDialog dialog(*unit, std::move(catalogue));
    // A dialog that could not be shown counts as cancelled: nothing was written.
    return dialog.RunModal(owner, L"DIALOG_2") == IDOK ? IDOK : IDCANCEL;
}

} // namespace tesvo
