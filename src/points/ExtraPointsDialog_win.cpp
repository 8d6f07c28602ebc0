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
    ExtraPointsDialog(XmlElement* teacher, bool computeOnly)
        : teacher_(teacher), computeOnly_(computeOnly) {}
    bool Initialised() const { return initialised_; }

protected:
    bool OnInit() override {
        initialised_ = true;
        const ExtraPointsInput input = ReadExtraPoints(teacher_);
        CheckDlgButton(Handle(), IDC_EXTRA_MARRIED, input.married ? BST_CHECKED : BST_UNCHECKED);
        SetItemText(IDC_EXTRA_KIDS, FormatUnsigned(input.kids));
        CheckDlgButton(Handle(), IDC_EXTRA_SPOUSE, input.withSpouse ? BST_CHECKED : BST_UNCHECKED);
        if (computeOnly_)
            End(ExtraPointsFor(input)); // before the dialog is ever shown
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
    bool computeOnly_;
    bool initialised_ = false;
};

} // namespace

int32_t RunExtraPointsDialog(HWND owner, XmlDocument& doc, unsigned parameter) {
    XmlElement* teacher = TeacherAt(doc, parameter & 0xFFFFu);
    if (!teacher)
        return 0;
    const bool computeOnly = parameter >= kExtraPointsComputeOnly;
    ExtraPointsDialog dialog(teacher, computeOnly);
    const INT_PTR result = dialog.RunModal(owner, L"DIALOG_EXTRA");
    if (!dialog.Initialised()) {
        // The window could not be made: the points are still wanted, the edit is not.
        return computeOnly ? ComputeExtraPoints(teacher) : 0;
    }
    return static_cast<int32_t>(result);
}

} // namespace tesvo
