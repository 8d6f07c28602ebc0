// Times the chart's road from the statistics window to the drawing primitives:
// writing the chart XML, reading it back into a model, laying it out (every chart
// type) and, for comparison, writing the SVG; for 1, 10, 50 and 500 periods.
// Usage: tesvo-bench-charts [--runs N]
//
// Times are processor time of the benchmark's thread, best of the runs, in
// microseconds; "per period" divides by the number of periods to show the cost
// growing linearly.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "charts/ChartDescriptor.h"
#include "charts/ChartModel.h"
#include "charts/ChartScene.h"

namespace {

using namespace tesvo::charts;

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Best time of `runs` runs of `work`, each repeated until it has taken a few
// milliseconds, in microseconds per call.
double Best(int runs, const std::function<void()>& work) {
    double best = 1e300;
    for (int run = 0; run < runs; ++run) {
        int calls = 0;
        const double start = ThreadSeconds();
        double elapsed = 0;
        do {
            work();
            ++calls;
            elapsed = ThreadSeconds() - start;
        } while (elapsed < 0.005);
        best = std::min(best, elapsed / calls * 1e6);
    }
    return best;
}

// A teacher's per-year chart as the statistics window describes it.
ChartDescriptor PerYear(int periods, const std::string& type) {
    ChartDescriptor chart;
    chart.type = type;
    chart.asPercentage = true;
    chart.rows.resize(2);
    chart.rows[1].label = "Results";
    float total = 0;
    for (int i = 0; i < periods; ++i) {
        ChartCell cell;
        cell.label = std::to_string(1900 + i) + "-" + std::to_string(1901 + i);
        total += 2.5f + static_cast<float>(i % 7);
        cell.value = total;
        chart.rows[0].cells.push_back(cell);
        chart.rows[1].cells.push_back(cell);
    }
    chart.transition = {true, "spin", 0.2f, 1.0f, "category"};
    return chart;
}

} // namespace

int main(int argc, char** argv) {
    int runs = 5;
    if (argc == 3 && std::strcmp(argv[1], "--runs") == 0)
        runs = std::max(1, std::atoi(argv[2]));
    const ChartStyle style = DefaultChartStyle();
    const int sizes[] = {1, 10, 50, 500};

    std::printf("%-20s %8s %10s %10s %10s %10s %12s %8s\n", "type", "periods", "write us",
                "read us", "layout us", "svg us", "layout/per", "prims");
    for (const std::string& type : ChartTypeNames()) {
        for (const int periods : sizes) {
            const ChartDescriptor chart = PerYear(periods, type);
            std::string xml;
            ChartModel model;
            ChartScene scene;
            const double write = Best(runs, [&] { xml = ChartXmlText(chart); });
            const double read = Best(runs, [&] { ReadChartModel(xml, model); });
            const double layout = Best(runs, [&] { scene = LayOutChart(model, style, 984, 518); });
            std::string svg;
            const double paint = Best(runs, [&] { svg = SceneToSvg(scene); });
            std::printf("%-20s %8d %10.1f %10.1f %10.1f %10.1f %12.2f %8zu\n", type.c_str(), periods,
                        write, read, layout, paint, layout / periods, scene.primitives.size());
        }
    }
    return 0;
}
