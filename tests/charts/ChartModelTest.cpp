/*
 * Tests ReadChartModel, which reads chart XML made by ChartXmlText back into a ChartModel, and
 * ReadChartStyle, which reads a style file on top of DefaultChartStyle. The round trip keeps the
 * type, the percentage flag, the categories from row 0, one series per later row named by its
 * label, and the transition settings. Odd input is read with what it has: the type defaults to
 * "line", unreadable numbers become 0 and short series are padded. Style reading falls back field
 * by field, so a style file only needs what it changes.
 */
#include "charts/ChartModel.h"

#include <gtest/gtest.h>

#include "base/EmbeddedResources.h"
#include "charts/ChartDescriptor.h"
#include "charts/ChartFiles.h"
#include "charts/ChartScene.h"

namespace tesvo::charts {
namespace {

ChartDescriptor TwoSeries() {
    ChartDescriptor chart;
    chart.type = "stacked area";
    chart.asPercentage = true;
    chart.rows.resize(3);
    // The apostrophe, angle brackets and ampersand in the names check that the writer escapes XML
    // and the reader unescapes it.
    for (const char* name : {"2001", "Β' <έτος>", "2003"}) {
        ChartCell cell;
        cell.label = name;
        chart.rows[0].cells.push_back(cell);
    }
    chart.rows[1].label = "Results";
    chart.rows[2].label = "Άλλα & λοιπά";
    // These floats are exact in binary; row 2 holds each doubled, so 3, -4.5, 0.
    for (float value : {1.5f, -2.25f, 0.0f}) {
        ChartCell cell;
        cell.value = value;
        chart.rows[1].cells.push_back(cell);
        cell.value = value * 2;
        chart.rows[2].cells.push_back(cell);
    }
    chart.transition.on = true;
    chart.transition.type = "spin";
    chart.transition.order = "category";
    chart.transition.delay = 0.2f;
    chart.transition.duration = 1.0f;
    return chart;
}

TEST(ReadChartModel, ReadsBackWhatTheWriterWrote) {
    ChartDescriptor chart = TwoSeries();
    chart.asPercentage = false; // six decimals: the values come back exactly
    ChartModel model;
    ASSERT_TRUE(ReadChartModel(ChartXmlText(chart), model));
    EXPECT_EQ(model.type, "stacked area");
    EXPECT_FALSE(model.asPercentage);
    EXPECT_EQ(model.categories, (std::vector<std::string>{"2001", "Β' <έτος>", "2003"}));
    ASSERT_EQ(model.series.size(), 2u);
    EXPECT_EQ(model.series[0].name, "Results");
    EXPECT_EQ(model.series[1].name, "Άλλα & λοιπά");
    EXPECT_EQ(model.series[0].values, (std::vector<double>{1.5, -2.25, 0}));
    EXPECT_EQ(model.series[1].values, (std::vector<double>{3, -4.5, 0}));
    EXPECT_TRUE(model.transition.on);
    EXPECT_EQ(model.transition.type, "spin");
    EXPECT_EQ(model.transition.order, "category");
    EXPECT_DOUBLE_EQ(model.transition.delay, 0.2);
    EXPECT_DOUBLE_EQ(model.transition.duration, 1.0);

    // With the percentage flag on, only the flag is checked here, not the values.
    ASSERT_TRUE(ReadChartModel(ChartXmlText(TwoSeries()), model));
    EXPECT_TRUE(model.asPercentage);
}

TEST(ReadChartModel, OddChartsReadWithWhatTheyHave) {
    struct Case {
        const char* name;
        const char* xml;
        bool chart;
        std::string type;
        size_t categories;
        std::vector<double> firstSeries;
    };
    // A root other than chart is rejected even when a chart element sits inside it, and an empty
    // text is rejected too; both leave the type at "line". A row 0 holding only a null cell gives
    // no categories. One number under two categories is padded to {4, 0}. Three numbers under one
    // category make three categories, with " bar " and " -3.5 " trimmed, and "x" and "nan" read as
    // 0.
    const Case cases[] = {
        {"not a chart", "<?xml version=\"1.0\"?><html><chart/></html>", false, "line", 0, {}},
        {"empty text", "", false, "line", 0, {}},
        {"no periods", "<chart><chart_type>pie</chart_type><chart_data><row><null/></row>"
                       "<row><string>Results</string></row></chart_data></chart>",
         true, "pie", 0, {}},
        {"missing cells read as 0",
         "<chart><chart_data><row><null/><string>a</string><string>b</string></row>"
         "<row><string>s</string><number>4</number></row></chart_data></chart>",
         true, "line", 2, {4, 0}},
        {"more cells than categories, bad numbers",
         "<chart><chart_type> bar </chart_type><chart_data><row><null/><string>a</string></row>"
         "<row><string>s</string><number>x</number><number> -3.5 </number><number>nan</number>"
         "</row></chart_data></chart>",
         true, "bar", 3, {0, -3.5, 0}},
    };
    for (const Case& c : cases) {
        ChartModel model;
        EXPECT_EQ(ReadChartModel(c.xml, model), c.chart) << c.name;
        EXPECT_EQ(model.type, c.type) << c.name;
        EXPECT_EQ(model.categories.size(), c.categories) << c.name;
        if (!c.firstSeries.empty()) {
            ASSERT_FALSE(model.series.empty()) << c.name;
            EXPECT_EQ(model.series[0].values, c.firstSeries) << c.name;
        }
        // Transitions stay off unless the XML turns them on.
        EXPECT_FALSE(model.transition.on) << c.name;
    }
}

TEST(ChartStyle, TheShippedStyleFileIsTheBuiltInLook) {
    const std::optional<std::string_view> text = EmbeddedResource(ChartStyleFile().resource);
    ASSERT_TRUE(text);
    // The shipped style must match the built-in one, so a missing or deleted style file changes
    // nothing visible.
    const ChartStyle shipped = ReadChartStyle(*text);
    const ChartStyle builtIn = DefaultChartStyle();
    EXPECT_EQ(shipped.seriesColours, builtIn.seriesColours);
    EXPECT_EQ(shipped.axis, builtIn.axis);
    EXPECT_EQ(shipped.grid, builtIn.grid);
    EXPECT_EQ(shipped.text, builtIn.text);
    EXPECT_EQ(shipped.fontSize, builtIn.fontSize);
    EXPECT_EQ(shipped.margin, builtIn.margin);
}

TEST(ChartStyle, PartialAndBrokenFilesFallBackPieceByPiece) {
    const ChartStyle builtIn = DefaultChartStyle();
    const ChartStyle partial = ReadChartStyle(
        "<chart_style><series color=\"#102030\"/><series color=\"#40506070\"/>"
        "<series color=\"red\"/><text size=\"15\" font=\"Arial\"/><margin size=\"-4\"/></chart_style>");
    // "#102030" gives 16, 32, 48 with alpha 255, and the eight-digit form adds alpha 0x70 = 112.
    // "red" is dropped rather than replaced, and the negative margin is refused, so the default
    // margin stays.
    EXPECT_EQ(partial.seriesColours, (std::vector<Rgba>{{16, 32, 48, 255}, {64, 80, 96, 112}}));
    EXPECT_EQ(partial.fontSize, 15);
    EXPECT_EQ(partial.fontFamily, "Arial");
    EXPECT_EQ(partial.margin, builtIn.margin);
    EXPECT_EQ(partial.axis, builtIn.axis);

    // An empty text, an unclosed root with a short colour, text that is not XML, and the wrong
    // root element all leave the built-in colours and font size.
    for (const char* broken : {"", "<chart_style><series color=\"#12\"/>", "not xml",
                               "<style><series color=\"#102030\"/></style>"}) {
        const ChartStyle style = ReadChartStyle(broken);
        EXPECT_EQ(style.seriesColours, builtIn.seriesColours) << broken;
        EXPECT_EQ(style.fontSize, builtIn.fontSize) << broken;
    }
}

} // namespace
} // namespace tesvo::charts
