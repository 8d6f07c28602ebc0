/*
 * Tests the chart description: the exact XML text it turns into, the movie URL built from a data
 * folder and an XML file, and the writing of XML files under fresh unique names. The descriptors
 * are built in code, so each expected string fixes element order, attribute order, CR LF line
 * ends, escaping and number formats. WriteChartTest collects the paths that WriteChart wrote and
 * deletes them in TearDown, together with the reserved name that has no ".xml".
 */
#include "charts/ChartDescriptor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "base/Files.h"
#include "xml/Xml.h"

namespace tesvo::charts {
namespace {

// Builds one cell; an empty label, note or tooltip leaves that attribute out of the element
// written for the cell.
ChartCell Cell(float value, const std::string& label, const std::string& note = "",
               const std::string& tooltip = "") {
    ChartCell cell;
    cell.value = value;
    cell.label = label;
    cell.note = note;
    cell.tooltip = tooltip;
    return cell;
}

// Two periods as the statistics window describes them.
ChartDescriptor TwoPeriods() {
    ChartDescriptor chart;
    chart.type = "line";
    chart.asPercentage = true;
    chart.rows.resize(2);
    chart.rows[0].cells = {Cell(2.5f, "2009-2010"), Cell(8.25f, "2010-2011")};
    chart.rows[1].label = "Results";
    // Both rows share the same cells: row 0 writes their labels as strings after a <null/>, and
    // row 1 writes its own label and then the values as numbers.
    chart.rows[1].cells = chart.rows[0].cells;
    chart.transition.on = true;
    chart.transition.type = "spin";
    chart.transition.order = "category";
    chart.transition.delay = 0.2f;
    chart.transition.duration = 1.0f;
    return chart;
}

TEST(ChartXml, TwoPeriodsLineChartByteForByte) {
    // With asPercentage set, the numbers get one decimal (8.25 gives "8.2", the tie going to
    // even), and the transition's delay and duration are written with one decimal too.
    EXPECT_EQ(ChartXmlText(TwoPeriods()),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\r\n"
              "<chart>\r\n"
              "  <chart_type>line</chart_type>\r\n"
              "  <chart_value as_percentage=\"1\"/>\r\n"
              "  <chart_data>\r\n"
              "    <row>\r\n"
              "      <null/>\r\n"
              "      <string label=\"2009-2010\">2009-2010</string>\r\n"
              "      <string label=\"2010-2011\">2010-2011</string>\r\n"
              "    </row>\r\n"
              "    <row>\r\n"
              "      <string>Results</string>\r\n"
              "      <number label=\"2009-2010\">2.5</number>\r\n"
              "      <number label=\"2010-2011\">8.2</number>\r\n"
              "    </row>\r\n"
              "  </chart_data>\r\n"
              "  <chart_transition type=\"spin\" order=\"category\" delay=\"0.2\" duration=\"1.0\"/>\r\n"
              "</chart>\r\n");
}

TEST(ChartXml, EmptyLabelsAndBareCellsAndBothNumberFormats) {
    ChartDescriptor chart;
    chart.type = "column";
    chart.rows.resize(2);
    // An empty label writes a bare <string/>, and '&', '<' and '>' are escaped in both the
    // attribute and the text.
    chart.rows[0].cells = {Cell(0, ""), Cell(0, "B & <C>")};
    chart.rows[1].cells = {Cell(12.5f, ""), Cell(-0.25f, "x", "n", "t")};
    // Without asPercentage the numbers are written with six decimals.
    const std::string plain = ChartXmlText(chart);
    EXPECT_EQ(plain,
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\r\n"
              "<chart>\r\n"
              "  <chart_type>column</chart_type>\r\n"
              "  <chart_data>\r\n"
              "    <row>\r\n"
              "      <null/>\r\n"
              "      <string/>\r\n"
              "      <string label=\"B &amp; &lt;C&gt;\">B &amp; &lt;C&gt;</string>\r\n"
              "    </row>\r\n"
              "    <row>\r\n"
              "      <string/>\r\n"
              "      <number>12.500000</number>\r\n"
              "      <number label=\"x\" note=\"n\" tooltip=\"t\">-0.250000</number>\r\n"
              "    </row>\r\n"
              "  </chart_data>\r\n"
              "</chart>\r\n");
    chart.asPercentage = true;
    const std::string percent = ChartXmlText(chart);
    // Only the number format changes, to one decimal.
    EXPECT_NE(percent.find("<number>12.5</number>"), std::string::npos) << percent;
    EXPECT_NE(percent.find(">-0.2</number>"), std::string::npos) << percent; // "%.1f" of -0.25
}

TEST(ChartXml, DrawTextsAndUpdateComeLastInTheirOrder) {
    ChartDescriptor next;
    // The next chart only needs its xmlPath, which becomes the url attribute of <update>.
    next.xmlPath = "C:\\Temp\\cxNEXT.tmp.xml";
    ChartDescriptor chart;
    chart.type = "pie";
    chart.draw.on = true;
    ChartText shown;
    shown.on = true;
    shown.text = "Τίτλος";
    shown.layer = "top";
    shown.delay = 1;
    shown.duration = -2;
    shown.x = 10;
    shown.y = 20;
    shown.width = 300;
    shown.height = 40;
    shown.rotation = -90;
    shown.font = "Tahoma";
    shown.bold = true;
    shown.size = 14;
    shown.color = "FF0000";
    shown.alpha = 80;
    ChartText hidden = shown;
    // A text with `on` false is left out, while a text with only `on` set still writes every
    // attribute, empty or zero.
    hidden.on = false;
    ChartText plain;
    plain.on = true;
    chart.draw.texts = {shown, hidden, plain};
    chart.update.on = true;
    chart.update.nextChart = &next;
    chart.update.delay = 5;
    chart.update.timeout = 30;
    chart.update.retry = 2;
    chart.update.mode = "data";
    chart.update.span = "";
    // With no rows the data is written as <chart_data/>; draw and update come after it in that
    // order, and the Greek title is written as UTF-8 just as it is.
    EXPECT_EQ(ChartXmlText(chart),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\r\n"
              "<chart>\r\n"
              "  <chart_type>pie</chart_type>\r\n"
              "  <chart_data/>\r\n"
              "  <draw>\r\n"
              "    <text layer=\"top\" transition=\"\" delay=\"1\" duration=\"-2\" x=\"10\" y=\"20\" "
              "width=\"300\" height=\"40\" rotation=\"-90\" font=\"Tahoma\" bold=\"true\" size=\"14\" "
              "color=\"FF0000\" alpha=\"80\" shadow=\"\" bevel=\"\" glow=\"\" blur=\"\">Τίτλος</text>\r\n"
              "    <text layer=\"\" transition=\"\" delay=\"0\" duration=\"0\" x=\"0\" y=\"0\" width=\"0\" "
              "height=\"0\" rotation=\"0\" font=\"\" bold=\"false\" size=\"0\" color=\"\" alpha=\"0\" "
              "shadow=\"\" bevel=\"\" glow=\"\" blur=\"\"/>\r\n"
              "  </draw>\r\n"
              "  <update url=\"C:\\Temp\\cxNEXT.tmp.xml\" delay=\"5\" timeout=\"30\" retry=\"2\" "
              "mode=\"data\" span=\"\"/>\r\n"
              "</chart>\r\n");
}

TEST(MovieUrl, ThePartsExampleAndItsKeys) {
    const std::string url = ComposeMovieUrl("C:\\Data\\TESVO", "C:\\Temp\\cx1F2A.tmp.xml");
    EXPECT_EQ(url, "file://C:/Data/TESVO/charts/charts.swf?library_path=file://C:/Data/TESVO/charts/."
                   "&xml_source=file://C:/Temp/cx1F2A.tmp.xml");
    const MovieUrlKeys keys = ReadMovieUrl(url);
    EXPECT_EQ(keys.libraryPath, "C:/Data/TESVO/charts/.");
    EXPECT_EQ(keys.xmlSource, "C:/Temp/cx1F2A.tmp.xml");
}

TEST(MovieUrl, NothingIsEncodedAndLongPathsAreKeptWhole) {
    // A folder with Greek letters, a blank, an ampersand and 600 more characters shows that
    // nothing is percent-encoded or cut short.
    const std::string folder = "C:\\Χρήστες\\a b&c\\" + std::string(600, 'x');
    const std::string url = ComposeMovieUrl(folder, "C:\\Temp\\cx 1.tmp.xml");
    EXPECT_EQ(url.find('\\'), std::string::npos);
    EXPECT_EQ(ReadMovieUrl(url).libraryPath, "C:/Χρήστες/a b&c/" + std::string(600, 'x') + "/charts/.");
    EXPECT_EQ(ReadMovieUrl(url).xmlSource, "C:/Temp/cx 1.tmp.xml");
    // An empty URL gives an empty xmlSource rather than failing.
    EXPECT_EQ(ReadMovieUrl("").xmlSource, "");
}

class WriteChartTest : public ::testing::Test {
protected:
    // Errors go into the error_code, so removing a file that is already gone does not throw.
    void TearDown() override {
        std::error_code error;
        for (const std::string& file : written_) {
            std::filesystem::remove(PathFromUtf8(file), error);
            // The name the system reserved, without ".xml".
            std::filesystem::remove(PathFromUtf8(file.substr(0, file.size() - 4)), error);
        }
    }
    std::vector<std::string> written_;
};

TEST_F(WriteChartTest, WritesAFreshFileAndSetsTheUrl) {
    ChartHost host;
    ChartDescriptor first = TwoPeriods();
    first.folder = "C:\\Data\\TESVO";
    // WriteChart fills in xmlPath and sets host.movieUrl.
    ASSERT_TRUE(WriteChart(host, first));
    written_.push_back(first.xmlPath);
    ChartDescriptor second = TwoPeriods();
    second.folder = first.folder;
    ASSERT_TRUE(WriteChart(host, second));
    written_.push_back(second.xmlPath);

    // Two writes into the same folder get different file names.
    EXPECT_NE(first.xmlPath, second.xmlPath);
    for (const std::string& path : written_) {
        const std::filesystem::path file = PathFromUtf8(path);
        EXPECT_EQ(PathToUtf8(file.filename()).substr(0, 2), "cx");
        EXPECT_EQ(file.extension(), ".xml");
        EXPECT_EQ(ReadFileBytes(file).value_or(""), ChartXmlText(TwoPeriods()));
    }
    // The host keeps the URL of the last chart written.
    EXPECT_EQ(host.movieUrl, ComposeMovieUrl(first.folder, second.xmlPath));
}

TEST_F(WriteChartTest, AnEmptyFolderMeansTheCurrentDirectory) {
    ChartHost host;
    ChartDescriptor chart = TwoPeriods();
    // With no folder given, the current directory takes its place in the URL.
    ASSERT_TRUE(WriteChart(host, chart));
    written_.push_back(chart.xmlPath);
    const std::string current = PathToUtf8(std::filesystem::current_path());
    EXPECT_EQ(host.movieUrl, ComposeMovieUrl(current, chart.xmlPath));
}

TEST(CreateUniqueFile, NamesAreFreshAndLongFoldersWork) {
    // The folder name carries gtest's random seed, so runs with different seeds use different
    // folders.
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() /
                                          ("tesvo-unique-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // Four levels of 60 characters each add more than 240 characters to the path, to check long
    // folders.
    const std::filesystem::path deep = scratch / std::string(60, 'a') / std::string(60, 'b') /
                                       std::string(60, 'c') / std::string(60, 'd');
    std::error_code error;
    for (const std::filesystem::path& folder : {scratch, deep}) {
        std::filesystem::create_directories(folder, error);
        // Each call creates its file, which exists afterwards, so the second call has to choose
        // another name.
        const auto one = CreateUniqueFile(folder, "cx");
        const auto two = CreateUniqueFile(folder, "cx");
        ASSERT_TRUE(one && two) << PathToUtf8(folder);
        EXPECT_NE(*one, *two);
        EXPECT_EQ(one->parent_path(), folder);
        EXPECT_TRUE(std::filesystem::exists(*one));
        EXPECT_EQ(PathToUtf8(one->filename()).substr(0, 2), "cx");
    }
    // A folder that does not exist gives an empty result, and the folder is not created.
    EXPECT_FALSE(CreateUniqueFile(scratch / "missing", "cx"));
    // remove_all with an error_code removes both test folders without throwing.
    std::filesystem::remove_all(scratch, error);
}

} // namespace
} // namespace tesvo::charts
