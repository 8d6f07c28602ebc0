// The statistics window's decisions: what each command and tree choice does, what is
// remembered between openings, the chart it writes, and where its controls go.
#include "stats/StatsPresenter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/Files.h"
#include "stats/StatsIds.h"
#include "xml/Xml.h"

namespace tesvo {
namespace {

using Entries = std::vector<std::string>;

// Teacher 0 has no periods and teacher 1 has two, so Open's default index 1 gives a chart with two
// categories and index 0 an empty one; any index from 2 up is past the end.
constexpr const char* kTeachers = R"(<?xml version="1.0" encoding="UTF-8" ?>
<root>
	<u n="Χωρίς περιόδους"/>
	<u n="Δύο περίοδοι">
		<y n="2009-2010"><test t="ΟΡΓΑΝΙΚΗ" s="Α" m="12" d="0" p="5" tesvo="4"/></y>
		<y n="2010-2011"><test t="ΟΡΓΑΝΙΚΗ" s="Β" m="6" d="0" p="5" tesvo="2"/></y>
	</u>
</root>
)";

// Captures the presenter's output in order: each notice, and each layout together with its movie
// URL, so the size of urls counts how many times the chart host was made.
class RecordingView : public StatsView {
public:
    Entries notes;
    std::vector<StatsLayout> layouts;
    Entries urls; // the movie URL of each chart host made
    void Notify(const std::string& text) override { notes.push_back(text); }
    void ShowLayout(const StatsLayout& layout, const std::string& movieUrl) override {
        layouts.push_back(layout);
        urls.push_back(movieUrl);
    }
};

class StatsPresenterTest : public ::testing::Test {
protected:
    // The document is parsed from the text above and outlives every presenter that a test opens.
    StatsPresenterTest() : document_(kTeachers, XmlDocument::FromText) {}

    // A window opened on teacher `teacher` (nothing: none selected) and sized.
    std::unique_ptr<StatsPresenter> Open(std::optional<size_t> teacher = size_t{1}) {
        // Only the view is reset; state is kept, so a second Open sees whatever the previous
        // presenter left in it, as a reopened window does.
        view = RecordingView();
        auto presenter = std::make_unique<StatsPresenter>(
            state, StatsSource{document_.GetRoot(), teacher, "C:\\Data\\TESVO"}, view);
        // Sizing right away produces the first ShowLayout, which is why every freshly opened
        // window starts with one URL recorded.
        presenter->OnResized(800, 500);
        return presenter;
    }
    // The chart XML the current URL names.
    std::string ChartXml() const {
        const std::string& url = state.chartHost.movieUrl;
        const std::string key = "&xml_source=file://";
        // The last occurrence of the key is used, and everything after it is the chart file's
        // path; if the key is missing or the file cannot be read, the result is empty.
        const size_t at = url.rfind(key);
        if (at == std::string::npos)
            return {};
        return ReadFileBytes(PathFromUtf8(url.substr(at + key.size()))).value_or("");
    }
    static bool Has(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }

