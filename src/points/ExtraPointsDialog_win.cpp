/*
 * Shows a teacher's married, kids and syn in two check boxes and the children field, and on OK
 * hands them to ConfirmExtraPoints, which writes them and computes the points. The value given to
 * End becomes RunModal's result, so the caller gets the new points on OK and 0 on cancel.
 */
#include "points/ExtraPointsDialog_win.h"

#include "points/ExtraIds.h"
#include "win/Dialog_win.h"
#include "base/Text.h"
#include "points/ExtraPoints.h"
#include "points/Schema.h"

namespace tesvo {

namespace {

class ExtraPointsDialog : public Dialog {
public:
    explicit ExtraPointsDialog(XmlElement* teacher) : teacher_(teacher) {}

protected:
    bool OnInit() override {
        // ReadExtraPoints appends any missing attribute to the teacher, so merely opening the
        // dialog can add attributes to the document, even when it is then cancelled.
        const ExtraPointsInput input = ReadExtraPoints(teacher_);
        CheckDlgButton(Handle(), IDC_EXTRA_MARRIED, input.married ? BST_CHECKED : BST_UNCHECKED);
        SetItemText(IDC_EXTRA_KIDS, FormatUnsigned(input.kids));
        CheckDlgButton(Handle(), IDC_EXTRA_SPOUSE, input.withSpouse ? BST_CHECKED : BST_UNCHECKED);
        return true;
    }

    void OnOk() override {
        End(ConfirmExtraPoints(teacher_, IsChecked(IDC_EXTRA_MARRIED), ItemText(IDC_EXTRA_KIDS),
                               IsChecked(IDC_EXTRA_SPOUSE)));
    }

    void OnCancel() override { End(0); }

private:
    bool IsChecked(int id) const { return IsDlgButtonChecked(Handle(), id) == BST_CHECKED; }

    XmlElement* teacher_;
};

} // namespace

int32_t RunExtraPointsDialog(HWND owner, XmlDocument& doc, size_t teacherIndex) {
    XmlElement* teacher = TeacherAt(doc, teacherIndex);
    if (!teacher)
        return 0;
    ExtraPointsDialog dialog(teacher);
    const INT_PTR result = dialog.RunModal(owner, L"DIALOG_EXTRA");
    return result > 0 ? static_cast<int32_t>(result) : 0; // -1: the window could not be made
}

} // namespace tesvo
