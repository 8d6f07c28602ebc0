#pragma once
// One chart as its producer describes it, the chart XML written from it, and the movie
// URL that tells the chart component where its style file and that XML are.
#include <cstdint>
#include <string>
#include <vector>

namespace tesvo::charts {

struct ChartCell {
    float value = 0;
    std::string label, note, tooltip;
};

struct ChartRow {
    std::string label;
    std::vector<ChartCell> cells;
};

struct ChartTransitionSpec {
    bool on = false;
    std::string type;
    float delay = 0;
    float duration = 0;
    std::string order;
};

struct ChartText {
    bool on = false;
    std::string text, layer, transition;
    int32_t delay = 0, duration = 0, x = 0, y = 0, width = 0, height = 0, rotation = 0;
    std::string font;
    bool bold = false;
    int32_t size = 0;
    std::string color;
    int32_t alpha = 0;
    std::string shadow, bevel, glow, blur;
};

struct ChartDraw {
    bool on = false;
    std::vector<ChartText> texts;
};

struct ChartDescriptor;

struct ChartUpdate {
    bool on = false;
    const ChartDescriptor* nextChart = nullptr; // its XML path becomes the update URL
    int32_t delay = 0, timeout = 0, retry = 0;
    std::string mode, span;
};

struct ChartBox {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct ChartDescriptor {
    uintptr_t parent = 0;      // window handle; used only when the control is created
    std::string folder;        // UTF-8; the folder that holds "charts"; empty: the current directory
    int32_t controlId = 0;
    uint32_t background = 0;   // COLORREF (0x00BBGGRR)
    bool asPercentage = false;
    std::string type;          // the component's type name, e.g. "line"
    ChartBox box;              // the control's rectangle
    std::string xmlPath;       // UTF-8; set by WriteChart to the file it wrote
    std::vector<ChartRow> rows;
    ChartTransitionSpec transition;
    ChartDraw draw;
    ChartUpdate update;
};

// The application's one chart host: the movie URL the chart window is created from.
struct ChartHost {
    std::string movieUrl; // UTF-8; empty until a chart is written
};

// file://F/charts/charts.swf?library_path=file://F/charts/.&xml_source=file://X with
// every backslash turned into a slash and nothing percent-encoded. `folder` must not
// be empty (the caller puts the current directory in its place).
std::string ComposeMovieUrl(const std::string& folder, const std::string& xmlPath);

// What the chart component takes from a movie URL: the paths behind its keys
// "library_path" (the folder of the component's files, "F/charts/.") and "xml_source"
// (the chart XML), with the "file://" taken off; empty for a key the URL lacks.
struct MovieUrlKeys {
    std::string libraryPath; // UTF-8, slashes as separators
    std::string xmlSource;   // UTF-8
};
MovieUrlKeys ReadMovieUrl(const std::string& url);

// The chart XML's bytes for the descriptor, exactly as WriteChart saves them.
std::string ChartXmlText(const ChartDescriptor& descriptor);

// Writes the chart XML into a fresh temporary file ("cx" prefix, ".xml" appended),
// stores its path in the descriptor and sets the host's movie URL. False when the
// file could not be written (the URL is set all the same, as the component then
// finds nothing to read).
bool WriteChart(ChartHost& host, ChartDescriptor& descriptor);

} // namespace tesvo::charts
