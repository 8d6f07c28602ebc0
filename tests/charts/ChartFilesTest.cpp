/*
 * Tests the table of chart support files, how those files are written into a user data folder and
 * removed again, and how a chart is loaded through a movie URL. ChartFiles() pairs each embedded
 * resource name with a file name. WriteChartFiles asks a lookup function (here Shipped) for each
 * resource and writes what it gets to ChartFilePath under data/charts/charts_library, overwriting
 * any file already there. DeleteChartFiles removes those files but keeps the folder. LoadChart
 * reads the chart XML and the style file named by a ComposeMovieUrl URL, and uses
 * DefaultChartStyle when the style file is gone.
 */
#include "charts/ChartFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "TestSupport.h"
#include "base/EmbeddedResources.h"
#include "base/Files.h"
#include "charts/ChartDescriptor.h"

namespace tesvo::charts {
namespace {

// Wraps EmbeddedResource so it can be passed as the lookup that WriteChartFiles takes; other tests
// pass lambdas instead, to hide or replace single resources.
std::optional<std::string_view> Shipped(std::string_view name) {
    return EmbeddedResource(name);
}

// Resource names follow table order, so entry 0 must be "CH_00" and entry 3 "CH_03"; reordering
// the table breaks this.
TEST(ChartFiles, TheTableNamesResourcesInOrderAndHoldsTheHelpAndStyleFiles) {
    std::set<std::string_view> names;
    for (size_t i = 0; i < ChartFiles().size(); ++i) {
        const ChartFile& file = ChartFiles()[i];
        EXPECT_EQ(file.resource, std::string("CH_0") + std::to_string(i));
        EXPECT_TRUE(Shipped(file.resource)) << file.resource;
        names.insert(file.name);
    }
    // The set drops duplicates, so equal sizes mean no two entries share a file name.
    EXPECT_EQ(names.size(), ChartFiles().size());
    EXPECT_TRUE(names.count("help.htm"));
    EXPECT_EQ(ChartStyleFile().name, kChartStyleFileName);
    // The help page is resource CH_00, and it must describe every chart type in its own <dt>
    // entry; a type added to ChartTypeNames needs a matching entry there.
    const std::string help(Shipped("CH_00").value_or(""));
    EXPECT_NE(help.find("το ίδιο το πρόγραμμα"), std::string::npos);
    for (const std::string& type : ChartTypeNames())
        EXPECT_NE(help.find("<dt>" + type + "</dt>"), std::string::npos) << type;
}

TEST(ChartFiles, WrittenAtStartRewrittenAtTheNextAndDeletedAtExit) {
    test::ScratchFolder scratch;
    // A Greek folder name checks that writing and reading work on non-ASCII paths; the folder does
    // not exist yet, so WriteChartFiles has to create it.
    const std::filesystem::path data = scratch / "Δεδομένα χρήστη";
    WriteChartFiles(data, Shipped);
    for (const ChartFile& file : ChartFiles()) {
        const std::filesystem::path path = ChartFilePath(data, file);
        EXPECT_EQ(path.parent_path(), data / "charts" / "charts_library");
        // Each written file must match its resource byte for byte.
        EXPECT_EQ(ReadFileBytes(path).value_or("missing"), *Shipped(file.resource)) << file.name;
    }
    // A user's change does not survive the next start.
    const std::filesystem::path style = ChartFilePath(data, ChartStyleFile());
    // Simulates a user editing the style file; the second WriteChartFiles must put the shipped
    // text back.
    ASSERT_TRUE(WriteFileBytes(style, "<chart_style><margin size=\"90\"/></chart_style>"));
    WriteChartFiles(data, Shipped);
    EXPECT_EQ(ReadFileBytes(style).value_or(""), *Shipped(ChartStyleFile().resource));

    DeleteChartFiles(data);
    for (const ChartFile& file : ChartFiles())
        EXPECT_FALSE(std::filesystem::exists(ChartFilePath(data, file))) << file.name;
    // Only the files go; the charts_library folder itself stays.
    EXPECT_TRUE(std::filesystem::is_directory(data / "charts" / "charts_library"));
    // Running on a folder that is already empty must neither fail nor throw.
    DeleteChartFiles(data); // nothing left to delete: no harm
}

TEST(ChartFiles, MissingResourcesAndBlockedFilesAreSkippedSilently) {
    test::ScratchFolder scratch;
    const std::filesystem::path data = scratch.Path();
    // Something that is not a file stands where the help page goes.
    std::filesystem::create_directories(ChartFilePath(data, ChartFiles()[0]));
    // This lookup hides the style resource, so the style file is skipped rather than written
    // empty.
    WriteChartFiles(data, [](std::string_view name) -> std::optional<std::string_view> {
        if (name == ChartStyleFile().resource)
            return std::nullopt;
        return Shipped(name);
    });
    // The blocking directory is left in place, not replaced with a file.
    EXPECT_TRUE(std::filesystem::is_directory(ChartFilePath(data, ChartFiles()[0])));
    EXPECT_FALSE(std::filesystem::exists(ChartFilePath(data, ChartStyleFile())));
    // A null lookup must also make the call return quietly; the test only checks that it comes
    // back.
    WriteChartFiles(scratch / "plain-file" / "below", nullptr);
}

TEST(LoadChart, ReadsTheXmlAndTheStyleBehindTheUrl) {
    test::ScratchFolder scratch;
    const std::filesystem::path data = scratch / "Φάκελος";
    // The style resource is replaced with a margin of 30, so the loaded margin shows that the
    // style came from the file and not from the defaults.
    WriteChartFiles(data, [](std::string_view name) -> std::optional<std::string_view> {
        if (name == ChartStyleFile().resource)
            return std::string_view("<chart_style><margin size=\"30\"/></chart_style>");
        return Shipped(name);
    });
    ChartDescriptor chart;
    chart.type = "bar";
    // Row 0 holds the category labels in its cells; row 1 is a series named by its label, here one
    // value of 4 under "2020".
    chart.rows.resize(2);
    chart.rows[0].cells.resize(1);
    chart.rows[0].cells[0].label = "2020";
    chart.rows[1].label = "Results";
    chart.rows[1].cells.resize(1);
    chart.rows[1].cells[0].value = 4;
    const std::filesystem::path xml = scratch / "cx12.tmp.xml";
    ASSERT_TRUE(WriteFileBytes(xml, ChartXmlText(chart)));

    ChartModel model;
    ChartStyle style;
    // The URL carries both the data folder, where the style file is found, and the XML path;
    // LoadChart parses it back into both.
    ASSERT_TRUE(LoadChart(ComposeMovieUrl(PathToUtf8(data), PathToUtf8(xml)), model, style));
    EXPECT_EQ(model.type, "bar");
    EXPECT_EQ(model.categories, std::vector<std::string>{"2020"});
    EXPECT_EQ(style.margin, 30);

    // No style file: the built-in look; no XML: nothing to draw.
    DeleteChartFiles(data);
    // With no XML the call fails and also clears the model, so the "2020" category from the
    // earlier load is gone; the missing style file gives the default margin.
    EXPECT_FALSE(LoadChart(ComposeMovieUrl(PathToUtf8(data), PathToUtf8(scratch / "none.xml")), model, style));
    EXPECT_EQ(style.margin, DefaultChartStyle().margin);
    EXPECT_TRUE(model.categories.empty());
}

} // namespace
} // namespace tesvo::charts
