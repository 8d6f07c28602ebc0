/*
 * Tests for the table models the program displays: the teacher list, one teacher's periods with
 * their sums and extra points, and one period's units. Each result is a ViewModel of columns, each
 * with a title, width and fit rule, plus rows of text cells. The builders take the document and
 * the positions of a teacher and a period; in the tests, an out-of-range position gives a model
 * without columns. Figures show two decimals, and the data rows are followed by a blank row and
 * sum rows. Reading names leaves the document unchanged, while computing points creates the
 * attributes the calculation reads.
 */
#include "points/Views.h"

#include <gtest/gtest.h>

#include "PointsFixtures.h"
#include "points/Schema.h"

namespace tesvo {
namespace {

using test::TeacherDocument;
using Fit = ViewColumn::Fit;
using Rows = std::vector<std::vector<std::string>>;

// Turns the columns into tuples of title, width and fit, so a whole column list can be compared in
// one EXPECT.
std::vector<std::tuple<std::string, int, Fit>> Columns(const ViewModel& view) {
    std::vector<std::tuple<std::string, int, Fit>> columns;
    for (const ViewColumn& column : view.columns)
        columns.emplace_back(column.title, column.width, column.fit);
    return columns;
}

TEST(TeachersView, OneColumnAndOneRowPerTeacher) {
    const std::string longName(500, 'x');
    XmlDocument doc("<root><u n=\"Παπαδόπουλος &amp; Σία\"/><u/><u n=\"" + longName +
                        "\"><y n=\"2010\"/></u></root>",
                    XmlDocument::FromText);
    // One fixed column 300 wide. Each row is a teacher's n text, decoded from its entities, empty
    // when n is missing and not cut however long it is.
    const ViewModel view = BuildTeachersView(doc);
    EXPECT_EQ(Columns(view),
              (std::vector<std::tuple<std::string, int, Fit>>{{"Εκπαιδευτικοί", 300, Fit::Fixed}}));
    EXPECT_EQ(view.rows, (Rows{{"Παπαδόπουλος & Σία"}, {""}, {longName}}));
    // Showing the teachers creates nothing.
    EXPECT_EQ(TeacherAt(doc, 1)->AttributeCount(), 0u);
}

TEST(TeachersView, NoTeachersNoRows) {
    // A document parsed from empty text has no teachers, yet the model keeps its single column.
    XmlDocument doc("", XmlDocument::FromText);
    const ViewModel view = BuildTeachersView(doc);
    EXPECT_EQ(view.columns.size(), 1u);
    EXPECT_TRUE(view.rows.empty());
}

TEST(PeriodsView, PeriodRowsSumsAndExtraPoints) {
    auto doc = TeacherDocument(
        {{{"10", "0", "3", "4"}, {"10", "0", "2", "6"}}, {{"2", "24", "5", "1"}}}, "1", "2", "0");
    // After the period rows come a blank row, the sums of service, hardship and total, the extra
    // points and the grand total: 2.70 + 4.25 = 6.95, and 6.95 + 12.00 = 18.95.
    const ViewModel view = BuildPeriodsView(*doc, 0);
    EXPECT_EQ(Columns(view), (std::vector<std::tuple<std::string, int, Fit>>{
                                 {"Περίοδος", 300, Fit::ContentsAndHeader},
                                 {"Μόρια Υπηρεσίας", 150, Fit::Fixed},
                                 {"Δυσμενείς συνθήκες", 150, Fit::Fixed},
                                 {"Σύνολο Μορίων", 150, Fit::Fixed}}));
    EXPECT_EQ(view.rows, (Rows{{"2001", "2.08", "4.00", "6.08"},
                               {"2002", "0.62", "0.25", "0.87"},
                               {"", "", "", ""},
                               {"Sum", "2.70", "4.25", "6.95"},
                               {"Extra", "", "", "12.00"},
                               {"Sum", "", "", "18.95"}}));
}

TEST(PeriodsView, PeriodsWithoutUnitsShowZerosAndTheExtraRowShowsZero) {
    XmlDocument doc("<root><u n=\"A\"><y n=\"2005-2006\"/><y n=\"2007\"/></u></root>",
                    XmlDocument::FromText);
    const ViewModel view = BuildPeriodsView(doc, 0);
    EXPECT_EQ(view.rows, (Rows{{"2005-2006", "0.00", "0.00", "0.00"},
                               {"2007", "0.00", "0.00", "0.00"},
                               {"", "", "", ""},
                               {"Sum", "0.00", "0.00", "0.00"},
                               {"Extra", "", "", "0.00"},
                               {"Sum", "", "", "0.00"}}));
    // The extra points were read, creating the teacher's three attributes.
    EXPECT_NE(TeacherAt(doc, 0)->FindAttribute("syn"), nullptr);
}

TEST(PeriodsView, TeacherWithoutPeriodsShowsOnlyTheTotals) {
    XmlDocument doc("<root><u n=\"A\" married=\"1\"/></root>", XmlDocument::FromText);
    // With no periods, only the blank, Sum, Extra and grand Sum rows remain; married="1" alone
    // gives 4.00 extra.
    const ViewModel view = BuildPeriodsView(doc, 0);
    EXPECT_EQ(view.rows, (Rows{{"", "", "", ""},
                               {"Sum", "0.00", "0.00", "0.00"},
                               {"Extra", "", "", "4.00"},
                               {"Sum", "", "", "4.00"}}));
}

TEST(PeriodsView, NoSuchTeacherGivesAnEmptyModel) {
    XmlDocument doc("<root><u n=\"A\"/></root>", XmlDocument::FromText);
    // Position 1 is past the only teacher, so the model has no columns and no rows.
    const ViewModel view = BuildPeriodsView(doc, 1);
    EXPECT_TRUE(view.columns.empty());
    EXPECT_TRUE(view.rows.empty());
}

TEST(UnitsView, UnitRowsShowStoredTextsAndTruncatedService) {
    test::UnitTexts unit{"07", "14", "5", "2", "ΑΙΤΩΛΟΑΚΑΡΝΑΝΙΑ - Α - ΑΙΤΩΛΙΚΟ ", "ΔΙΑΘΕΣΗ"};
    auto doc = TeacherDocument({{}, {unit}});
    // Teacher 0, period 1. The first period is empty, so only the second period's unit is listed,
    // numbered from 1, with its stored texts such as "07" shown unchanged.
    const ViewModel view = BuildUnitsView(*doc, 0, 1);
    EXPECT_EQ(Columns(view), (std::vector<std::tuple<std::string, int, Fit>>{
                                 {"#", 70, Fit::ContentsAndHeader},
                                 {"Σχολείο", 200, Fit::Contents},
                                 {"Τύπος", 200, Fit::Contents},
                                 {"Μήνες", 70, Fit::ContentsAndHeader},
                                 {"Μέρες", 70, Fit::ContentsAndHeader},
                                 {"Μ/Εβδ", 70, Fit::ContentsAndHeader},
                                 {"Μόρια", 70, Fit::ContentsAndHeader},
                                 {"Μόρια Υπηρεσίας", 150, Fit::ContentsAndHeader},
                                 {"Δυσμενείς συνθήκες", 150, Fit::ContentsAndHeader},
                                 {"Σύνολο Μορίων", 150, Fit::ContentsAndHeader}}));
    // The unit row rounds the hardship in the formatter; the "Sum" row shows the
    // period's truncated hardship, so the two do not add up alike.
    EXPECT_EQ(view.rows, (Rows{{"1", "ΑΙΤΩΛΟΑΚΑΡΝΑΝΙΑ - Α - ΑΙΤΩΛΙΚΟ ", "ΔΙΑΘΕΣΗ", "07", "14", "5",
                                "2", "1.45", "1.17", "2.62"},
                               {"", "", "", "", "", "", "", "", "", ""},
                               {"Sum", "", "", "", "", "", "", "1.45", "1.16", "2.61"}}));
}

TEST(UnitsView, SumRowComesFromThePeriodNotFromTheUnitRows) {
    auto doc =
        TeacherDocument({{{"7", "0", "5", "0"}, {"7", "0", "5", "0"}, {"4", "0", "1", "9"}}});
    // Three units give three rows, followed by the blank row at 3 and the Sum row at 4.
    const ViewModel view = BuildUnitsView(*doc, 0, 0);
    ASSERT_EQ(view.rows.size(), 5u);
    EXPECT_EQ(view.rows[0][7], "1.45");
    EXPECT_EQ(view.rows[1][7], "1.45");
    EXPECT_EQ((std::vector<std::string>(view.rows[2].begin() + 7, view.rows[2].end())),
              (std::vector<std::string>{"0.00", "0.00", "0.00"}));
    // Cell 0 numbers the units from 1.
    EXPECT_EQ(view.rows[2][0], "3");
    EXPECT_EQ(view.rows[4][0], "Sum");
    // The two unit rows show 1.45 each, yet the Sum shows 2.91 rather than 2.90, because it is the
    // period's own service figure and not an addition of the shown cells.
    EXPECT_EQ(view.rows[4][7], "2.91");
}

TEST(UnitsView, MissingValuesShowEmptyAndCountAsZero) {
    XmlDocument doc("<root><u n=\"A\"><y n=\"2010\"><test s=\"Σ\"/><test/></y></u></root>",
                    XmlDocument::FromText);
    const ViewModel view = BuildUnitsView(doc, 0, 0);
    // Text cells are empty where the unit's attributes are missing, and its figures count as zero.
    EXPECT_EQ(view.rows, (Rows{{"1", "Σ", "", "", "", "", "", "0.00", "0.00", "0.00"},
                               {"2", "", "", "", "", "", "", "0.00", "0.00", "0.00"},
                               {"", "", "", "", "", "", "", "", "", ""},
                               {"Sum", "", "", "", "", "", "", "0.00", "0.00", "0.00"}}));
    // The calculation created the figures it reads; the school and type stay missing.
    XmlElement* unit = ChildAt(ChildAt(TeacherAt(doc, 0), 0), 1);
    EXPECT_EQ(unit->AttributeCount(), 4u);
    EXPECT_EQ(unit->FindAttribute("s"), nullptr);
}

TEST(UnitsView, PeriodWithoutUnitsAndMissingPositions) {
    XmlDocument doc("<root><u n=\"A\"><y n=\"2010\"/></u></root>", XmlDocument::FromText);
    // A period with no units still gets its blank and Sum rows, with zero figures.
    EXPECT_EQ(BuildUnitsView(doc, 0, 0).rows,
              (Rows{{"", "", "", "", "", "", "", "", "", ""},
                    {"Sum", "", "", "", "", "", "", "0.00", "0.00", "0.00"}}));
    // Period 1 and teacher 1 do not exist, so both models come back without columns.
    EXPECT_TRUE(BuildUnitsView(doc, 0, 1).columns.empty());
    EXPECT_TRUE(BuildUnitsView(doc, 1, 0).columns.empty());
}

// Sums are formed in double and shown as they are: a float would keep no hundredths
// once a figure passes about a hundred thousand.
TEST(Views, LargeFiguresKeepTheirHundredthsInEverySum) {
    // One unit of one month and no days at presence 5, with points at int's largest value.
    auto doc = TeacherDocument({{{"1", "0", "5", "2147483647"}}});
    // The unit row and the Sum row differ in hardship by 16, the gap between adjacent floats at
    // this size, yet each total still keeps the service's .20.
    EXPECT_EQ(BuildUnitsView(*doc, 0, 0).rows,
              (Rows{{"1", "ΣΧΟΛΕΙΟ", "ΟΡΓΑΝΙΚΗ", "1", "0", "5", "2147483647", "0.20",
                     "178956976.00", "178956976.20"},
                    {"", "", "", "", "", "", "", "", "", ""},
                    {"Sum", "", "", "", "", "", "", "0.20", "178956992.00", "178956992.20"}}));
    // The period's hardship is truncated through float(v * 100), which moves it to the
    // neighbouring float; its sums still keep their hundredths.
    EXPECT_EQ(BuildPeriodsView(*doc, 0).rows,
              (Rows{{"2001", "0.20", "178956992.00", "178956992.20"},
                    {"", "", "", ""},
                    {"Sum", "0.20", "178956992.00", "178956992.20"},
                    {"Extra", "", "", "0.00"},
                    {"Sum", "", "", "178956992.20"}}));
}

// Hardships of 7, -3 and -4 twelfths add up in float to a hair below zero; truncated
// to hundredths that is zero, shown without a sign.
TEST(Views, AHairBelowZeroShowsAsZero) {
    auto doc = TeacherDocument({{{"1", "0", "5", "7"}, {"1", "0", "5", "-3"}, {"1", "0", "5", "-4"}}});
    // The hardship shows 0.00 with no minus sign, so the total 0.62 equals the service alone.
    EXPECT_EQ(BuildPeriodsView(*doc, 0).rows[0], (std::vector<std::string>{"2001", "0.62", "0.00", "0.62"}));
    // Row 4 is the Sum after three unit rows and the blank row; it shows the same unsigned zero.
    EXPECT_EQ(BuildUnitsView(*doc, 0, 0).rows[4],
              (std::vector<std::string>{"Sum", "", "", "", "", "", "", "0.62", "0.00", "0.62"}));
}

TEST(SelectorTexts, NamesInDocumentOrder) {
    XmlDocument doc("<root><u n=\"A\"><y n=\"2010\"><test s=\"S1\"/><test/></y><y/></u><u/></root>",
                    XmlDocument::FromText);
    // Names come in document order; a missing n gives an empty string instead of being skipped.
    EXPECT_EQ(TeacherNames(doc), (std::vector<std::string>{"A", ""}));
    EXPECT_EQ(PeriodNames(TeacherAt(doc, 0)), (std::vector<std::string>{"2010", ""}));
    EXPECT_EQ(UnitSchoolNames(ChildAt(TeacherAt(doc, 0), 0)), (std::vector<std::string>{"S1", ""}));
    // A null teacher gives no period names.
    EXPECT_TRUE(PeriodNames(nullptr).empty());
    // Reading names creates nothing.
    EXPECT_EQ(ChildAt(TeacherAt(doc, 0), 1)->AttributeCount(), 0u);
}

TEST(ViewText, TitlesThenRowsJoinedByTabs) {
    ViewModel view;
    view.columns = {{"Α", 10, Fit::Fixed}, {"Β", 10, Fit::Fixed}, {"Γ", 10, Fit::Fixed}};
    view.rows = {{"1", "", "x y"}, {"", "", ""}};
    // The titles form the first line and each row a further line, with cells joined by tabs and
    // every line ending in a newline; empty cells leave tabs side by side.
    EXPECT_EQ(FormatViewAsText(view), "Α\tΒ\tΓ\n1\t\tx y\n\t\t\n");
}

} // namespace
} // namespace tesvo
