/*
 * Runs the modal unit editor over one unit element of the data file. The dialog holds the
 * catalogue only until it opens, then hands it and the unit to a UnitEditor, which owns all
 * editing state. Each user action follows one path: the dialog reads a control, passes it to the
 * editor, and redisplays the fields the editor reports as changed. Nothing is written to the unit
 * until OK, when every field's text is copied into the editor and Confirm decides whether to save
 * or to point back at the offending field.
 */
#include "points/UnitEditorDialog_win.h"

#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "points/UnitIds.h"
#include "win/Controls_win.h"
#include "win/Dialog_win.h"
#include "win/Resources_win.h"
#include "win/WinText_win.h"
#include "points/Catalogue.h"
#include "points/UnitEditor.h"

namespace tesvo {

namespace {

// Field controls are numbered in field order from the service type on.
int FieldControl(UnitField field) {
    // Relies on the control identifiers 102 to 107 running in UnitField order; a field whose index
    // is 2 maps to 102 + 2 = 104, IDC_UNIT_MONTHS. Reordering either the enum or the identifiers
    // would mix up which text goes into which attribute.
    return IDC_UNIT_TYPE + static_cast<int>(field);
}

// What a user may type into one field; longer values already in the data file are
// shown and kept whole.
constexpr int kFieldTypingLimit = 99;

// The fallback catalogue embedded in the program; empty when the resource cannot be loaded.
std::optional<std::string_view> BuiltInCatalogueBytes() {
    return LoadDataResource(L"schools");
}

// Gives nothing when the picker holds no valid date (any result other than GDT_VALID), so callers
// act only on two real dates.
std::optional<CalendarDate> PickerDate(HWND picker) {
    SYSTEMTIME time{};
    if (DateTime_GetSystemtime(picker, &time) != GDT_VALID)
        return std::nullopt;
    return CalendarDate{time.wYear, time.wMonth, time.wDay};
}

// Keeps a reference to the unit, so the element must outlive the dialog. The catalogue lives in
// catalogue_ until OnInit and in editor_ afterwards, which is why every handler other than OnInit
// goes through editor_.
class UnitEditorDialog : public Dialog {
public:
    UnitEditorDialog(XmlElement& unit, std::unique_ptr<XmlDocument> catalogue)
        : unit_(unit), catalogue_(std::move(catalogue)) {}

protected:
    bool OnInit() override {
        // Moves the catalogue out, leaving catalogue_ empty; the editor exists from here on, and
        // the later handlers depend on it.
        editor_ = std::make_unique<UnitEditor>(unit_, std::move(catalogue_));
        CenterOnOwner(Handle());
        // The type field is a combo box and takes CB_LIMITTEXT; the remaining fields,
        // IDC_UNIT_SCHOOL through IDC_UNIT_POINTS (103 to 107), are edit controls and take
        // EM_LIMITTEXT in the loop below.
        SendMessageW(Item(IDC_UNIT_TYPE), CB_LIMITTEXT, kFieldTypingLimit, 0);
        for (int id = IDC_UNIT_SCHOOL; id <= IDC_UNIT_POINTS; ++id)
            SendMessageW(Item(id), EM_LIMITTEXT, kFieldTypingLimit, 0);
        for (size_t i = 0; i < kUnitFieldCount; ++i)
            ShowField(static_cast<UnitField>(i));
        // Added after the text is set, so that the text stays as read.
        AddComboEntries(Item(IDC_UNIT_TYPE), UnitEditor::ServiceTypes());
        // Has to follow the field texts, because removing the lists when there is no catalogue
        // leaves the fields untouched.
        ShowCatalogue();
        return true;
    }

    // Reacts only to selection changes in the two catalogue lists; every other command returns
    // false and falls to the default handling.
    bool OnCommand(int id, int code, HWND) override {
        if (code != CBN_SELCHANGE)
            return false;
        if (id == IDC_UNIT_PREFECTURES) {
            editor_->ChoosePrefecture(ComboSelection(Item(IDC_UNIT_PREFECTURES)));
            // A new prefecture changes which schools can be chosen, so the schools list is
            // refilled at once with the editor's entries and selection.
            FillComboBox(Item(IDC_UNIT_SCHOOLS), editor_->SchoolEntries(), editor_->SelectedSchool());
            return true;
        }
        if (id == IDC_UNIT_SCHOOLS) {
            // Only a choice the editor accepts rewrites the school and points fields; a rejected
            // choice leaves what the user typed.
            if (editor_->ChooseSchool(ComboSelection(Item(IDC_UNIT_SCHOOLS)))) {
                ShowField(UnitField::School);
                ShowField(UnitField::Points);
            }
            return true;
        }
        return false;
    }

    // Sends the text of every field, edited or not, so Confirm checks the unit as a whole, as the
    // user sees it.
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
        // A refusal with no message still moves focus, just without a box.
        if (!result.message.empty())
            MessageBoxW(Handle(), Widen(result.message).c_str(), L"Tesvo", MB_OK | MB_ICONERROR);
        // Shows the field the editor points at again before focusing it, in case Confirm changed
        // its text.
        ShowField(result.focus);
        // lParam TRUE tells WM_NEXTDLGCTL that wParam is a window handle, so focus goes directly
        // to that field's control.
        SendMessageW(Handle(), WM_NEXTDLGCTL,
                     reinterpret_cast<WPARAM>(Item(FieldControl(result.focus))), TRUE);
    }

    void OnCancel() override {
        editor_->ReleaseCatalogue();
        End(IDCANCEL);
    }

    // handled stays false except for date changes, so every other message keeps its default
    // processing.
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

    // Without a catalogue both lists are destroyed rather than left empty, so the dialog shows no
    // unusable controls.
    void ShowCatalogue() {
        if (!editor_->HasCatalogue()) {
            DestroyWindow(Item(IDC_UNIT_PREFECTURES));
            DestroyWindow(Item(IDC_UNIT_SCHOOLS));
            return;
        }
        FillComboBox(Item(IDC_UNIT_PREFECTURES), editor_->PrefectureEntries(),
                  editor_->SelectedPrefecture());
        FillComboBox(Item(IDC_UNIT_SCHOOLS), editor_->SchoolEntries(), editor_->SelectedSchool());
    }

    void ApplyDates() {
        const auto start = PickerDate(Item(IDC_UNIT_START_DATE));
        const auto end = PickerDate(Item(IDC_UNIT_END_DATE));
        // Needs two valid picker dates and the editor's acceptance; only then are months and days
        // rewritten from them.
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

// The catalogue is built from schools.xml in dataFolder, with the embedded resource as the
// fallback, then passed to the overload below.
UnitEditResult RunUnitEditor(HWND owner, XmlElement* unit,
                             const std::filesystem::path& dataFolder) {
    return RunUnitEditor(owner, unit, LoadCatalogue(dataFolder, BuiltInCatalogueBytes()));
}

UnitEditResult RunUnitEditor(HWND owner, XmlElement* unit,
                             std::unique_ptr<XmlDocument> catalogue) {
    // A null unit returns Cancelled without creating the dialog.
    if (!unit)
        return UnitEditResult::Cancelled;
    UnitEditorDialog dialog(*unit, std::move(catalogue));
    // A dialog that could not be shown counts as cancelled: nothing was written.
    return dialog.RunModal(owner, L"DIALOG_2") == IDOK ? UnitEditResult::Confirmed
                                                       : UnitEditResult::Cancelled;
}

} // namespace tesvo
