#pragma once
// The unit editor without its window: the six field texts of one unit, the school
// catalogue with the contents of its two lists, the date aid and the checks made on
// "OK". The dialog shows what this holds and hands every user action to it, so what
// is stored in the data file is decided here alone.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "xml/Xml.h"

namespace tesvo {

// The editor's fields, in the order they are checked and saved.
enum class UnitField { Type, School, Months, Days, Presence, Points };

// How the editor ended: only a confirmed editor wrote the unit's attributes.
enum class UnitEditResult { Confirmed, Cancelled };
inline constexpr size_t kUnitFieldCount = 6;

struct CalendarDate {
    int year = 0;
    int month = 0; // 1 to 12
    int day = 0;   // 1 to 31
};

struct MonthsAndDays {
    uint32_t months = 0;
    uint32_t days = 0;
};

// Service between two dates, both included, counted the way service is counted
// officially: every month has 30 days (the 31st counts as the 30th). Nothing when the
// end lies before the start.
std::optional<MonthsAndDays> ServiceSpan(const CalendarDate& start, const CalendarDate& end);

// What "OK" came to: saved, or the field that takes the focus, with a message to show
// first (none for an empty field).
struct UnitConfirmation {
    bool saved = false;
    UnitField focus = UnitField::Type;
    std::string message;
};

class UnitEditor {
public:
    // Opens the editor on a unit. A unit that already has a school takes its values into
    // the fields; a new one keeps the initial texts. `catalogue` may be null, in which
    // case the editor works without the catalogue lists.
    UnitEditor(XmlElement& unit, std::unique_ptr<XmlDocument> catalogue);

    // The service types offered in the type list, in order; any other text may be typed.
    static const std::vector<std::string>& ServiceTypes();

    const std::string& Text(UnitField field) const;
    void SetText(UnitField field, std::string_view utf8);

    // Whether the catalogue lists are shown at all.
    bool HasCatalogue() const { return hasCatalogue_; }
    // Prefecture list: the prompt, then every prefecture in catalogue order.
    const std::vector<std::string>& PrefectureEntries() const { return prefectureEntries_; }
    // School list: empty, or the prompt, the chosen prefecture's schools as
    // "name - points" and a closing line.
    const std::vector<std::string>& SchoolEntries() const { return schoolEntries_; }
    int SelectedPrefecture() const { return selectedPrefecture_; } // -1 for none
    int SelectedSchool() const { return selectedSchool_; }         // -1 for none

    // A selection in the prefecture list (-1 for none) refills the school list.
    void ChoosePrefecture(int entry);
    // A selection in the school list fills the school and points fields. Returns
    // whether it did.
    bool ChooseSchool(int entry);
    // A change of either date fills months and days. Returns whether it did.
    bool ApplyDates(const CalendarDate& start, const CalendarDate& end);

    // Checks the fields; when they pass, replaces the unit's attributes with the six
    // texts exactly as typed and releases the catalogue. Nothing is written otherwise.
    UnitConfirmation Confirm();
    // Lets go of the catalogue document (on cancel, or when the dialog goes).
    void ReleaseCatalogue() { catalogue_.reset(); }
    bool HoldsCatalogue() const { return catalogue_ != nullptr; }

private:
    void ReadUnit();
    void FillPrefectures();
    std::string& Field(UnitField field) { return fields_[static_cast<size_t>(field)]; }
    void Save();

    XmlElement& unit_;
    std::unique_ptr<XmlDocument> catalogue_;
    bool hasCatalogue_ = false;
    std::array<std::string, kUnitFieldCount> fields_;
    std::vector<std::string> prefectureEntries_;
    std::vector<std::string> schoolEntries_;
    int selectedPrefecture_ = -1;
    int selectedSchool_ = -1;
};

} // namespace tesvo
