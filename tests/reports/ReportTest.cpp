/*
 * Tests for a teacher's HTML report. BuildReportParts builds the fragments (name, units table,
 * years table and summary), which are checked byte for byte and for escaping. BuildReportPage
 * places them into a template's four %s slots, and WriteReports saves the pages as numbered .htm
 * files. BuildReportParts and BuildReportPage take a teacher's position from 0, while WriteReports
 * takes a number from 1 and writes every teacher's page when given 0. With quiet false, reading
 * extra points creates family attributes on the teacher, so page comparisons build from a freshly
 * loaded fixture. The templates themselves are checked for encoding, line ends, slots and the look
 * that sets patt apart from patt7.
 */
#include "reports/Report.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <vector>

#include "TestSupport.h"
#include "base/EmbeddedResources.h"
#include "base/Files.h"

namespace tesvo {
namespace {

// reports-small.xml: teacher 1 with periods 2010 (two units), 2011 (three units) and
// 2012 (none), married with two children; teacher 2 without periods (married, serving
// with the spouse); teacher 3 whose name and school hold markup characters.
std::unique_ptr<XmlDocument> LoadFixture() {
    // A new document on every call, so attributes added by one build never reach the next.
    return std::make_unique<XmlDocument>(test::DataFile("reports-small.xml"));
}

std::string_view Template(std::string_view name) {
    // Records a non-fatal failure when the resource is missing and returns an empty view, which
    // IsUsableReportTemplate refuses.
    const std::optional<std::string_view> text = EmbeddedResource(name);
    EXPECT_TRUE(text.has_value()) << name;
    return text.value_or(std::string_view());
}

// The summary is defined as a printf format; the writer must give exactly its output.
constexpr const char* kSummaryFormat =
    "<table width=\"100%%\"  border=\"1\">\r\n"
    "\t\t<tr>\r\n"
    "\t\t<td width=\"38%%\"><strong>ΣΥΝΟΛΙΚΗ ΥΠΗΡΕΣΙΑ </strong></td>\r\n"
    "\t\t<td width=\"62%%\"><div align=\"center\"><b>%3.2f</b></div></td>\r\n"
    "\t\t</tr>\r\n"
    "\t\t<tr>\r\n"
    "\t\t<td><strong>ΔΥΣΜΕΝΕΙΣ ΣΥΝΘΗΚΕΣ </strong></td>\r\n"
    "\t\t<td><div align=\"center\"><b>%3.2f</b></div></td>\r\n"
    "\t\t</tr>\r\n"
    "\t\t<tr>\r\n"
    "\t\t<td><strong>ΕΞΤΡΑ ΜΟΡΙΑ </strong></td>\r\n"
    "\t\t<td><div align=\"center\"><b>%3.2f</b></div></td>\r\n"
    "\t\t</tr>\r\n"
    "\t\t<tr>\r\n"
    "\t\t<td><strong>ΣΥΝΟΛΟ ΜΟΡΙΩΝ </strong></td>\r\n"
    "\t\t<td><div align=\"center\"><b>%3.2f</b></div></td>\r\n"
    "\t\t</tr>\r\n"
    "\t\t</table>\r\n";

// Gives the expected summary for a service, hardship and extra. Each %% in the format prints one
// %, and each %3.2f prints two decimals, so 4.37f shows as 4.37 and 1e7f as 10000000.00.
std::string PrintfSummary(float service, float hardship, float extra) {
    char buffer[4096];
    // The grand total is added in double, not rounded to float before it is printed.
    std::snprintf(buffer, sizeof buffer, kSummaryFormat, service, hardship, extra,
                  double{service} + double{hardship} + double{extra});
    return buffer;
}

// Each table closes with its tag and then an empty line, both ending in CRLF.
const std::string kTableEnd = "</table>\r\n\r\n";

TEST(ReportFragments, UnitsTableHeaderIsByteExact) {
    // Lines end in CRLF and cells start with two tabs; some titles keep a space before </strong>,
    // which must stay for the bytes to match.
    EXPECT_EQ(UnitsTableHeader(),
              "<table width=\"100%\"  border=\"1\">\r\n"
              "\t\t<tr>\r\n"
              "\t\t<td width=\"6%\"><div align=\"center\"><strong>ΣΧ.ΕΤΟΣ</strong></div></td>\r\n"
              "\t\t<td width=\"20%\"><div align=\"center\"><strong>ΣΧΟΛΕΙΟ</strong></div></td>\r\n"
              "\t\t<td width=\"20%\"><div align=\"center\"><strong>ΤΥΠΟΣ</strong></div></td>\r\n"
              "\t\t<td width=\"8%\"><div align=\"center\"><strong>ΜΗΝΕΣ</strong></div></td>\r\n"
              "\t\t<td width=\"8%\"><div align=\"center\"><strong>ΜΕΡΕΣ</strong></div></td>\r\n"
              "\t\t<td width=\"8%\"><div align=\"center\"><strong>M/EB</strong></div></td>\r\n"
              "\t\t<td width=\"8%\"><div align=\"center\"><strong>ΜΟΡΙΑ</strong></div></td>\r\n"
              "\t\t<td width=\"8%\"><div align=\"center\"><strong>ΣΥΝ ΥΠΗΡ </strong></div></td>\r\n"
              "\t\t<td width=\"8%\"><div align=\"center\"><strong>ΣΥΝ Δ.Σ. </strong></div></td>\r\n"
              "\t\t<td width=\"8%\"><div align=\"center\"><strong>ΣΥΝ</strong></div></td>\r\n"
              "\t\t</tr>\r\n");
}

TEST(ReportFragments, YearsTableHeaderIsByteExact) {
    // Four column titles with no widths, unlike the units header.
    EXPECT_EQ(YearsTableHeader(),
              "<table width=\"100%\"  border=\"1\">\r\n"
              "\t\t<tr>\r\n"
              "\t\t<td><div align=\"center\"><strong>ΣΧΟΛΙΚΟ ΕΤΟΣ</strong></div></td>\r\n"
              "\t\t<td><div align=\"center\"><strong>ΣΥΝΟΛΙΚΗ ΥΠΗΡΕΣΙΑ </strong></div></td>\r\n"
              "\t\t<td><div align=\"center\"><strong>ΔΥΣΜΕΝΕΙΣ ΣΥΝΘΗΚΕΣ</strong></div></td>\r\n"
              "\t\t<td><div align=\"center\"><strong>ΣΥΝΟΛΟ</strong></div></td>\r\n"
              "\t\t</tr>\r\n");
}

// Three units in 2011: the year shows in bold on the first row only. Unit figures are
// the truncated service, the hardship as computed, and their sum (7 months at 2
// points: 1.45, 1.1666 shown 1.17, 2.62).
TEST(ReportFragments, UnitsTableOfATeacherIsByteExact) {
    auto doc = LoadFixture();
    const auto parts = BuildReportParts(*doc, 0, false);
    ASSERT_TRUE(parts);
    // Closes one centred numeric cell and opens the next one.
    const std::string sep = "</center></td>\r\n\t<td><center>";
    // Builds one data row: year, school and type as plain cells, then the numbers as one run of
    // centred cells.
    auto row = [&](const std::string& year, const std::string& school, const std::string& type,
                   const std::string& numbers) {
        return "<tr>\r\n\t<td>" + year + "</td>\r\n\t<td>" + school + "</td>\r\n\t<td>" + type +
               "</td>\r\n\t<td><center>" + numbers + "</center></td>\r\n</tr>\r\n";
    };
    // Joins the numeric values with the separator, putting none before the first.
    auto cells = [&](std::initializer_list<const char*> values) {
        std::string out;
        for (const char* v : values)
            out += (out.empty() ? "" : sep) + v;
        return out;
    };
    // One row written out in full, so that the separators themselves are pinned down.
    const std::string firstRow =
        "<tr>\r\n\t<td><b>2010</b></td>\r\n\t<td>ΑΙΤΩΛΟΑΚΑΡΝΑΝΙΑ - Α - ΑΙΤΩΛΙΚΟ </td>\r\n"
        "\t<td>ΟΡΓΑΝΙΚΗ</td>\r\n\t<td><center>10</center></td>\r\n\t<td><center>0"
        "</center></td>\r\n\t<td><center>3</center></td>\r\n\t<td><center>4</center></td>\r\n"
        "\t<td><center>1.25</center></td>\r\n\t<td><center>2.00</center></td>\r\n"
        "\t<td><center>3.25</center></td>\r\n</tr>\r\n";
    // Period 2012 has no units, so it adds no row here. The first row is 10 months at presence 3
    // with 4 points, giving service 1.25, hardship 2.00 and sum 3.25.
    const std::string expected = UnitsTableHeader() + firstRow +
                                 row("&nbsp;", "Γυμνάσιο Θέρμου", "ΔΙΑΘΕΣΗ",
                                     cells({"10", "0", "2", "6", "0.83", "2.00", "2.83"})) +
                                 row("<b>2011</b>", "Γυμνάσιο Αστακού", "ΑΝΑΠΛΗΡΩΤΗΣ",
                                     cells({"2", "24", "5", "1", "0.62", "0.25", "0.87"})) +
                                 row("&nbsp;", "Λύκειο Θέρμου", "ΑΠΟΣΠΑΣΗ",
                                     cells({"7", "14", "5", "2", "1.45", "1.17", "2.62"})) +
                                 row("&nbsp;", "ΙΕΚ Αγρινίου", "ΩΡΟΜΙΣΘΙΟΣ",
                                     cells({"1", "0", "5", "3", "0.20", "0.25", "0.45"})) +
                                 kTableEnd;
    EXPECT_EQ(parts->unitsTable, expected);
}

// A period without units still has its row; the period hardship is truncated
// (1.6666 shows 1.66), unlike the unit rows'.
TEST(ReportFragments, YearsTableOfATeacherIsByteExact) {
    auto doc = LoadFixture();
    const auto parts = BuildReportParts(*doc, 0, false);
    ASSERT_TRUE(parts);
    // One years-table row: period name, service, hardship and their sum, each in a centred cell.
    auto row = [](const char* year, const char* service, const char* hardship, const char* sum) {
        return std::string("<tr>\r\n\t<td><center>") + year + "</center></td>\r\n\t<td><center>" +
               service + "</center></td>\r\n\t<td><center>" + hardship +
               "</center></td>\r\n\t<td><center>" + sum + "</center></td>\r\n</tr>\r\n";
    };
    // 2011's service of 2.29 is not the sum 0.62 + 1.45 + 0.20 = 2.27 of its shown unit values;
    // its total is 2.29 + 1.66 = 3.95.
    EXPECT_EQ(parts->yearsTable, YearsTableHeader() + row("2010", "2.08", "4.00", "6.08") +
                                     row("2011", "2.29", "1.66", "3.95") +
                                     row("2012", "0.00", "0.00", "0.00") + kTableEnd);
}

TEST(ReportFragments, SummaryOfATeacherIsByteExact) {
    auto doc = LoadFixture();
    const auto parts = BuildReportParts(*doc, 0, false);
    ASSERT_TRUE(parts);
    // The summary adds up the years: service 2.08 + 2.29 = 4.37, hardship 4.00 + 1.66 = 5.66,
    // extra 12.00, and total 4.37 + 5.66 + 12.00 = 22.03.
    EXPECT_EQ(parts->summaryTable,
              "<table width=\"100%\"  border=\"1\">\r\n"
              "\t\t<tr>\r\n"
              "\t\t<td width=\"38%\"><strong>ΣΥΝΟΛΙΚΗ ΥΠΗΡΕΣΙΑ </strong></td>\r\n"
              "\t\t<td width=\"62%\"><div align=\"center\"><b>4.37</b></div></td>\r\n"
              "\t\t</tr>\r\n"
              "\t\t<tr>\r\n"
              "\t\t<td><strong>ΔΥΣΜΕΝΕΙΣ ΣΥΝΘΗΚΕΣ </strong></td>\r\n"
              "\t\t<td><div align=\"center\"><b>5.66</b></div></td>\r\n"
              "\t\t</tr>\r\n"
              "\t\t<tr>\r\n"
              "\t\t<td><strong>ΕΞΤΡΑ ΜΟΡΙΑ </strong></td>\r\n"
              "\t\t<td><div align=\"center\"><b>12.00</b></div></td>\r\n"
              "\t\t</tr>\r\n"
              "\t\t<tr>\r\n"
              "\t\t<td><strong>ΣΥΝΟΛΟ ΜΟΡΙΩΝ </strong></td>\r\n"
              "\t\t<td><div align=\"center\"><b>22.03</b></div></td>\r\n"
              "\t\t</tr>\r\n"
              "\t\t</table>\r\n");
}

// The report forms its sums as the views do: in double, so large figures keep their
// hundredths.
TEST(ReportFragments, LargeFiguresKeepTheirHundredths) {
    XmlDocument doc("<root><u n=\"Α\"><y n=\"2001\"><test t=\"Τ\" s=\"Σ\" m=\"1\" d=\"0\" "
                    "p=\"5\" tesvo=\"2147483647\"/></y></u></root>",
                    XmlDocument::FromText);
    // One unit of one month at presence 5, with points at int's largest value.
    const auto parts = BuildReportParts(doc, 0, false);
    ASSERT_TRUE(parts);
    // The unit row, the year row and the summary each keep the service's .20 next to the large
    // hardship.
    EXPECT_NE(parts->unitsTable.find("<center>178956976.20</center>"), std::string::npos);
    EXPECT_NE(parts->yearsTable.find("<center>178956992.20</center>"), std::string::npos);
    EXPECT_NE(parts->summaryTable.find("<b>178956992.20</b>"), std::string::npos);
}

TEST(ReportFragments, SummaryIsWhatItsFormatStringPrints) {
    // The cases include zero, a negative service, values near half a hundredth and a float as
    // large as 1e7, each of which must print exactly as snprintf would.
    const struct {
        float service, hardship, extra;
    } cases[] = {
        {0, 0, 0},      {4.37f, 5.66f, 12},  {0.005f, 0.015f, 4}, {123.456f, 7.891f, 1000},
        {-0.62f, 0, 0}, {1e7f, 2.5f, 65536}, {2.08f, 1.66f, 8},
    };
    for (const auto& c : cases) {
        // Only service, hardship and extra are set; the summary's total is formed from them.
        TeacherTotals totals;
        totals.service = c.service;
        totals.hardship = c.hardship;
        totals.extra = c.extra;
        EXPECT_EQ(SummaryTable(totals), PrintfSummary(c.service, c.hardship, c.extra))
            << c.service << " " << c.hardship << " " << c.extra;
    }
}

TEST(ReportFragments, TeacherWithoutPeriodsHasHeaderOnlyTablesAndItsExtraPoints) {
    auto doc = LoadFixture();
    // Position 1 is the second teacher, who has no periods.
    const auto parts = BuildReportParts(*doc, 1, false);
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->name, "Χωρίς περιόδους");
    // With no periods, each table is its header followed at once by the closing lines.
    EXPECT_EQ(parts->unitsTable, UnitsTableHeader() + kTableEnd);
    EXPECT_EQ(parts->yearsTable, YearsTableHeader() + kTableEnd);
    EXPECT_EQ(parts->summaryTable, PrintfSummary(0, 0, 8)); // married 4 + with spouse 4
}

TEST(ReportFragments, NameIsTheFirstAttributeWhateverItsName) {
    // The teacher's first attribute is x, listed before n.
    XmlDocument doc("<root><u x=\"Πρώτο\" n=\"Δεύτερο\" /></root>", XmlDocument::FromText);
    const auto parts = BuildReportParts(doc, 0, false);
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->name, "Πρώτο");
}

