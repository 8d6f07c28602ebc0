// tesvo-cli chart FILE T [--type NAME] [--size WxH]: writes to standard output the SVG
// of teacher T's per-year chart (T counted from 1), laid out as the statistics window
// lays it out: the same chart XML, read back and drawn with the style file the
// program ships. The default size, 984 x 518 pixels, is the chart area of the
// statistics window at its first size (615 x 319 dialog units of Tahoma 8, about
// 1.6 pixels per unit). The data file is only read.
#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Commands.h"
#include "base/EmbeddedResources.h"
#include "base/Files.h"
#include "base/Text.h"
#include "charts/ChartDescriptor.h"
#include "charts/ChartFiles.h"
#include "charts/ChartModel.h"
#include "charts/ChartScene.h"
#include "points/Schema.h"
#include "stats/PerYearChart.h"
#include "xml/Xml.h"

namespace tesvo::cli {

namespace {

constexpr std::string_view kUsage =
    "usage: tesvo-cli chart FILE T [--type NAME] [--size WxH]\n"
    "  T: the teacher's position counted from 1\n"
    "  NAME: a chart type (\"line\" when not given); WxH: pixels, 984x518 when not given\n";

struct ChartArguments {
    std::string file;
    std::string teacher;
    std::string type = "line";
    double width = 984;
    double height = 518;
};

std::optional<std::pair<double, double>> ParseSize(const std::string& text) {
    const size_t x = text.find('x');
    if (x == std::string::npos)
        return std::nullopt;
    const std::optional<uint32_t> width = ParseDigits(text.substr(0, x));
    const std::optional<uint32_t> height = ParseDigits(text.substr(x + 1));
    if (!width || !height || *width == 0 || *height == 0 || *width > 20000 || *height > 20000)
        return std::nullopt;
    return std::make_pair(static_cast<double>(*width), static_cast<double>(*height));
}

bool IsChartType(const std::string& name) {
    const std::vector<std::string>& names = charts::ChartTypeNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::optional<ChartArguments> ParseArguments(const std::vector<std::string>& args, std::ostream& err) {
    ChartArguments parsed;
    std::vector<std::string> positional;
    for (size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--type") {
            if (!hasValue || !IsChartType(args[i + 1])) {
                err << "tesvo-cli chart: --type needs one of the chart types:";
                for (const std::string& name : charts::ChartTypeNames())
                    err << " \"" << name << "\"";
                err << "\n";
                return std::nullopt;
            }
            parsed.type = args[++i];
        } else if (args[i] == "--size") {
            const std::optional<std::pair<double, double>> size =
                hasValue ? ParseSize(args[i + 1]) : std::nullopt;
            if (!size) {
                err << "tesvo-cli chart: --size needs WIDTHxHEIGHT in pixels, e.g. 984x518\n";
                return std::nullopt;
            }
            parsed.width = size->first;
            parsed.height = size->second;
            ++i;
        } else if (args[i].size() > 1 && args[i][0] == '-') {
            err << "tesvo-cli chart: unknown option " << args[i] << "\n";
            return std::nullopt;
        } else {
            positional.push_back(args[i]);
        }
    }
    if (positional.size() != 2)
        return std::nullopt;
    parsed.file = positional[0];
    parsed.teacher = positional[1];
    return parsed;
}

} // namespace

int RunChartCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const std::optional<ChartArguments> parsed = ParseArguments(args, err);
    if (!parsed) {
        err << kUsage;
        return kExitUsage;
    }
    const std::optional<uint32_t> teacher = ParseDigits(parsed->teacher);
    if (!teacher || *teacher == 0) {
        err << "tesvo-cli chart: T must be a teacher's number counted from 1, not \""
            << parsed->teacher << "\"\n";
        return kExitUsage;
    }
    // The document would quietly start empty from a file it cannot read.
    const std::filesystem::path file = PathFromUtf8(parsed->file);
    if (!ReadFileBytes(file)) {
        err << "tesvo-cli chart: cannot read the data file " << parsed->file << "\n";
        return kExitFailure;
    }
    XmlDocument doc(file);
    XmlElement* element = TeacherAt(doc, *teacher - 1);
    if (!element) {
        err << "tesvo-cli chart: no teacher " << *teacher << " in " << parsed->file << "\n";
        return kExitFailure;
    }

    // The same road as the window's: the chart XML, read back by the component.
    const charts::ChartDescriptor chart = PerYearChart(element, parsed->type);
    charts::ChartModel model;
    if (!charts::ReadChartModel(charts::ChartXmlText(chart), model)) {
        err << "tesvo-cli chart: the chart XML did not read back\n";
        return kExitFailure;
    }
    const std::optional<std::string_view> styleText = EmbeddedResource(charts::ChartStyleFile().resource);
    const charts::ChartStyle style =
        styleText ? charts::ReadChartStyle(*styleText) : charts::DefaultChartStyle();
    out << charts::SceneToSvg(charts::LayOutChart(model, style, parsed->width, parsed->height));
    return kExitOk;
}

} // namespace tesvo::cli
