#pragma once
// The HTML service report: a printable statement of one teacher's points, with a
// table of every unit served, a table of every school year and a summary with the
// extra points and the grand total. The page is one of two built-in templates
// ("patt", "patt7") with its four "%s" slots filled by the teacher's name and the
// three tables. Every figure is the one the points calculation gives the views.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "points/Calculation.h"
#include "xml/Xml.h"

namespace tesvo {

// The template of the ribbon-era look, and the older one.
inline constexpr std::string_view kRibbonReportTemplate = "patt7";
inline constexpr std::string_view kClassicReportTemplate = "patt";
// "patt7" whenever the main window's ribbon host exists, otherwise "patt".
std::string_view ReportTemplateName(bool ribbonHostExists);

// Makes data-file text safe to put into the page: "&", "<", ">" and '"' become
// character references, so no typed name or school can add markup or script.
std::string EscapeHtml(std::string_view text);

// A template is usable when it holds exactly four "%s" slots and no other "%".
bool IsUsableReportTemplate(std::string_view templateText);
// The template with its four slots replaced, in order, by the given texts (taken
// literally: a "%" inside them stays as it is). Nothing for an unusable template.
std::optional<std::string> FillReportTemplate(std::string_view templateText, std::string_view name,
                                              std::string_view unitsTable,
                                              std::string_view yearsTable,
                                              std::string_view summaryTable);

// The table line and the header row of the units table (ten columns) and of the
// years table (four columns).
std::string UnitsTableHeader();
std::string YearsTableHeader();
// Both tables end with this.
inline constexpr std::string_view kReportTableEnd = "</table>\r\n\r\n";

// The raw values of one unit row, as they stand in the data file (unescaped).
struct UnitRowValues {
    std::string type;     // t
    std::string school;   // s
    std::string months;   // m
    std::string days;     // d
    std::string presence; // p
    std::string points;   // tesvo
};
UnitRowValues ReadUnitRowValues(const XmlElement* unit);

// One row of the units table. The year shows, in bold, only when `showYear` is set
// (the period's first unit); the other rows of a period carry "&nbsp;". The unit's
// service is truncated to hundredths in `result`, as the views do before use.
std::string UnitRow(std::string_view periodName, bool showYear, const UnitRowValues& values,
                    UnitResult& result);
// One row of the years table: the period's name, service, hardship and their sum.
std::string YearRow(std::string_view periodName, const PeriodResult& period);
// The summary table: total service, total hardship, extra points and the grand total.
std::string SummaryTable(const TeacherTotals& totals);

// The four slot texts of one teacher's page.
struct ReportParts {
    std::string name; // escaped
    std::string unitsTable;
    std::string yearsTable;
    std::string summaryTable;
};
// Computes the teacher at `teacherIndex` (from 0). Unless `quiet`, the extra points
// come from the compute-only form (which creates `married`, `kids`, `syn` when
// missing); quiet gives 0 extra points and reads no family attributes. Nothing when
// there is no such teacher.
std::optional<ReportParts> BuildReportParts(XmlDocument& doc, size_t teacherIndex, bool quiet);
// The whole page of one teacher. Nothing when there is no such teacher or the
// template is unusable.
std::optional<std::string> BuildReportPage(XmlDocument& doc, size_t teacherIndex,
                                           std::string_view templateText, bool quiet);

// "<n>.htm" for the teacher at position n (counted from 1).
std::filesystem::path ReportFileName(uint32_t teacherNumber);

// Writes "<n>.htm" into `folder` for the teacher at position `teacherNumber`
// (counted from 1), or for every teacher when it is 0, replacing existing files.
// A file that cannot be written skips its teacher; the others are still written.
// A number that names no teacher, or an unusable (or missing, empty) template,
// writes nothing. Returns the files written, in teacher order.
std::vector<std::filesystem::path> WriteReports(XmlDocument& doc, uint32_t teacherNumber,
                                                std::string_view templateText,
                                                const std::filesystem::path& folder);

} // namespace tesvo