TEST(ReportFragments, ExtraPointsComeFromTheComputeOnlyFormUnlessQuiet) {
    auto doc = LoadFixture();
    // The third teacher, at position 2, starts without a married attribute.
    XmlElement* teacher = doc->GetRoot()->Child(2);
    ASSERT_EQ(teacher->FindAttribute("married"), nullptr);

    // With quiet true, the summary gets extra 0 and the teacher is left as it was.
    const auto quiet = BuildReportParts(*doc, 2, true);
    ASSERT_TRUE(quiet);
    EXPECT_EQ(quiet->summaryTable, PrintfSummary(2.5f, 3.0f, 0));
    EXPECT_EQ(teacher->FindAttribute("married"), nullptr) << "quiet reads no family data";

    // Extra points are still 0 for this teacher, but reading them appends married, kids and syn
    // after its first attribute, making four attributes.
    const auto shown = BuildReportParts(*doc, 2, false);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->summaryTable, PrintfSummary(2.5f, 3.0f, 0));
    ASSERT_EQ(teacher->AttributeCount(), 4u);
    EXPECT_EQ(teacher->Attributes()[1]->GetName(), "married");
    EXPECT_EQ(teacher->Attributes()[2]->GetName(), "kids");
    EXPECT_EQ(teacher->Attributes()[3]->GetName(), "syn");
}

