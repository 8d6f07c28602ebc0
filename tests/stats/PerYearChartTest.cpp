/*
 * Checks the per-year chart built from one teacher. It has two rows whose cells take the teacher's
 * periods as categories. The second row holds the points gathered up to each period, shown as
 * percentages, with a spin transition and no draw or update effects. A teacher without periods
 * gives rows without cells. On real data the last value must equal the total that the points
 * calculation gives.
 */
#include "stats/PerYearChart.h"

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "charts/ChartDescriptor.h"
#include "points/Calculation.h"
#include "points/PointsFixtures.h"
#include "points/Schema.h"

namespace tesvo {
namespace {

using test::UnitTexts;

TEST(PerYearChart, PeriodsAsCategoriesAndPointsGatheredSoFar) {
    // A year's full service is 2.5 points; hardship points for twelve months are the school's.
    const UnitTexts fullYear{"12", "0", "5", "0"};
    // The running totals expected below, 2.5, 15 and 15, mean the second year adds 12.5 on top of
    // the first and the empty third period adds nothing.
    const UnitTexts fullYearHard{"12", "0", "5", "10"};
    auto doc = test::TeacherDocument({{fullYear}, {fullYearHard}, {}});
    const charts::ChartDescriptor chart = PerYearChart(TeacherAt(*doc, 0), "3d pie");
    EXPECT_EQ(chart.type, "3d pie");
    EXPECT_TRUE(chart.asPercentage);
    ASSERT_EQ(chart.rows.size(), 2u);
    // Only the second row carries a label; the first one stays blank.
    EXPECT_EQ(chart.rows[0].label, "");
    EXPECT_EQ(chart.rows[1].label, "Results");
    const std::vector<std::string> names{"2001", "2002", "2003"};
    const std::vector<float> values{2.5f, 15.0f, 15.0f};
    for (const charts::ChartRow& row : chart.rows) {
        ASSERT_EQ(row.cells.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(row.cells[i].label, names[i]);
            EXPECT_TRUE(row.cells[i].note.empty() && row.cells[i].tooltip.empty());
        }
    }
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(chart.rows[1].cells[i].value, values[i]);
    EXPECT_TRUE(chart.transition.on);
    EXPECT_EQ(chart.transition.type, "spin");
    EXPECT_EQ(chart.transition.order, "category");
    EXPECT_EQ(chart.transition.delay, 0.2f);
    EXPECT_EQ(chart.transition.duration, 1.0f);
    EXPECT_FALSE(chart.draw.on);
    EXPECT_FALSE(chart.update.on);
}

TEST(PerYearChart, ATeacherWithoutPeriodsGivesTwoRowsWithoutCells) {
    auto doc = test::TeacherDocument({});
    const charts::ChartDescriptor chart = PerYearChart(TeacherAt(*doc, 0), "line");
    ASSERT_EQ(chart.rows.size(), 2u);
    EXPECT_TRUE(chart.rows[0].cells.empty());
    EXPECT_TRUE(chart.rows[1].cells.empty());
    // The chart XML still writes each empty row, with a null element as its only content.
    EXPECT_NE(charts::ChartXmlText(chart).find("<row>\r\n      <null/>\r\n    </row>"), std::string::npos);
}

TEST(PerYearChart, TheLastValueIsTheSumOfTheViewsRunningTotals) {
    // Sums large enough for single precision to drop the hundredths on the way.
    XmlDocument doc(test::DataFile("points-examples.xml"));
    for (size_t t = 0; t < doc.GetRoot()->ChildCount(); ++t) {
        XmlElement* teacher = TeacherAt(doc, t);
        const charts::ChartDescriptor chart = PerYearChart(teacher, "line");
        TeacherResult result;
        CalculateTeacher(teacher, result);
        const TeacherTotals totals = SumPeriods(result, 0);
        ASSERT_FALSE(chart.rows[1].cells.empty());
        // The values are compared exactly, so the chart's running total has to end on the same
        // value as service plus hardship from SumPeriods.
        EXPECT_EQ(chart.rows[1].cells.back().value, totals.service + totals.hardship) << t;
    }
}

} // namespace
} // namespace tesvo
