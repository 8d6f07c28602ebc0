#pragma once
// The chart component's files: carried in the program's resources, written into the
// data folder at start-up (where the component reads them through the movie URL's
// "library_path") and deleted at exit.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "charts/ChartModel.h"
#include "charts/ChartScene.h"

namespace tesvo::charts {

struct ChartFile {
    std::string_view resource; // resource name, type "DATA"
    std::string_view name;     // file name in "charts\charts_library"
};

// Every file of the component, in the order they are written.
const std::vector<ChartFile>& ChartFiles();

// The style file's name among them.
inline constexpr std::string_view kChartStyleFileName = "style.xml";

// The style file's entry of the table.
const ChartFile& ChartStyleFile();

// Where a file of the table goes: "<data folder>\charts\charts_library\<name>".
std::filesystem::path ChartFilePath(const std::filesystem::path& dataFolder, const ChartFile& file);

// A resource's bytes by name; nothing when it is missing or cannot be loaded.
using ChartResourceReader = std::function<std::optional<std::string_view>(std::string_view name)>;

// Creates "charts" and "charts\charts_library" in the data folder and writes every
// file of the table from its resource, over any file already there. A missing
// resource or a file that cannot be written is skipped; nothing is reported.
void WriteChartFiles(const std::filesystem::path& dataFolder, const ChartResourceReader& read);
// Deletes the files of the table; the folders stay. Errors are ignored.
void DeleteChartFiles(const std::filesystem::path& dataFolder);

// The component's look from the style file under a movie URL's "library_path"; the
// built-in look when the file is missing or broken.
ChartStyle ReadChartStyleFile(const std::string& libraryPath);

// What the component draws for a movie URL: the chart XML behind "xml_source" and the
// style behind "library_path". False (with an empty model) when the XML cannot be
// read or is not a chart.
bool LoadChart(const std::string& movieUrl, ChartModel& model, ChartStyle& style);

} // namespace tesvo::charts