TEST(ReportFragments, NoTeacherAtThatPositionGivesNoPage) {
    auto doc = LoadFixture();
    // The fixture's teachers sit at positions 0 to 2, so 3 gives neither parts nor a page.
    EXPECT_FALSE(BuildReportParts(*doc, 3, false));
    EXPECT_FALSE(BuildReportPage(*doc, 3, Template("patt7"), false));
}

TEST(ReportEscaping, HtmlSpecialCharactersBecomeReferences) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"", ""},
        {"Γυμνάσιο Θέρμου", "Γυμνάσιο Θέρμου"},
        {"A & B", "A &amp; B"},
        {"<script>", "&lt;script&gt;"},
        {"\"quoted\" 'single'", "&quot;quoted&quot; 'single'"},
        {"&amp;", "&amp;amp;"},
        {"100% %s", "100% %s"},
    };
    // &, <, > and " become references, while ' and % stay as they are; text that already holds a
    // reference is escaped again, giving &amp;amp;.
    for (const auto& c : cases)
        EXPECT_EQ(EscapeHtml(c.in), c.out) << c.in;
}

// Regression: names, schools and every other value from the data file are escaped,
// so text typed by a user can neither break the page's markup nor run script in it.
TEST(ReportEscaping, MarkupTypedIntoTheDataFileShowsAsTextOnThePage) {
    auto doc = LoadFixture();
    // The teacher at position 2 has markup in its name and in a school.
    const auto page = BuildReportPage(*doc, 2, Template("patt7"), false);
    ASSERT_TRUE(page);
    EXPECT_NE(page->find("<p class=\"style1\">Ο &lt;b&gt;Νίκος&lt;/b&gt; &amp; "
                         "&quot;Σια&quot;</p>"),
              std::string::npos);
    EXPECT_NE(page->find("\t<td>Σχολή &lt;script&gt;alert(1)&lt;/script&gt; &amp; Co</td>"),
              std::string::npos);
    // No "<script" occurs anywhere in the page, the template included, so any such text would have
    // had to come from the data.
    EXPECT_EQ(page->find("<script"), std::string::npos);
    EXPECT_EQ(page->find("<b>Νίκος"), std::string::npos);

    // Every value here holds a markup character, including the period name and the numeric fields.
    XmlDocument quirky("<root><u n=\"a\"><y n=\"&lt;i&gt;2010\"><test t=\"&quot;x&quot;\" "
                       "s=\"s\" m=\"&lt;1\" d=\"&amp;\" p=\"5&gt;\" tesvo=\"2&quot;\" />"
                       "</y></u></root>",
                       XmlDocument::FromText);
    const auto parts = BuildReportParts(quirky, 0, false);
    ASSERT_TRUE(parts);
    // Each value is escaped in its own cell, with the period name escaped inside the bold tags of
    // the first row.
    EXPECT_NE(parts->unitsTable.find("<td><b>&lt;i&gt;2010</b></td>\r\n\t<td>s</td>\r\n"
                                     "\t<td>&quot;x&quot;</td>\r\n\t<td><center>&lt;1</center>"
                                     "</td>\r\n\t<td><center>&amp;</center></td>\r\n\t<td>"
                                     "<center>5&gt;</center></td>\r\n\t<td><center>2&quot;"),
              std::string::npos);
    // The years table escapes the period name too.
    EXPECT_NE(parts->yearsTable.find("<td><center>&lt;i&gt;2010</center>"), std::string::npos);
}

