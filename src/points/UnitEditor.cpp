/*
 * Holds the six field texts of one unit and the two catalogue lists the dialog shows. The
 * constructor sets the initial texts, overlays a saved unit's attributes and fills the prefecture
 * list; choosing a prefecture refills the school list, choosing a school fills the school and
 * points fields, and dates fill months and days. Confirm checks for empty fields, then ranges, and
 * only when all pass replaces the unit's attributes and drops the catalogue.
 */
#include "points/UnitEditor.h"

#include <algorithm>
#include <tuple>

#include "base/Text.h"
#include "points/Catalogue.h"
#include "points/Schema.h"

namespace tesvo {

namespace {

constexpr std::string_view kChoosePrefecture = "Επιλέξτε ΠΥΣΔΕ...";
constexpr std::string_view kChooseSchool = "Επιλέξτε Σχολείο...";
constexpr std::string_view kMoreSchools = "Περισσότερα σχολεία στην πορεία!";
constexpr std::string_view kEntrySeparator = " - ";

constexpr std::string_view kMonthsMessage = "Στο πεδίο 'Μήνας' πρέπει να βάλετε από 0 μέχρι 12!";
constexpr std::string_view kDaysMessage = "Στο πεδίο 'Μέρες' πρέπει να βάλετε από 0 μέχρι 29!";
constexpr std::string_view kPresenceMessage =
    "Στο πεδίο 'Παρουσία' πρέπει να βάλετε από 1 μέχρι 5!";

// Attribute of each field, in field order, which is also the order they are saved in.
constexpr std::array<std::string_view, kUnitFieldCount> kFieldAttributes = {
    kType, kSchool, kMonths, kDays, kPresence, kUnitPoints};

// A new unit starts with no days beyond the months and full presence.
constexpr std::array<std::string_view, kUnitFieldCount> kInitialTexts = {"", "", "", "0", "5", ""};

constexpr int kDaysPerMonth = 30;

// A negative parse result becomes a very large unsigned value here, which then fails every range
// check in Confirm.
uint32_t FieldNumber(const std::string& text) {
    return static_cast<uint32_t>(ParseInt32(text));
}

} // namespace

std::optional<MonthsAndDays> ServiceSpan(const CalendarDate& start, const CalendarDate& end) {
    // Year, then month, then day are compared; equal dates pass and give 0 months and 1 day, since
    // days = -d + d + 1.
    if (std::tie(end.year, end.month, end.day) < std::tie(start.year, start.month, start.day))
        return std::nullopt;
    const int64_t monthsApart =
        12 * (static_cast<int64_t>(end.year) - start.year) + (end.month - start.month);
    // Both ends count, and a 31st counts as the 30th. Example: 2020-01-15 to 2020-03-10 has
    // monthsApart 2, days 60 - 15 + 10 + 1 = 56, so 1 month 26 days; 2020-01-01 to 2020-12-31
    // gives 330 - 1 + 30 + 1 = 360, so 12 months 0 days.
    const int64_t days = kDaysPerMonth * monthsApart - std::min(start.day, kDaysPerMonth) +
                         std::min(end.day, kDaysPerMonth) + 1;
    return MonthsAndDays{static_cast<uint32_t>(days / kDaysPerMonth),
                         static_cast<uint32_t>(days % kDaysPerMonth)};
}

// Members initialise in declaration order, so catalogue_ already holds the moved pointer when
// hasCatalogue_ tests it; hasCatalogue_ keeps its value after ReleaseCatalogue.
UnitEditor::UnitEditor(XmlElement& unit, std::unique_ptr<XmlDocument> catalogue)
    : unit_(unit), catalogue_(std::move(catalogue)), hasCatalogue_(catalogue_ != nullptr) {
    for (size_t i = 0; i < kUnitFieldCount; ++i)
        fields_[i] = std::string(kInitialTexts[i]);
    // Must follow the initial texts, so that attributes found on the unit override them and
    // missing ones keep the defaults.
    ReadUnit();
    if (hasCatalogue_)
        FillPrefectures();
}

const std::vector<std::string>& UnitEditor::ServiceTypes() {
    static const std::vector<std::string> types = {
        "ΔΙΑΘΕΣΗ ΠΥΣΔΕ", "ΟΡΓΑΝΙΚΗ",  "ΠΡΟΣΩΡΙΝΗ ΤΟΠΟΘΕΤΗΣΗ", "ΑΠΟΣΠΑΣΗ", "ΔΙΑΘΕΣΗ",
        "ΑΝΑΠΛΗΡΩΤΗΣ",   "ΩΡΟΜΙΣΘΙΟΣ"};
    return types;
}

const std::string& UnitEditor::Text(UnitField field) const {
    return fields_[static_cast<size_t>(field)];
}

void UnitEditor::SetText(UnitField field, std::string_view utf8) {
    Field(field) = utf8;
}

// Only a unit that has been saved once has a school; a fresh "<test />" keeps the
// initial texts, and so does any attribute an edited file lacks.
void UnitEditor::ReadUnit() {
    if (!unit_.FindAttribute(kSchool))
        return;
    for (size_t i = 0; i < kUnitFieldCount; ++i)
        if (unit_.FindAttribute(kFieldAttributes[i]))
            fields_[i] = AttributeValue(&unit_, kFieldAttributes[i]);
}

void UnitEditor::FillPrefectures() {
    // Entry 0 is the prompt, so child i of the root is entry i + 1, the offset ChoosePrefecture
    // undoes; every child is listed, whatever its element name.
    prefectureEntries_.assign(1, std::string(kChoosePrefecture));
    if (const XmlElement* root = catalogue_->GetRoot())
        for (XmlElement* prefecture : root->Children())
            prefectureEntries_.push_back(AttributeValue(prefecture, kCatalogueName));
    selectedPrefecture_ = 0;
    schoolEntries_.clear();
    selectedSchool_ = -1;
}

void UnitEditor::ChoosePrefecture(int entry) {
    schoolEntries_.clear();
    selectedSchool_ = -1;
    selectedPrefecture_ = entry;
    // The prompt (0) or no selection (-1) leaves the school list empty with nothing selected.
    if (entry <= 0 || !catalogue_ || !catalogue_->GetRoot())
        return;
    const XmlElement* prefecture = catalogue_->GetRoot()->Child(static_cast<size_t>(entry - 1));
    if (!prefecture)
        return;
    // The list becomes the prompt at 0, schools at 1 to n and the closing line at n + 1.
    schoolEntries_.emplace_back(kChooseSchool);
    for (XmlElement* school : prefecture->Children())
        schoolEntries_.push_back(AttributeValue(school, kCatalogueName) +
                                 std::string(kEntrySeparator) +
                                 AttributeValue(school, kCataloguePoints));
    schoolEntries_.emplace_back(kMoreSchools);
    selectedSchool_ = 0;
}

// The entry reads "name - points"; the cut is at the last "-" because school names may
// hold " - " themselves. The part before it keeps its trailing blank.
bool UnitEditor::ChooseSchool(int entry) {
    selectedSchool_ = entry;
    const int count = static_cast<int>(schoolEntries_.size());
    // Only school entries pass: with the prompt, two schools and the closing line, count is 4 and
    // just entries 1 and 2 are accepted.
    if (entry <= 0 || entry >= count - 1)
        return false;
    const std::string& text = schoolEntries_[static_cast<size_t>(entry)];
    // Example: "School A - 8" splits into "School A " and " 8", so the school field becomes the
    // prefecture text, " - ", then "School A ".
    const size_t dash = text.rfind('-');
    if (dash == std::string::npos)
        return false;
    // Guards the index into prefectureEntries_; without a valid prefecture the school text starts
    // with " - ".
    const bool prefectureChosen = selectedPrefecture_ >= 0 &&
                                  selectedPrefecture_ < static_cast<int>(prefectureEntries_.size());
    const std::string prefecture =
        prefectureChosen ? prefectureEntries_[static_cast<size_t>(selectedPrefecture_)]
                         : std::string();
    Field(UnitField::School) = prefecture + std::string(kEntrySeparator) + text.substr(0, dash);
    // The points text is parsed and formatted again, so the stored text is the number as
    // FormatUnsigned writes it, not the catalogue's own text.
    Field(UnitField::Points) =
        FormatUnsigned(static_cast<uint32_t>(ParseInt32(text.substr(dash + 1))));
    return true;
}

bool UnitEditor::ApplyDates(const CalendarDate& start, const CalendarDate& end) {
    const auto span = ServiceSpan(start, end);
    // An end before the start leaves months and days as they were.
    if (!span)
        return false;
    Field(UnitField::Months) = FormatUnsigned(span->months);
    Field(UnitField::Days) = FormatUnsigned(span->days);
    return true;
}

UnitConfirmation UnitEditor::Confirm() {
    // The first empty field in field order takes the focus, and no message is given.
    for (size_t i = 0; i < kUnitFieldCount; ++i)
        if (fields_[i].empty())
            return {false, static_cast<UnitField>(i), {}};

    // Unsigned comparisons, so that a negative number fails as well.
    struct RangeCheck {
        UnitField field;
        uint32_t low;
        uint32_t high;
        std::string_view message;
    };
    static constexpr RangeCheck kChecks[] = {
        {UnitField::Months, 0, 12, kMonthsMessage},
        {UnitField::Days, 0, 29, kDaysMessage},
        {UnitField::Presence, 1, 5, kPresenceMessage},
    };
    for (const RangeCheck& check : kChecks) {
        const uint32_t value = FieldNumber(Text(check.field));
        // One unsigned comparison tests both bounds: below low, value - low wraps round. Presence
        // 0 gives 4294967295 > 4 and fails; presence 3 gives 2 <= 4 and passes.
        if (value - check.low > check.high - check.low) {
            // Only the failing field is cleared for retyping; the others keep their texts.
            Field(check.field).clear();
            return {false, check.field, std::string(check.message)};
        }
    }
    // The unit's points get no range test.
    Save();
    // The catalogue is dropped only on success; after a failed check the lists stay usable.
    ReleaseCatalogue();
    return {true, UnitField::Type, {}};
}

// The unit carries exactly these six attributes afterwards, in this order, whatever it
// held before.
void UnitEditor::Save() {
    // Clearing first drops any attributes beyond the six and puts the six in field order.
    unit_.RemoveAllAttributes();
    for (size_t i = 0; i < kUnitFieldCount; ++i)
        unit_.AddAttribute(kFieldAttributes[i], fields_[i]);
}

} // namespace tesvo
