#pragma once
// The chart component's window and what it shows: the chart read from the movie's
// files, laid out for the window's size, animated by its transition and painted with
// GDI+ through an off-screen bitmap (no flicker). The window's text is "type|categories|
// series" of the chart read, empty when none was.
#include <windows.h>

#include <chrono>
#include <memory>
#include <string>

#include "charts/ChartComponent_win.h"
#include "charts/ChartModel.h"
#include "charts/ChartScene.h"

namespace tesvo::charts {

class GdiplusFonts;

class ChartCanvas {
public:
    ChartCanvas();
    ~ChartCanvas();
    ChartCanvas(const ChartCanvas&) = delete;
    ChartCanvas& operator=(const ChartCanvas&) = delete;

    // Reads the chart and style the movie URL names (UTF-8). Unreadable files leave
    // no chart (a blank area) or the built-in style.
    void Load(const std::string& movieUrl);
    void SetBackground(ULONG rgb);
    // The window, made over `place` in `parent`; the transition starts with it.
    bool Open(HWND parent, const RECT& place);
    void Move(const RECT& place);
    void Close();
    HWND Window() const { return window_; }
    void FillState(ChartComponentState& state) const;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void LayOut();
    void ShowWhatIsRead();
    void StartTransition();
    double Elapsed() const;
    void Paint();
    void PaintInto(HDC dc);

    HWND window_ = nullptr;
    std::string movieUrl_;
    ChartModel model_;
    bool chartRead_ = false;
    ChartStyle style_ = DefaultChartStyle();
    Rgba background_{255, 255, 255, 255};
    ChartScene scene_;
    int width_ = 0, height_ = 0;
    bool animating_ = false;
    std::chrono::steady_clock::time_point shownAt_;
    // The off-screen bitmap, kept while the size stays.
    HBITMAP buffer_ = nullptr;
    int bufferWidth_ = 0, bufferHeight_ = 0;
    std::unique_ptr<GdiplusFonts> fonts_;
    LONG paints_ = 0;
    LONG lastPaintMicroseconds_ = 0;
};

} // namespace tesvo::charts