TEST(ReportTemplateSlots, OnlyExactlyFourPercentSSlotsAreUsable) {
    const struct {
        const char* text;
        bool usable;
    } cases[] = {
        {"%s%s%s%s", true},  {"a%sb%sc%sd%se", true}, {"", false},
        {"%s%s%s", false},   {"%s%s%s%s%s", false},   {"%s%s%s%s%%", false},
        {"%s%s%s%d", false}, {"%s%s%s%s%", false},    {"100% %s%s%s%s", false},
    };
    // A template is usable only with exactly four %s and no other percent sign. %%, %d, a trailing
    // % or a % elsewhere in the text all make it unusable, as do three or five slots.
    for (const auto& c : cases)
        EXPECT_EQ(IsUsableReportTemplate(c.text), c.usable) << c.text;
}

TEST(ReportTemplateSlots, SlotsAreFilledInOrderAndLiterally) {
    // Slot values go in literally; their own %s, %d, %% and % are not expanded.
    EXPECT_EQ(FillReportTemplate("<%s|%s|%s|%s>", "name %s", "units %d", "years %%", "sum %"),
              std::optional<std::string>("<name %s|units %d|years %%|sum %>"));
    // A template with three slots is not usable, so filling it gives no text.
    EXPECT_FALSE(FillReportTemplate("<%s|%s|%s>", "a", "b", "c", "d"));
}

