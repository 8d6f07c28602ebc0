#include "stats/StatsPresenter.h"

#include <algorithm>

#include "stats/PerYearChart.h"
#include "stats/StatsIds.h"
#include "xml/Xml.h"

namespace tesvo {

const ChartTypeEntry kChartTypes[17] = {
    {CMD_CHART_LINE, "line"},
    {CMD_CHART_COLUMN, "column"},
    {CMD_CHART_STACKED_COLUMN, "stacked column"},
    {CMD_CHART_FLOATING_COLUMN, "floating column"},
    {CMD_CHART_3D_COLUMN, "3d column"},
    {CMD_CHART_STACKED_3D_COLUMN, "stacked 3d column"},
    {CMD_CHART_PARALLEL_3D_COLUMN, "parallel 3d column"},
    {CMD_CHART_PIE, "pie"},
    {CMD_CHART_3D_PIE, "3d pie"},
    {CMD_CHART_BAR, "bar"},
    {CMD_CHART_STACKED_BAR, "stacked bar"},
    {CMD_CHART_FLOATING_BAR, "floating bar"},
    {CMD_CHART_AREA, "area"},
    {CMD_CHART_STACKED_AREA, "stacked area"},
    {CMD_CHART_CANDLESTICK, "candlestick"},
    {CMD_CHART_SCATTER, "scatter"},
    {CMD_CHART_POLAR, "polar"},
};

const char* ChartTypeName(int command) {
    for (const ChartTypeEntry& entry : kChartTypes)
        if (entry.command == command)
            return entry.name;
    return nullptr;
}

namespace {

// The last command that is a statistic; above it the chart types begin.
constexpr int kLastStatisticCommand = 600;

// Single precision on purpose: the window's proportions are those of float arithmetic.
int FloatFraction(float factor, int length) {
    const float product = factor * static_cast<float>(length);
    return static_cast<int>(product);
}

} // namespace

StatsLayout LayOutStats(int width, int height) {
    const float treeShare = 1.0f - 0.8f; // 0.19999998807907104, not 0.2
    const int treeWidth = FloatFraction(treeShare, width);
    const int below = std::max(0, height - kStatsTop);
    StatsLayout layout;
    layout.tree = {0, kStatsTop, treeWidth, below};
    // The chart ends at the bottom of the client area like the tree: a chart as tall as
    // the whole client area would hang 82 pixels below it, its category labels unseen.
    layout.chart = {FloatFraction(treeShare, width), kStatsTop, FloatFraction(0.8f, width), below};
    return layout;
}

void StatsPresenter::OnResized(int width, int height) {
    width_ = width;
    height_ = height;
    Layout();
}

void StatsPresenter::OnCommand(int command) {
    if (command <= kLastStatisticCommand) {
        BuildStatistic(command, nullptr);
        state_.currentStatistic = command;
        return;
    }
    // A chart type redraws the current statistic; before any statistic it does nothing.
    const char* type = ChartTypeName(command);
    if (state_.currentStatistic != 0 && type)
        BuildStatistic(state_.currentStatistic, type);
}

void StatsPresenter::OnTreeSelection(int parameter) {
    if (parameter != 0)
        OnCommand(parameter);
}

XmlElement* StatsPresenter::Teacher() const {
    if (!source_.root || !source_.teacher)
        return nullptr;
    return source_.root->Child(*source_.teacher);
}

void StatsPresenter::BuildStatistic(int statistic, const char* chartType) {
    XmlElement* teacher = Teacher();
    if (!teacher) {
        view_.Notify(kStatsNoTeacher);
        return;
    }
    // Only the points per year is drawn; the other statistics leave the chart as it is.
    if (statistic != CMD_STATS_PER_YEAR)
        return;
    if (chartType)
        state_.chartType = chartType;
    charts::ChartDescriptor chart = PerYearChart(teacher, state_.chartType);
    chart.folder = source_.dataFolder;
    chart.background = kStatsChartBackground;
    chart.asPercentage = true;
    chart.type = state_.chartType;
    charts::WriteChart(state_.chartHost, chart);
    Layout();
}

void StatsPresenter::Layout() {
    view_.ShowLayout(LayOutStats(width_, height_), state_.chartHost.movieUrl);
}

} // namespace tesvo
