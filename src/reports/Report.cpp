/*
 * Builds the HTML report page for one teacher, or for all teachers, from the data file.
 * BuildReportParts runs CalculateTeacher and turns each unit, each period and the totals into
 * three tables of markup. BuildReportPage checks the template and substitutes the name and the
 * tables into its four "%s" slots, in order. WriteReports repeats that for the selected teachers
 * and writes each page to "<n>.htm". All emitted markup ends its lines with CRLF.
 */
#include "reports/Report.h"

#include "base/Files.h"
#include "base/Text.h"
#include "points/ExtraPoints.h"
#include "points/Schema.h"

namespace tesvo {

namespace {

// Opens every table of the report: full width, a one-pixel border.
constexpr std::string_view kTableLine = "<table width=\"100%\"  border=\"1\">\r\n";
// Row markers for the header and summary tables; unit and year rows write their own unindented tr
// tags.
constexpr std::string_view kRowOpen = "\t\t<tr>\r\n";
constexpr std::string_view kRowClose = "\t\t</tr>\r\n";

// Between two centred cells of a unit or year row.
constexpr std::string_view kCentredCellBreak = "</center></td>\r\n\t<td><center>";

// The header texts and widths are string views over literals, so the tables need no storage of
// their own.
struct HeaderCell {
    std::string_view width; // empty: no width of its own
    std::string_view text;
};

// "M/EB" is written in Latin letters, as on the official forms.
constexpr HeaderCell kUnitsHeader[] = {
    {"6%", "ΣΧ.ΕΤΟΣ"},   {"20%", "ΣΧΟΛΕΙΟ"}, {"20%", "ΤΥΠΟΣ"}, {"8%", "ΜΗΝΕΣ"},
    {"8%", "ΜΕΡΕΣ"},     {"8%", "M/EB"},     {"8%", "ΜΟΡΙΑ"},  {"8%", "ΣΥΝ ΥΠΗΡ "},
    {"8%", "ΣΥΝ Δ.Σ. "}, {"8%", "ΣΥΝ"},
};
// No cell sets a width, so TableHeader writes plain td tags for this table.
constexpr HeaderCell kYearsHeader[] = {
    {"", "ΣΧΟΛΙΚΟ ΕΤΟΣ"},
    {"", "ΣΥΝΟΛΙΚΗ ΥΠΗΡΕΣΙΑ "},
    {"", "ΔΥΣΜΕΝΕΙΣ ΣΥΝΘΗΚΕΣ"},
    {"", "ΣΥΝΟΛΟ"},
};

// N comes from the array size, so one call emits every header cell inside a single row, opened by
// the table line.
template <size_t N> std::string TableHeader(const HeaderCell (&cells)[N]) {
    std::string out(kTableLine);
    out += kRowOpen;
    for (const HeaderCell& cell : cells) {
        out += "\t\t<td";
        if (!cell.width.empty()) {
            out += " width=\"";
            out += cell.width;
            out += '"';
        }
        out += "><div align=\"center\"><strong>";
        out += cell.text;
        out += "</strong></div></td>\r\n";
    }
    out += kRowClose;
    return out;
}

// One label-and-value row of the summary; only the first row sets the column widths.
void AppendSummaryRow(std::string& out, std::string_view label, double value, bool first) {
    out += kRowOpen;
    out += first ? "\t\t<td width=\"38%\"><strong>" : "\t\t<td><strong>";
    out += label;
    out += "</strong></td>\r\n";
    out += first ? "\t\t<td width=\"62%\"><div align=\"center\"><b>"
                 : "\t\t<td><div align=\"center\"><b>";
    out += FormatPoints(value);
    out += "</b></div></td>\r\n";
    out += kRowClose;
}

} // namespace

std::string_view ReportTemplateName(bool ribbonHostExists) {
    return ribbonHostExists ? kRibbonReportTemplate : kClassicReportTemplate;
}

std::string EscapeHtml(std::string_view text) {
    return EscapeMarkup(text, false);
}

// Every "%" must start a "%s". "a%sb%s" has two slots and is rejected. "%d" or a trailing "%"
// fails at once, and so does "%%", since the second "%" is not an "s".
bool IsUsableReportTemplate(std::string_view templateText) {
    size_t slots = 0;
    for (size_t i = 0; i < templateText.size(); ++i) {
        if (templateText[i] != '%')
            continue;
        if (i + 1 >= templateText.size() || templateText[i + 1] != 's')
            return false;
        ++slots;
        ++i;
    }
    return slots == 4;
}

std::optional<std::string> FillReportTemplate(std::string_view templateText, std::string_view name,
                                              std::string_view unitsTable,
                                              std::string_view yearsTable,
                                              std::string_view summaryTable) {
    if (!IsUsableReportTemplate(templateText))
        return std::nullopt;
    // The order of this array fixes the order of the slots: the first "%s" is the name, then the
    // units, years and summary tables.
    const std::string_view slots[] = {name, unitsTable, yearsTable, summaryTable};
    std::string page;
    page.reserve(templateText.size() + name.size() + unitsTable.size() + yearsTable.size() +
                 summaryTable.size());
    size_t from = 0;
    // Searching always happens in the template, never in the growing page, so a "%s" inside a slot
    // text is copied literally. Validation above guarantees each of the four finds succeeds.
    for (const std::string_view slot : slots) {
        const size_t at = templateText.find("%s", from);
        page.append(templateText, from, at - from);
        page += slot;
        from = at + 2;
    }
    // Copies everything after the fourth slot.
    page.append(templateText, from, std::string_view::npos);
    return page;
}

std::string UnitsTableHeader() {
    return TableHeader(kUnitsHeader);
}

std::string YearsTableHeader() {
    return TableHeader(kYearsHeader);
}

// Copies each attribute as stored; escaping happens only when the row is built.
UnitRowValues ReadUnitRowValues(const XmlElement* unit) {
    UnitRowValues values;
    values.type = ReadText(unit, kType);
    values.school = ReadText(unit, kSchool);
    values.months = ReadText(unit, kMonths);
    values.days = ReadText(unit, kDays);
    values.presence = ReadText(unit, kPresence);
    values.points = ReadText(unit, kUnitPoints);
    return values;
}

std::string UnitReportRow(std::string_view periodName, bool showYear, const UnitRowValues& values,
                    UnitResult& result) {
    // The row shows the truncated service and adds the hardship to that, not to the
    // untruncated value, so the row's columns add up on paper.
    const float service = TruncateToHundredths(result.service);
    // With the total taken from the truncated service, the printed service, hardship and total
    // columns agree with each other.
    const double total = ShownSum(service, result.hardship);

    std::string row = "<tr>\r\n\t<td>";
    if (showYear) {
        row += "<b>";
        row += EscapeHtml(periodName);
        row += "</b>";
    } else {
        row += "&nbsp;";
    }
    row += "</td>\r\n\t<td>";
    row += EscapeHtml(values.school);
    row += "</td>\r\n\t<td>";
    row += EscapeHtml(values.type);
    row += "</td>\r\n\t<td><center>";
    row += EscapeHtml(values.months);
    // The remaining cells are joined by kCentredCellBreak, which closes one centred cell and opens
    // the next, so each value lands in its own cell and the last is closed after the loop.
    for (const std::string* value : {&values.days, &values.presence, &values.points}) {
        row += kCentredCellBreak;
        row += EscapeHtml(*value);
    }
    for (const double figure : {double{service}, double{result.hardship}, total}) {
        row += kCentredCellBreak;
        row += FormatPoints(figure);
    }
    row += "</center></td>\r\n</tr>\r\n";
    return row;
}

std::string YearRow(std::string_view periodName, const PeriodResult& period) {
    const double sum = ShownSum(period.service, period.hardship);
    std::string row = "<tr>\r\n\t<td><center>";
    row += EscapeHtml(periodName);
    for (const double figure : {double{period.service}, double{period.hardship}, sum}) {
        row += kCentredCellBreak;
        row += FormatPoints(figure);
    }
    row += "</center></td>\r\n</tr>\r\n";
    return row;
}

// Only the first row sets the 38% and 62% widths, and the browser applies them to the whole
// column.
std::string SummaryTable(const TeacherTotals& totals) {
    std::string out(kTableLine);
    AppendSummaryRow(out, "ΣΥΝΟΛΙΚΗ ΥΠΗΡΕΣΙΑ ", totals.service, true);
    AppendSummaryRow(out, "ΔΥΣΜΕΝΕΙΣ ΣΥΝΘΗΚΕΣ ", totals.hardship, false);
    AppendSummaryRow(out, "ΕΞΤΡΑ ΜΟΡΙΑ ", totals.extra, false);
    AppendSummaryRow(out, "ΣΥΝΟΛΟ ΜΟΡΙΩΝ ", totals.GrandTotal(), false);
    out += "\t\t</table>\r\n";
    return out;
}

std::optional<ReportParts> BuildReportParts(XmlDocument& doc, size_t teacherIndex, bool quiet) {
    XmlElement* teacher = TeacherAt(doc, teacherIndex);
    if (!teacher)
        return std::nullopt;
    // In quiet mode ComputeExtraPoints is never called, so the teacher's family attributes are
    // never read or created.
    const int32_t extra = quiet ? 0 : ComputeExtraPoints(teacher);

    ReportParts parts;
    parts.unitsTable = UnitsTableHeader();
    parts.yearsTable = YearsTableHeader();
    TeacherResult result;
    CalculateTeacher(teacher, result);

    // Stops at the shorter of the results and the teacher's children, so neither index can go past
    // its end.
    for (size_t p = 0; p < result.size() && p < teacher->ChildCount(); ++p) {
        const XmlElement* period = teacher->Child(p);
        PeriodResult& periodResult = result[p];
        const std::string periodName = ReadText(period, kName);
        // Only a period's first unit row names the year.
        std::string previousName;
        for (size_t u = 0; u < periodResult.units.size() && u < period->ChildCount(); ++u) {
            parts.unitsTable += UnitReportRow(periodName, periodName != previousName,
                                        ReadUnitRowValues(period->Child(u)), periodResult.units[u]);
            previousName = periodName;
        }
        parts.yearsTable += YearRow(periodName, periodResult);
    }
    // Both tables are closed even when no rows were added, so the page still gets a complete,
    // empty table.
    parts.unitsTable += kReportTableEnd;
    parts.yearsTable += kReportTableEnd;
    parts.summaryTable = SummaryTable(SumPeriods(result, extra));

    // The name is the first attribute's value, whatever that attribute is called.
    if (teacher->AttributeCount() > 0)
        parts.name = EscapeHtml(teacher->Attributes()[0]->GetValue());
    return parts;
}

std::optional<std::string> BuildReportPage(XmlDocument& doc, size_t teacherIndex,
                                           std::string_view templateText, bool quiet) {
    // Checked here as well, so an unusable template returns before any calculation or extra-point
    // work.
    if (!IsUsableReportTemplate(templateText))
        return std::nullopt;
    const std::optional<ReportParts> parts = BuildReportParts(doc, teacherIndex, quiet);
    if (!parts)
        return std::nullopt;
    return FillReportTemplate(templateText, parts->name, parts->unitsTable, parts->yearsTable,
                              parts->summaryTable);
}

// Teacher number 3 gives "3.htm".
std::filesystem::path ReportFileName(uint32_t teacherNumber) {
    return PathFromUtf8(FormatUnsigned(teacherNumber) + ".htm");
}

std::vector<std::filesystem::path> WriteReports(XmlDocument& doc, uint32_t teacherNumber,
                                                std::string_view templateText,
                                                const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> written;
    const XmlElement* root = doc.GetRoot();
    // A number larger than the teacher count, a missing root or an unusable template all return an
    // empty list before anything is written.
    if (!root || !IsUsableReportTemplate(templateText) || teacherNumber > root->ChildCount())
        return written;
    for (size_t index = 0; index < root->ChildCount(); ++index) {
        // Numbers count from 1, matching teacherNumber; 0 keeps every teacher, as the skip below
        // only applies when a number is given.
        const uint32_t number = static_cast<uint32_t>(index + 1);
        if (teacherNumber != 0 && number != teacherNumber)
            continue;
        const std::optional<std::string> page = BuildReportPage(doc, index, templateText, false);
        if (!page)
            continue;
        const std::filesystem::path file = folder / ReportFileName(number);
        // Only files that were actually written are listed; a failed write does not stop the
        // remaining teachers.
        if (WriteFileBytes(file, *page))
            written.push_back(file);
    }
    return written;
}

} // namespace tesvo