TEST(ReportTemplates, TheRibbonHostChoosesPatt7) {
    // true picks patt7, false picks patt.
    EXPECT_EQ(ReportTemplateName(true), "patt7");
    EXPECT_EQ(ReportTemplateName(false), "patt");
}

TEST(ReportTemplates, BothAreUtf8WithBomCrLfAndFourSlots) {
    for (const char* name : {"patt", "patt7"}) {
        const std::string_view text = Template(name);
        // Each built-in template must pass the same slot check that makes WriteReports refuse a
        // template.
        EXPECT_TRUE(IsUsableReportTemplate(text)) << name;
        // The first three bytes must be the UTF-8 byte order mark.
        EXPECT_EQ(text.substr(0, 3), "\xEF\xBB\xBF") << name;
        // Every LF must follow a CR and every CR must precede an LF, so the only line ends are
        // CRLF.
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') {
                ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << name << " bare LF at " << i;
            }
            if (text[i] == '\r') {
                ASSERT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << name << " at " << i;
            }
        }
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << name;
        // Content type declared before the title and again after the style sheet.
        const std::string meta =
            "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />";
        const size_t first = text.find(meta);
        const size_t title = text.find("<title>TESVO</title>");
        const size_t styleEnd = text.find("</style>");
        // Searching from just past the first copy means the second match must be a separate copy.
        const size_t second = text.find(meta, first + 1);
        ASSERT_NE(first, std::string::npos) << name;
        ASSERT_NE(second, std::string::npos) << name;
        EXPECT_LT(first, title) << name;
        EXPECT_LT(styleEnd, second) << name;
        // Slots in order: the name right inside the centred div, then each table after
        // its heading.
        std::vector<size_t> slots;
        // Slots are found without overlap by searching on from two characters past each one.
        for (size_t at = text.find("%s"); at != std::string::npos; at = text.find("%s", at + 2))
            slots.push_back(at);
        ASSERT_EQ(slots.size(), 4u) << name;
        const std::string nameOpening = "<div align=\"center\">\r\n  <p class=\"style1\">";
        // The name slot must come right after the centred div and the opening of the style1
        // paragraph.
        EXPECT_EQ(text.find(nameOpening + "%s</p>"), slots[0] - nameOpening.size()) << name;
        const size_t rule = text.find("<hr />");
        const size_t unitsHeading = text.find("<strong>Υπηρεσία ανά μονάδα.</strong>");
        const size_t yearsHeading = text.find("<strong>Υπηρεσία ανά σχολικό έτος. </strong>");
        const size_t sumHeading = text.find("<strong>Σύνολο μορίων.</strong>");
        // Each position must be below the next one; a heading that is missing, found as npos,
        // fails this check.
        const std::vector<size_t> order = {slots[0],     rule,     unitsHeading, slots[1],
                                           yearsHeading, slots[2], sumHeading,   slots[3]};
        for (size_t i = 0; i + 1 < order.size(); ++i)
            EXPECT_LT(order[i], order[i + 1]) << name << " item " << i;
        // Printed on the paper the report is handed in on.
        EXPECT_NE(text.find("@page {\r\n\tsize: A4;\r\n}"), std::string::npos) << name;
        // The body ends with an empty left-aligned paragraph.
        EXPECT_NE(text.find("<p align=\"left\">&nbsp;</p>\r\n</body>"), std::string::npos) << name;
        // Links are blue in every state.
        for (const char* state : {"a:link", "a:visited", "a:hover", "a:active"})
            EXPECT_NE(text.find(std::string(state) + " {\r\n\tcolor: #0000FF;"), std::string::npos)
                << name << " " << state;
        EXPECT_NE(text.find("font-size: 14px;\r\n\tcolor: #000000;"), std::string::npos) << name;
    }
}