    StatsState state;
    RecordingView view;

private:
    XmlDocument document_;
};

TEST_F(StatsPresenterTest, ThePointsPerYearDrawTheChartAndBecomeTheStatistic) {
    auto window = Open();
    ASSERT_EQ(view.urls, Entries{""}); // the first layout: no chart yet, a blank area
    window->OnCommand(CMD_STATS_PER_YEAR);
    EXPECT_EQ(state.currentStatistic, CMD_STATS_PER_YEAR);
    ASSERT_EQ(view.urls.size(), 2u);
    EXPECT_EQ(view.urls[1], state.chartHost.movieUrl);
    const std::string url = state.chartHost.movieUrl;
    // The data folder's backslashes appear as forward slashes, the component and its library sit
    // under charts in that folder, and the chart file's path follows xml_source.
    EXPECT_EQ(url.rfind("file://C:/Data/TESVO/charts/charts.swf?library_path="
                        "file://C:/Data/TESVO/charts/.&xml_source=file://",
                        0),
              0u)
        << url;
    const std::string xml = ChartXml();
    EXPECT_TRUE(Has(xml, "<chart_type>line</chart_type>")) << xml;
    // The first statistic is drawn with the default line type.
    EXPECT_TRUE(Has(xml, "as_percentage=\"1\"")) << xml;
    EXPECT_TRUE(Has(xml, ">2009-2010</string>")) << xml;
    EXPECT_TRUE(Has(xml, ">2010-2011</string>")) << xml;
    EXPECT_TRUE(Has(xml, "type=\"spin\"")) << xml;
    EXPECT_TRUE(view.notes.empty());
}

TEST_F(StatsPresenterTest, AChartTypeRedrawsTheCurrentStatisticWithThatType) {
    auto window = Open();
    window->OnCommand(CMD_STATS_PER_YEAR);
    const std::string first = state.chartHost.movieUrl;
    const struct {
        int command;
        const char* type;
    } cases[] = {{CMD_CHART_PIE, "pie"},
                 {CMD_CHART_STACKED_3D_COLUMN, "stacked 3d column"},
                 {CMD_CHART_POLAR, "polar"},
                 {CMD_CHART_LINE, "line"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Each chart type command must add exactly one ShowLayout.
        const size_t made = view.urls.size();
        window->OnCommand(c.command);
        EXPECT_EQ(state.chartType, c.type);
        EXPECT_EQ(state.currentStatistic, CMD_STATS_PER_YEAR);
        ASSERT_EQ(view.urls.size(), made + 1);
        // Each redraw writes a different chart file, so the URL changes every time.
        EXPECT_NE(view.urls.back(), first); // a new chart file
        EXPECT_TRUE(Has(ChartXml(), std::string("<chart_type>") + c.type + "</chart_type>"));
    }
}

TEST_F(StatsPresenterTest, AChartTypeBeforeAnyStatisticDoesNothing) {
    auto window = Open();
    // With no current statistic, a chart type changes neither the stored type nor the chart.
    window->OnCommand(CMD_CHART_BAR);
    EXPECT_EQ(state.chartType, "line");
    EXPECT_EQ(state.currentStatistic, 0);
    EXPECT_EQ(view.urls, Entries{""});
    EXPECT_TRUE(state.chartHost.movieUrl.empty());
}

// "Συγκριτικά", Escape (2) and Enter (1) are statistics that draw nothing; chart types
// then draw nothing either, until "Ανά έτος" comes again.
TEST_F(StatsPresenterTest, StatisticsThatDrawNothingLeaveTheChartAndStopChartTypes) {
    for (const int statistic : {CMD_STATS_COMPARATIVE, 2, 1}) {
        SCOPED_TRACE(statistic);
        // The state is reset for each case, so every case starts from the default line type with
        // no chart.
        state = StatsState();
        auto window = Open();
        window->OnCommand(CMD_STATS_PER_YEAR);
        const std::string drawn = state.chartHost.movieUrl;
        const size_t made = view.urls.size();
        window->OnCommand(statistic);
        EXPECT_EQ(state.currentStatistic, statistic);
        // After a statistic that draws nothing, a chart type is not even stored, and the last
        // drawn URL stays as it was.
        window->OnCommand(CMD_CHART_AREA);
        EXPECT_EQ(state.chartType, "line");
        EXPECT_EQ(state.chartHost.movieUrl, drawn);
        EXPECT_EQ(view.urls.size(), made);
        // Choosing the per-year statistic again makes chart types take effect once more.
        window->OnCommand(CMD_STATS_PER_YEAR);
        window->OnCommand(CMD_CHART_AREA);
        EXPECT_EQ(state.chartType, "area");
        EXPECT_TRUE(Has(ChartXml(), "<chart_type>area</chart_type>"));
    }
}

TEST_F(StatsPresenterTest, AReopenedWindowRemembersStatisticTypeAndChart) {
    {
        auto window = Open();
        window->OnCommand(CMD_STATS_PER_YEAR);
        window->OnCommand(CMD_CHART_COLUMN);
    }
    // The first presenter is gone by this point, but the statistic, type and URL it set are still
    // in state.
    const std::string url = state.chartHost.movieUrl;
    auto again = Open();
    // The chart of the last opening is there at once.
    EXPECT_EQ(view.urls, Entries{url});
    // A chart type first redraws the remembered statistic.
    again->OnCommand(CMD_CHART_SCATTER);
    EXPECT_EQ(state.chartType, "scatter");
    ASSERT_EQ(view.urls.size(), 2u);
    EXPECT_NE(view.urls[1], url);
    EXPECT_TRUE(Has(ChartXml(), "<chart_type>scatter</chart_type>"));
    // And the statistic alone keeps the remembered type.
    again->OnCommand(CMD_STATS_PER_YEAR);
    // The statistic on its own redraws with the remembered scatter type, not the default line.
    EXPECT_TRUE(Has(ChartXml(), "<chart_type>scatter</chart_type>"));
}

TEST_F(StatsPresenterTest, TheTreeDoesWhatTheMenuDoesAndItsInnerItemsNothing) {
    auto window = Open();
    window->OnTreeSelection(0); // "Στατιστικά", "Mόρια"
    EXPECT_EQ(state.currentStatistic, 0);
    EXPECT_EQ(view.urls.size(), 1u);
    // A tree item whose value is a command id acts exactly like that menu command.
    window->OnTreeSelection(CMD_STATS_PER_YEAR);
    EXPECT_EQ(state.currentStatistic, CMD_STATS_PER_YEAR);
    EXPECT_EQ(view.urls.size(), 2u);
    EXPECT_FALSE(state.chartHost.movieUrl.empty());
}

TEST_F(StatsPresenterTest, WithoutATeacherEveryStatisticTellsTheUser) {
    const struct {
        const char* name;
        std::optional<size_t> teacher;
    } cases[] = {{"none selected", std::nullopt}, {"past the last teacher", size_t{7}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        state = StatsState();
        // A missing selection and index 7, which is past the two teachers, both count as no
        // teacher.
        auto window = Open(c.teacher);
        window->OnCommand(CMD_STATS_PER_YEAR);
        window->OnCommand(CMD_STATS_COMPARATIVE);
        EXPECT_EQ(view.notes, (Entries{kStatsNoTeacher, kStatsNoTeacher}));
        EXPECT_TRUE(state.chartHost.movieUrl.empty());
        // Only the layout from opening was made.
        EXPECT_EQ(view.urls.size(), 1u);
        // The choice still becomes the current statistic.
        EXPECT_EQ(state.currentStatistic, CMD_STATS_COMPARATIVE);
    }
}

// The two rows then hold only their first cells: no categories, no values.
TEST_F(StatsPresenterTest, ATeacherWithoutPeriodsGivesAnEmptyChart) {
    auto window = Open(size_t{0});
    window->OnCommand(CMD_STATS_PER_YEAR);
    const std::string xml = ChartXml();
    // No numbers are written, only null cells, and the second row keeps its label.
    EXPECT_FALSE(Has(xml, "<number")) << xml;
    EXPECT_TRUE(Has(xml, "<null")) << xml;
    EXPECT_TRUE(Has(xml, ">Results</string>")) << xml;
}

TEST_F(StatsPresenterTest, EveryResizeMakesTheChartAgainWithTheCurrentUrl) {
    auto window = Open();
    window->OnCommand(CMD_STATS_PER_YEAR);
    const std::string url = state.chartHost.movieUrl;
    window->OnResized(1000, 600);
    window->OnResized(1000, 600);
    // The entries are the opening, the per-year chart, then one for each resize, and each resize
    // carries the URL unchanged.
    ASSERT_EQ(view.urls.size(), 4u);
    EXPECT_EQ(view.urls[2], url);
    EXPECT_EQ(view.urls[3], url);
    // For 1000 by 600 the chart starts at x 199, is 1000 * 4 / 5 = 800 wide and 600 - 82 = 518
    // tall.
    EXPECT_EQ(view.layouts[3].chart, (ControlPlace{199, kStatsTop, 800, 518}));
}

TEST(StatsLayout, TheTreeTakesAFifthInSinglePrecisionAndTheChartTheRestBothDownToTheBottom) {
    const struct {
        int width, height;
        // From the rows: the chart's width is width * 4 / 5 in integers (1223 gives 978), its left
        // edge equals the tree's width, and both are height - 82 tall but never below zero (a
        // height of 50 gives 0).
        ControlPlace tree, chart;
    } cases[] = {
        // A fifth in floats is a hair below 0.2, so whole fifths lose a pixel.
        {1000, 600, {0, 82, 199, 518}, {199, 82, 800, 518}},
        {5, 100, {0, 82, 0, 18}, {0, 82, 4, 18}},
        {1223, 560, {0, 82, 244, 478}, {244, 82, 978, 478}},
        {0, 0, {0, 82, 0, 0}, {0, 82, 0, 0}}, // minimised
        {300, 50, {0, 82, 59, 0}, {59, 82, 240, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const StatsLayout layout = LayOutStats(c.width, c.height);
        EXPECT_EQ(layout.tree, c.tree);
        EXPECT_EQ(layout.chart, c.chart);
    }
}

TEST(StatsChartTypes, EveryTypeOfTheMenuHasItsComponentName) {
    EXPECT_STREQ(ChartTypeName(601), "line");
    EXPECT_STREQ(ChartTypeName(605), "3d column");
    EXPECT_STREQ(ChartTypeName(609), "3d pie");
    EXPECT_STREQ(ChartTypeName(617), "polar");
    // 600 and 618 lie just outside the ids of the cases above, and 0, 501 and 700 further off;
    // each of them maps to null.
    for (const int other : {0, 501, 600, 618, 700})
        EXPECT_EQ(ChartTypeName(other), nullptr) << other;
}

} // namespace
} // namespace tesvo
