#pragma once
// A chart as the chart component understands it: categories along one axis and
// series of values over them, read from the chart XML the statistics window writes.
#include <string>
#include <string_view>
#include <vector>

namespace tesvo::charts {

struct ChartSeries {
    std::string name;           // shown in the legend
    std::vector<double> values; // one per category; a missing cell reads as 0
};

// How the chart's elements come into place when it is first shown.
struct ChartTransition {
    bool on = false;
    std::string type;  // "spin" is the one that animates
    std::string order; // "category": the elements of one category move together, in order
    double delay = 0;    // seconds before the first element moves
    double duration = 0; // seconds the whole movement takes
};

struct ChartModel {
    std::string type = "line"; // one of the component's type names ("line", "3d pie"...)
    bool asPercentage = false; // value labels end in "%"
    std::vector<std::string> categories; // the first row's cells, in order
    std::vector<ChartSeries> series;     // every further row
    ChartTransition transition;
};

// The component's type names, in the order of the statistics window's "Τύπος" menu.
// Any other name draws as "line".
const std::vector<std::string>& ChartTypeNames();

// Reads chart XML text into `model`. False when the text is not a chart (no
// "chart" root); a chart with odd parts still reads, with what it has.
bool ReadChartModel(std::string_view xmlText, ChartModel& model);

} // namespace tesvo::charts