TEST(ReportTemplates, DifferAsTheRibbonLookWants) {
    const std::string_view patt = Template("patt");
    const std::string_view patt7 = Template("patt7");
    // patt uses Tahoma on a grey background and patt7 Cambria on white; patt7's style1 is also
    // left aligned.
    EXPECT_NE(patt.find("font-family: Tahoma;"), std::string::npos);
    EXPECT_NE(patt7.find("font-family: Cambria;"), std::string::npos);
    EXPECT_NE(patt.find("background-color: #eeeeee;"), std::string::npos);
    EXPECT_NE(patt7.find("background-color: #FFF;"), std::string::npos);
    EXPECT_NE(patt.find(".style1 {font-size: 24px}"), std::string::npos);
    EXPECT_NE(patt7.find(".style1 {font-size: 24px; text-align: left;}"), std::string::npos);
    // patt: every heading centred, an empty paragraph after the first two sections, and
    // the summary alone after an empty centred bold paragraph.
    EXPECT_NE(patt.find("<p align=\"center\"><strong>Υπηρεσία ανά σχολικό έτος. </strong></p>"),
              std::string::npos);
    EXPECT_NE(patt.find("%s\r\n  <p>&nbsp;</p>\r\n  <p align=\"center\"><strong>Υπηρεσία ανά "
                        "σχολικό έτος. "),
              std::string::npos);
    EXPECT_NE(patt.find("<p align=\"center\"><strong></strong></p>\r\n  <p align=\"center\">"
                        "%s</p>"),
              std::string::npos);
    // patt7: later headings in plain paragraphs, no empty paragraphs between sections,
    // the summary in the same centred paragraph as an empty bold element.
    EXPECT_NE(patt7.find("<p><strong>Υπηρεσία ανά σχολικό έτος. </strong></p>"), std::string::npos);
    EXPECT_NE(patt7.find("<p><strong>Σύνολο μορίων.</strong></p>"), std::string::npos);
    EXPECT_EQ(patt7.find("<p>&nbsp;</p>"), std::string::npos);
    EXPECT_NE(patt7.find("<p align=\"center\"><strong></strong>%s</p>"), std::string::npos);
}

