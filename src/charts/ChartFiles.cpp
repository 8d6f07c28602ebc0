/*
 * Writes the chart component's files from program resources into "<data
 * folder>/charts/charts_library", deletes them again, and reads them back. LoadChart splits a
 * movie URL, reads the style file under its library path and the chart XML under its source. The
 * file table is built once and shared, and ChartStyleFile depends on the style entry staying
 * second in it. Failures while writing or deleting are swallowed.
 */
#include "charts/ChartFiles.h"

#include <exception>
#include <system_error>

#include "base/Files.h"
#include "charts/ChartDescriptor.h"

namespace tesvo::charts {

namespace {

std::filesystem::path LibraryFolder(const std::filesystem::path& dataFolder) {
    return dataFolder / "charts" / "charts_library";
}

} // namespace

const std::vector<ChartFile>& ChartFiles() {
    static const std::vector<ChartFile> files = {
        {"CH_00", "help.htm"},
        {"CH_01", kChartStyleFileName},
    };
    return files;
}

const ChartFile& ChartStyleFile() {
    // Index 1 is the style entry of the table above; reordering the table changes what this
    // returns.
    return ChartFiles()[1];
}

std::filesystem::path ChartFilePath(const std::filesystem::path& dataFolder, const ChartFile& file) {
    return LibraryFolder(dataFolder) / PathFromUtf8(file.name);
}

void WriteChartFiles(const std::filesystem::path& dataFolder, const ChartResourceReader& read) {
    try {
        std::error_code error;
        std::filesystem::create_directories(LibraryFolder(dataFolder), error);
        for (const ChartFile& file : ChartFiles()) {
            // An empty reader or a missing resource skips that file.
            const std::optional<std::string_view> bytes = read ? read(file.resource) : std::nullopt;
            if (bytes)
                WriteFileBytes(ChartFilePath(dataFolder, file), *bytes);
        }
    } catch (const std::exception&) {
        // The program starts all the same; the component then draws with its defaults.
    }
}

void DeleteChartFiles(const std::filesystem::path& dataFolder) {
    try {
        for (const ChartFile& file : ChartFiles()) {
            std::error_code error;
            std::filesystem::remove(ChartFilePath(dataFolder, file), error);
        }
    } catch (const std::exception&) {
        // The program ends all the same.
    }
}

ChartStyle ReadChartStyleFile(const std::string& libraryPath) {
    if (libraryPath.empty())
        return DefaultChartStyle();
    const std::optional<std::string> text = ReadFileBytes(
        PathFromUtf8(libraryPath) / "charts_library" / PathFromUtf8(kChartStyleFileName));
    return text ? ReadChartStyle(*text) : DefaultChartStyle();
}

bool LoadChart(const std::string& movieUrl, ChartModel& model, ChartStyle& style) {
    const MovieUrlKeys keys = ReadMovieUrl(movieUrl);
    // The style is loaded and the model cleared before the XML is checked, so a false result still
    // leaves a usable style and an empty model.
    style = ReadChartStyleFile(keys.libraryPath);
    model = ChartModel();
    if (keys.xmlSource.empty())
        return false;
    const std::optional<std::string> text = ReadFileBytes(PathFromUtf8(keys.xmlSource));
    return text && ReadChartModel(*text, model);
}

} // namespace tesvo::charts
