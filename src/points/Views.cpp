/*
 * Builds the contents of the main window's three lists (teachers, a teacher's periods, a period's
 * units) as plain column and row data. The period and unit views run CalculateTeacher afresh on
 * every build and turn its results into text with FormatPoints and ShownSum. FormatViewAsText
 * turns any of these models into tab-separated lines. The selector name lists read one attribute
 * from each child of the given element.
 */
#include "points/Views.h"

#include "base/Text.h"
#include "points/Calculation.h"
#include "points/ExtraPoints.h"
#include "points/Schema.h"

namespace tesvo {

namespace {

using Fit = ViewColumn::Fit;
using Row = std::vector<std::string>;

constexpr const char* kSumLabel = "Sum";
constexpr const char* kExtraLabel = "Extra";

// Gives one entry per child in document order, whatever the child's kind, and an empty list for a
// null parent.
std::vector<std::string> ChildTexts(const XmlElement* parent, std::string_view name) {
    std::vector<std::string> texts;
    if (!parent)
        return texts;
    for (const XmlElement* child : parent->Children())
        texts.push_back(ReadText(child, name));
    return texts;
}

// Makes four cells: the label, service, hardship, and the sum as ShownSum computes it from those
// two.
Row PointsRow(std::string label, float service, float hardship) {
    return {std::move(label), FormatPoints(service), FormatPoints(hardship),
            FormatPoints(ShownSum(service, hardship))};
}

std::vector<ViewColumn> PeriodColumns() {
    return {{"Περίοδος", 300, Fit::ContentsAndHeader},
            {"Μόρια Υπηρεσίας", 150, Fit::Fixed},
            {"Δυσμενείς συνθήκες", 150, Fit::Fixed},
            {"Σύνολο Μορίων", 150, Fit::Fixed}};
}

// Ten columns; BuildUnitsView puts its sum figures in positions 7 to 9, so a column added ahead of
// those positions must also shift those indices.
std::vector<ViewColumn> UnitColumns() {
    return {{"#", 70, Fit::ContentsAndHeader},
            {"Σχολείο", 200, Fit::Contents},
            {"Τύπος", 200, Fit::Contents},
            {"Μήνες", 70, Fit::ContentsAndHeader},
            {"Μέρες", 70, Fit::ContentsAndHeader},
            {"Μ/Εβδ", 70, Fit::ContentsAndHeader},
            {"Μόρια", 70, Fit::ContentsAndHeader},
            {"Μόρια Υπηρεσίας", 150, Fit::ContentsAndHeader},
            {"Δυσμενείς συνθήκες", 150, Fit::ContentsAndHeader},
            {"Σύνολο Μορίων", 150, Fit::ContentsAndHeader}};
}

// The first cell counts from 1, so the unit at index 0 is labelled "1".
Row UnitViewRow(size_t index, const XmlElement* unit, UnitResult result) {
    // The list shows the unit's service truncated to hundredths, and adds the
    // hardship (which the formatter rounds) to that truncated figure.
    const float service = TruncateToHundredths(result.service);
    return {FormatUnsigned(static_cast<uint32_t>(index + 1)),
            ReadText(unit, kSchool),
            ReadText(unit, kType),
            ReadText(unit, kMonths),
            ReadText(unit, kDays),
            ReadText(unit, kPresence),
            ReadText(unit, kUnitPoints),
            FormatPoints(service),
            FormatPoints(result.hardship),
            FormatPoints(ShownSum(service, result.hardship))};
}

} // namespace

ViewModel BuildTeachersView(const XmlDocument& doc) {
    ViewModel view;
    // A single column, with one row per teacher name from TeacherNames.
    view.columns = {{"Εκπαιδευτικοί", 300, Fit::Fixed}};
    for (std::string& name : TeacherNames(doc))
        view.rows.push_back({std::move(name)});
    return view;
}

ViewModel BuildPeriodsView(XmlDocument& doc, size_t teacherIndex) {
    ViewModel view;
    XmlElement* teacher = TeacherAt(doc, teacherIndex);
    if (!teacher)
        return view;
    TeacherResult result;
    CalculateTeacher(teacher, result);
    view.columns = PeriodColumns();
    // Rows follow the result entries, and each label comes from the teacher's child at that index.
    for (size_t i = 0; i < result.size(); ++i) {
        const PeriodResult& period = result[i];
        view.rows.push_back(
            PointsRow(ReadText(ChildAt(teacher, i), kName), period.service, period.hardship));
    }
    // The extra points are computed here and fed into SumPeriods, which produces the totals for
    // the rows below.
    const TeacherTotals totals = SumPeriods(result, ComputeExtraPoints(teacher));
    // A row of empty cells, one per column (four here), keeps the rule that every row has one text
    // per column.
    view.rows.push_back(Row(view.columns.size()));
    view.rows.push_back(PointsRow(kSumLabel, totals.service, totals.hardship));
    view.rows.push_back({kExtraLabel, "", "", FormatPoints(totals.extra)});
    view.rows.push_back({kSumLabel, "", "", FormatPoints(totals.GrandTotal())});
    return view;
}

ViewModel BuildUnitsView(XmlDocument& doc, size_t teacherIndex, size_t periodIndex) {
    ViewModel view;
    XmlElement* teacher = TeacherAt(doc, teacherIndex);
    // The early return below covers every case where no period element is found at that index.
    const XmlElement* period = ChildAt(teacher, periodIndex);
    if (!period)
        return view;
    TeacherResult result;
    CalculateTeacher(teacher, result);
    // A period with no result entry uses a default PeriodResult, so its rows show the default
    // figures and the view is still built.
    const PeriodResult periodResult =
        periodIndex < result.size() ? result[periodIndex] : PeriodResult();
    view.columns = UnitColumns();
    // Room for every unit plus the empty row and the sum row.
    view.rows.reserve(period->ChildCount() + 2);
    for (size_t i = 0; i < period->ChildCount(); ++i) {
        // A unit the result does not list counts as zero.
        const UnitResult unit =
            i < periodResult.units.size() ? periodResult.units[i] : UnitResult();
        view.rows.push_back(UnitViewRow(i, period->Child(i), unit));
    }
    view.rows.push_back(Row(view.columns.size()));
    Row sum(view.columns.size());
    sum[0] = kSumLabel;
    // Indices 7, 8 and 9 are the service, hardship and total columns of UnitColumns. This row
    // takes the period's service as computed, without the hundredths truncation applied to each
    // unit row.
    sum[7] = FormatPoints(periodResult.service);
    sum[8] = FormatPoints(periodResult.hardship);
    sum[9] = FormatPoints(ShownSum(periodResult.service, periodResult.hardship));
    view.rows.push_back(std::move(sum));
    return view;
}

// With columns "A", "B" and one row {"1", "2"}, the text is "A\tB\n1\t2\n". A model with no
// columns and no rows still gives a single "\n" for the empty title line.
std::string FormatViewAsText(const ViewModel& view) {
    std::string text;
    const auto appendLine = [&text](const std::vector<std::string>& cells) {
        for (size_t i = 0; i < cells.size(); ++i) {
            if (i > 0)
                text += '\t';
            text += cells[i];
        }
        text += '\n';
    };
    std::vector<std::string> titles;
    for (const ViewColumn& column : view.columns)
        titles.push_back(column.title);
    appendLine(titles);
    for (const auto& row : view.rows)
        appendLine(row);
    return text;
}

// The root's children are the teachers, each read through its kName attribute.
std::vector<std::string> TeacherNames(const XmlDocument& doc) {
    return ChildTexts(doc.GetRoot(), kName);
}

std::vector<std::string> PeriodNames(const XmlElement* teacher) {
    return ChildTexts(teacher, kName);
}

std::vector<std::string> UnitSchoolNames(const XmlElement* period) {
    return ChildTexts(period, kSchool);
}

} // namespace tesvo