// The page is the template with the name and the three tables in its slots, in order.
TEST(ReportPage, IsTheTemplateWithItsSlotsFilled) {
    // Each template gets its own fresh fixture.
    for (const char* name : {"patt", "patt7"}) {
        auto doc = LoadFixture();
        const std::string_view text = Template(name);
        const auto parts = BuildReportParts(*doc, 0, false);
        const auto page = BuildReportPage(*doc, 0, text, false);
        ASSERT_TRUE(parts && page);
        // The expected page is rebuilt by cutting the template at each %s, placing the name,
        // units, years and summary there in turn, then adding the rest after the last slot.
        std::string expected;
        size_t from = 0;
        for (const std::string* slot :
             {&parts->name, &parts->unitsTable, &parts->yearsTable, &parts->summaryTable}) {
            const size_t at = text.find("%s", from);
            expected += std::string(text.substr(from, at - from)) + *slot;
            from = at + 2;
        }
        expected += text.substr(from);
        EXPECT_EQ(*page, expected) << name;
        // The page starts with the template's byte order mark, so nothing is written before it.
        EXPECT_EQ(page->substr(0, 3), "\xEF\xBB\xBF");
        // Teacher 0's name fills the first slot.
        EXPECT_NE(page->find("<p class=\"style1\">Παπαδοπούλου Μαρία</p>"), std::string::npos);
    }
}

