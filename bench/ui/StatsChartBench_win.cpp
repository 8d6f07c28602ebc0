// Times the statistics chart under Wine or Windows, in process, the way the window
// makes it: a teacher of N periods, the command "Ανά έτος" through the statistics
// presenter (chart XML written, host window and chart component made, chart read and
// laid out) until the chart is painted; a settled repaint; and how many times per
// second the window can make the chart anew while its size changes, as a drag does.
// Run by hand (see CMakeLists.txt):
//   tesvo-bench-stats-chart [PERIODS [TYPE]]
#include <windows.h>
#include <ole2.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "axhost/AxHost_win.h"
#include "base/Files.h"
#include "charts/ChartComponent_win.h"
#include "charts/ChartWindow_win.h"
#include "stats/PerYearChart.h"
#include "stats/StatsIds.h"
#include "stats/StatsPresenter.h"
#include "xml/Xml.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace tesvo;

double Milliseconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

std::string TeacherOf(int periods) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<root>\n<u n=\"Bench\">\n";
    for (int i = 0; i < periods; ++i) {
        const std::string year = std::to_string(1980 + i);
        xml += "<y n=\"" + year + "-" + std::to_string(1981 + i) +
               "\"><test t=\"ΟΡΓΑΝΙΚΗ\" s=\"Σχολείο\" m=\"12\" d=\"0\" p=\"5\" tesvo=\"" +
               std::to_string(i % 12) + "\"/></y>\n";
    }
    return xml + "</u>\n</root>\n";
}

// The window's part: places the chart host where the presenter says.
class BenchView : public StatsView {
public:
    explicit BenchView(HWND window) : window_(window) {}
    void Notify(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
    void ShowLayout(const StatsLayout& layout, const std::string& movieUrl) override {
        const RECT place{layout.chart.x, layout.chart.y, layout.chart.x + layout.chart.width,
                         layout.chart.y + layout.chart.height};
        charts::CreateChartWindow(window_, IDC_STATS_CHART, RGB(255, 255, 255), place, movieUrl);
        ++made;
    }
    int made = 0;

private:
    HWND window_;
};

void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

charts::ChartComponentState StateOf(HWND window) {
    charts::ChartComponentState state;
    charts::IChartComponent* chart = nullptr;
    AxQuery(GetDlgItem(window, IDC_STATS_CHART), charts::kChartComponentInterface, &chart);
    if (chart) {
        chart->GetState(&state);
        chart->Release();
    }
    return state;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const int periods = argc > 1 ? _wtoi(argv[1]) : 50;
    const int typeCommand = argc > 2 ? _wtoi(argv[2]) : CMD_CHART_LINE;
    OleInitialize(nullptr);
    RegisterAxHostClass(GetModuleHandleW(nullptr));
    {
        const charts::ChartComponentRegistration component;
        HWND window =
            CreateWindowExW(0, L"STATIC", L"chart bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                            1000, 640, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        Pump();
        XmlDocument document(TeacherOf(periods), XmlDocument::FromText);
        StatsState state;
        BenchView view(window);
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        StatsPresenter presenter(state, StatsSource{document.GetRoot(), 0, PathToUtf8(temp)}, view);
        RECT client{};
        GetClientRect(window, &client);
        presenter.OnResized(client.right, client.bottom);
        presenter.OnCommand(CMD_STATS_PER_YEAR); // the first chart of the run: warms up GDI+
        Pump();

        // Command to painted chart (the first frame of its transition).
        const int runs = 20;
        double total = 0, worst = 0, made = 0;
        for (int i = 0; i < runs; ++i) {
            const auto t0 = Clock::now();
            presenter.OnCommand(i % 2 ? CMD_STATS_PER_YEAR : typeCommand);
            const auto t1 = Clock::now();
            RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            const double ms = Milliseconds(t0, Clock::now());
            made += Milliseconds(t0, t1);
            total += ms;
            worst = ms > worst ? ms : worst;
            Pump();
        }
        std::printf("%d periods, type %s: command to painted chart %.2f ms on average (%.2f ms "
                    "to the chart made and read, the rest painting), %.2f ms at worst (%d runs)\n",
                    periods, state.chartType.c_str(), total / runs, made / runs, worst, runs);

        // The steps of that path apart: the chart XML written, and the chart host with its
        // component made and the chart read and laid out (not painted).
        double writing = 0, making = 0;
        for (int i = 0; i < runs; ++i) {
            charts::ChartDescriptor chart =
                PerYearChart(document.GetRoot()->Child(0), state.chartType);
            chart.folder = PathToUtf8(temp);
            chart.asPercentage = true;
            charts::ChartHost host;
            const auto t0 = Clock::now();
            charts::WriteChart(host, chart);
            const auto t1 = Clock::now();
            charts::CreateChartWindow(window, IDC_STATS_CHART, RGB(255, 255, 255),
                                      RECT{200, 82, 993, 613}, host.movieUrl);
            const auto t2 = Clock::now();
            writing += Milliseconds(t0, t1);
            making += Milliseconds(t1, t2);
            ValidateRect(window, nullptr);
            ValidateRect(GetWindow(GetDlgItem(window, IDC_STATS_CHART), GW_CHILD), nullptr);
            Pump();
        }
        std::printf(
            "chart XML written: %.2f ms; chart host made, chart read and laid out: %.2f ms\n",
            writing / runs, making / runs);

        // A settled repaint of the laid-out chart (after its transition).
        const auto settle = Clock::now();
        while (Milliseconds(settle, Clock::now()) < 1500) {
            Pump();
            Sleep(10);
        }
        double paints = 0;
        for (int i = 0; i < runs; ++i) {
            InvalidateRect(GetWindow(GetDlgItem(window, IDC_STATS_CHART), GW_CHILD), nullptr,
                           FALSE);
            Pump();
            paints += StateOf(window).lastPaintMicroseconds / 1000.0;
        }
        const charts::ChartComponentState settled = StateOf(window);
        std::printf("settled paint: %.2f ms on average, %ld primitives, %ldx%ld pixels\n",
                    paints / runs, settled.primitives, settled.width, settled.height);

        // Re-creations while the size changes, each painted.
        const int steps = 100;
        const auto r0 = Clock::now();
        for (int i = 0; i < steps; ++i) {
            const int width = 900 + (i % 20) * 5;
            presenter.OnResized(width, 600 - (i % 10) * 3);
            RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            Pump();
        }
        const double seconds = Milliseconds(r0, Clock::now()) / 1000;
        std::printf("resizing: %d charts made anew in %.2f s, %.1f per second\n", steps, seconds,
                    steps / seconds);
        DestroyWindow(window);
        Pump();
    }
    OleUninitialize();
    return 0;
}