// Lists the file names in the folder as UTF-8, in a set so that directory order does not matter.
std::set<std::string> FilesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(PathToUtf8(entry.path().filename()));
    return names;
}

TEST(ReportFiles, EveryTeacherGetsItsNumberedPage) {
    test::ScratchFolder folder;
    auto doc = LoadFixture();
    // Teacher 0 asks for every teacher: three pages, 1.htm to 3.htm, in document order.
    const auto written = WriteReports(*doc, 0, Template("patt7"), folder.Path());
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(FilesIn(folder.Path()), (std::set<std::string>{"1.htm", "2.htm", "3.htm"}));
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(written[i], folder.Path() / (std::to_string(i + 1) + ".htm"));
        // A fresh fixture gives the page the same starting data the written page had, since a
        // build may add attributes to its teacher.
        auto fresh = LoadFixture();
        EXPECT_EQ(ReadFileBytes(written[i]), BuildReportPage(*fresh, i, Template("patt7"), false))
            << i;
    }
}

TEST(ReportFiles, OneTeacherGetsOnlyItsPageReplacingAnOldOne) {
    test::ScratchFolder folder;
    // An old, longer file stands where teacher 2's page goes.
    ASSERT_TRUE(WriteFileBytes(folder / "2.htm", "an old report, much longer than nothing"));
    auto doc = LoadFixture();
    // Teacher number 2 is the page of position 1, written alone.
    const auto written = WriteReports(*doc, 2, Template("patt"), folder.Path());
    ASSERT_EQ(written, std::vector<std::filesystem::path>{folder / "2.htm"});
    EXPECT_EQ(FilesIn(folder.Path()), std::set<std::string>{"2.htm"});
    auto fresh = LoadFixture();
    // The exact byte comparison shows the old, longer content was replaced entirely, not
    // overwritten in part.
    EXPECT_EQ(ReadFileBytes(folder / "2.htm"), BuildReportPage(*fresh, 1, Template("patt"), false));
}

TEST(ReportFiles, NothingIsWrittenForNoSuchTeacherOrWithoutAUsableTemplate) {
    const struct {
        uint32_t teacher;
        std::string templateText;
    } cases[] = {
        {4, std::string(Template("patt7"))},
        {0xFFFFFFFFu, std::string(Template("patt7"))},
        {0, ""},                 // the template resource is missing
        {1, "%s %s %s"},         // a slot short
        {1, "%s %s %s %s 100%"}, // a stray percent sign
    };
    for (const auto& c : cases) {
        test::ScratchFolder folder;
        auto doc = LoadFixture();
        // No case writes a page and the folder stays empty. Numbers 4 and 0xFFFFFFFF are beyond
        // the three teachers, and the remaining templates lack exactly four usable slots.
        EXPECT_TRUE(WriteReports(*doc, c.teacher, c.templateText, folder.Path()).empty())
            << c.teacher << " " << c.templateText;
        EXPECT_TRUE(FilesIn(folder.Path()).empty());
    }
}

TEST(ReportFiles, AFileThatCannotBeCreatedSkipsOnlyThatTeacher) {
    test::ScratchFolder folder;
    // A directory named 2.htm stops that file from being created.
    std::filesystem::create_directory(folder / "2.htm"); // in the way of teacher 2's page
    auto doc = LoadFixture();
    const auto written = WriteReports(*doc, 0, Template("patt7"), folder.Path());
    // Pages 1 and 3 are still written and listed, and 2.htm is left as a directory.
    EXPECT_EQ(written, (std::vector<std::filesystem::path>{folder / "1.htm", folder / "3.htm"}));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "2.htm"));

    auto again = LoadFixture();
    // A folder that does not exist gives an empty list of written pages.
    EXPECT_TRUE(WriteReports(*again, 1, Template("patt7"), folder / "missing").empty());
}

} // namespace
} // namespace tesvo
