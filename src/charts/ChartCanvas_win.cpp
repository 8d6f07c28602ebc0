/*
 * Keeps one chart's model, style and laid-out scene for a child window, and paints it. Load reads
 * the model and style and lays the scene out for the current size; Open makes the window, routes
 * its messages to this object through GWLP_USERDATA and starts the transition; WM_SIZE lays the
 * scene out again; the frame timer repaints until the transition's length has passed. Each paint
 * goes into a bitmap that is kept while the size stays, then reaches the screen in one BitBlt.
 * Close must run before the object goes, so the window stops reaching it.
 */
#include "charts/ChartCanvas_win.h"

#include <algorithm>

#include "base/Text.h"
#include "charts/GdiplusPainter_win.h"
#include "charts/ChartFiles.h"

namespace tesvo::charts {
namespace {

constexpr const wchar_t kCanvasClass[] = L"TesvoChartCanvas";
constexpr UINT_PTR kFrameTimer = 1;
// 15 ms between frames gives about 66 repaints a second while a transition runs.
constexpr UINT kFrameMilliseconds = 15;
constexpr UINT kClientAreaAnimation = 0x1042; // SPI_GETCLIENTAREAANIMATION

// The host makes the component anew at every size step of its window; the same chart
// then appears in place instead of turning in again at each step.
std::string& LastAnimatedMovie() {
    // Shared by every canvas in the process. A canvas whose movie URL equals the last one animated
    // shows its chart at once, and another URL animating in between lets the first animate again.
    static std::string movie;
    return movie;
}

// Windows' own switch for animations inside windows; on where it cannot be read.
bool AnimationsWanted() {
    // Starts at TRUE so that a failed read leaves it on.
    BOOL on = TRUE;
    if (!SystemParametersInfoW(kClientAreaAnimation, 0, &on, 0))
        return true;
    return on != FALSE;
}

// Cuts to 39 UTF-16 units so the closing zero fits the 40-unit array. CutUtf16 never ends on the
// first half of a pair, so the cut leaves no lone surrogate before the zero.
void CopyType(const std::string& type, wchar_t (&out)[40]) {
    const std::u16string wide = CutUtf16(Utf8ToUtf16(type), 39);
    std::copy(wide.begin(), wide.end(), out);
    out[wide.size()] = 0;
}

void RegisterCanvasClass() {
    // Set only on success, or when the class already exists, so a failed registration is tried
    // again at the next Open.
    static bool registered = false;
    if (registered)
        return;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    // The class's own procedure is the default one, so messages sent while CreateWindowExW runs
    // never reach this object. Open swaps in Procedure for each window afterwards.
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kCanvasClass;
    registered =
        RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

} // namespace

ChartCanvas::ChartCanvas() = default;

ChartCanvas::~ChartCanvas() {
    // Close kills the timer, detaches and destroys the window and deletes the bitmap, so none of
    // them outlives the object.
    Close();
}

void ChartCanvas::Load(const std::string& movieUrl) {
    movieUrl_ = movieUrl;
    // Cleared before the read, so nothing of the previous movie survives a failed or empty read.
    model_ = ChartModel();
    style_ = DefaultChartStyle();
    // An empty URL skips the read and leaves no chart.
    chartRead_ = !movieUrl.empty() && LoadChart(movieUrl, model_, style_);
    LayOut();
    // Before Open there is no window, so only the layout is done; Open shows the text and starts
    // the transition later.
    if (window_) {
        ShowWhatIsRead();
        StartTransition();
        InvalidateRect(window_, nullptr, FALSE);
    }
}

// The window's text tells what was read, for anyone looking from outside (the tests,
// accessibility tools): "line|12|1" for a line chart of 12 categories and 1 series.
void ChartCanvas::ShowWhatIsRead() {
    std::string text;
    if (chartRead_)
        text = model_.type + "|" + std::to_string(model_.categories.size()) + "|" +
               std::to_string(model_.series.size());
    const std::u16string wide = Utf8ToUtf16(text);
    SetWindowTextW(window_, std::wstring(wide.begin(), wide.end()).c_str());
}

void ChartCanvas::SetBackground(ULONG rgb) {
    // Unpacks 0xRRGGBB as opaque. For example, 0x336699 gives r 0x33, g 0x66, b 0x99, alpha 255.
    // The scene's own background is set directly, so no new layout is needed.
    background_ =
        Rgba{static_cast<uint8_t>((rgb >> 16) & 0xFF), static_cast<uint8_t>((rgb >> 8) & 0xFF),
             static_cast<uint8_t>(rgb & 0xFF), 255};
    scene_.background = background_;
    if (window_)
        InvalidateRect(window_, nullptr, FALSE);
}

bool ChartCanvas::Open(HWND parent, const RECT& place) {
    // A second Open neither moves the window nor makes a new one.
    if (window_)
        return true;
    RegisterCanvasClass();
    window_ =
        CreateWindowExW(0, kCanvasClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, place.left,
                        place.top, place.right - place.left, place.bottom - place.top, parent,
                        nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!window_)
        return false;
    // The user data is set before the procedure is swapped in, so Procedure finds the canvas from
    // its first message on.
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ChartCanvas::Procedure));
    // A rectangle with negative extent counts as size 0, which LayOut treats as having no room for
    // a chart.
    width_ = std::max(0L, place.right - place.left);
    height_ = std::max(0L, place.bottom - place.top);
    LayOut();
    ShowWhatIsRead();
    StartTransition();
    return true;
}

void ChartCanvas::Move(const RECT& place) {
    if (window_)
        MoveWindow(window_, place.left, place.top, place.right - place.left,
                   place.bottom - place.top, TRUE);
}

void ChartCanvas::Close() {
    if (window_) {
        KillTimer(window_, kFrameTimer);
        // Clearing the user data first sends every message that DestroyWindow causes to
        // DefWindowProcW, not to this object.
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
        window_ = nullptr;
    }
    // LastAnimatedMovie keeps its URL, so reopening the same movie shows the chart without the
    // transition.
    animating_ = false;
    if (buffer_) {
        DeleteObject(buffer_);
        buffer_ = nullptr;
    }
}

void ChartCanvas::FillState(ChartComponentState& state) const {
    // The inverse of SetBackground's unpacking.
    state.background = (static_cast<ULONG>(background_.r) << 16) |
                       (static_cast<ULONG>(background_.g) << 8) | background_.b;
    state.chartRead = chartRead_ ? 1 : 0;
    state.categories = chartRead_ ? static_cast<LONG>(model_.categories.size()) : 0;
    state.series = chartRead_ ? static_cast<LONG>(model_.series.size()) : 0;
    // Zero until the window has a positive size.
    state.primitives = static_cast<LONG>(scene_.primitives.size());
    state.width = width_;
    state.height = height_;
    state.paints = paints_;
    state.animating = animating_ ? 1 : 0;
    state.lastPaintMicroseconds = lastPaintMicroseconds_;
    CopyType(chartRead_ ? model_.type : std::string(), state.type);
}

void ChartCanvas::LayOut() {
    // The scene is cleared first. A chart is laid out only when one was read and both sides are
    // positive, but size and background are always set, so an empty scene still paints a plain
    // background.
    scene_ = ChartScene();
    if (chartRead_ && width_ > 0 && height_ > 0)
        scene_ = LayOutChart(model_, style_, width_, height_);
    scene_.width = width_;
    scene_.height = height_;
    scene_.background = background_;
}

void ChartCanvas::StartTransition() {
    // Any running transition stops first, so a new Load restarts or drops the animation.
    animating_ = false;
    KillTimer(window_, kFrameTimer);
    if (!chartRead_ || TransitionLength(model_.transition) <= 0 || !AnimationsWanted() ||
        LastAnimatedMovie() == movieUrl_)
        return;
    // Recorded when the animation starts, so the next canvas made for the same URL shows it in
    // place.
    LastAnimatedMovie() = movieUrl_;
    animating_ = true;
    // The zero point of Elapsed, in seconds.
    shownAt_ = std::chrono::steady_clock::now();
    SetTimer(window_, kFrameTimer, kFrameMilliseconds, nullptr);
}

double ChartCanvas::Elapsed() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - shownAt_).count();
}

LRESULT CALLBACK ChartCanvas::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null before Open sets it and after Close clears it.
    auto* canvas = reinterpret_cast<ChartCanvas*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!canvas)
        return DefWindowProcW(window, message, wParam, lParam);
    // Nothing may unwind through the system's code; a chart that cannot be painted
    // (out of memory) leaves its area as it was.
    try {
        return canvas->Handle(message, wParam, lParam);
    } catch (...) {
        // Validating the area stops Windows from sending WM_PAINT again and again for a paint that
        // keeps failing.
        if (message == WM_PAINT)
            ValidateRect(window, nullptr);
        return 0;
    }
}

LRESULT ChartCanvas::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        // Nonzero tells Windows the background is erased; skipping the erase avoids a flash before
        // the bitmap is copied.
        return 1; // the painting covers every pixel
    case WM_PAINT:
        Paint();
        return 0;
    case WM_SIZE:
        width_ = LOWORD(lParam);
        height_ = HIWORD(lParam);
        LayOut();
        InvalidateRect(window_, nullptr, FALSE);
        return 0;
    case WM_TIMER:
        if (wParam == kFrameTimer) {
            // The last tick also clears animating_ and repaints once more, so the final frame
            // drawn is the static scene.
            if (!animating_ || Elapsed() >= TransitionLength(model_.transition)) {
                animating_ = false;
                KillTimer(window_, kFrameTimer);
            }
            InvalidateRect(window_, nullptr, FALSE);
            return 0;
        }
        break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

void ChartCanvas::Paint() {
    PAINTSTRUCT paint;
    HDC screen = BeginPaint(window_, &paint);
    if (!screen)
        return;
    const auto start = std::chrono::steady_clock::now();
    // At least 1 pixel each way, so a zero-size window still gets a valid bitmap and BitBlt.
    const int width = std::max(1, width_);
    const int height = std::max(1, height_);
    HDC memory = CreateCompatibleDC(screen);
    // The bitmap is remade only when the size changes.
    if (!buffer_ || bufferWidth_ != width || bufferHeight_ != height) {
        if (buffer_)
            DeleteObject(buffer_);
        buffer_ = CreateCompatibleBitmap(screen, width, height);
        bufferWidth_ = width;
        bufferHeight_ = height;
    }
    // If the memory context or bitmap could not be made, nothing is drawn, but the paint is still
    // ended and counted.
    if (memory && buffer_) {
        HGDIOBJ previous = SelectObject(memory, buffer_);
        PaintInto(memory);
        BitBlt(screen, 0, 0, width, height, memory, 0, 0, SRCCOPY);
        // The old bitmap goes back before DeleteDC, so buffer_ is never deleted while it is
        // selected.
        SelectObject(memory, previous);
    }
    if (memory)
        DeleteDC(memory);
    EndPaint(window_, &paint);
    ++paints_;
    // The time includes any bitmap and font creation done in this paint.
    lastPaintMicroseconds_ =
        static_cast<LONG>(std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::steady_clock::now() - start)
                              .count());
}

void ChartCanvas::PaintInto(HDC dc) {
    // The system's UI font unless the style names a family.
    std::wstring face = SystemUiFontFace();
    if (!style_.fontFamily.empty()) {
        const std::u16string named = Utf8ToUtf16(style_.fontFamily);
        face.assign(named.begin(), named.end());
    }
    // Fonts are remade only when the face changes.
    if (!fonts_ || fonts_->Face() != face)
        fonts_ = std::make_unique<GdiplusFonts>(face);
    GdiplusPainter painter(dc, *fonts_);
    // While animating, the frame drawn is the scene as the transition shapes it at the seconds
    // elapsed.
    if (animating_)
        PaintScene(SceneAt(scene_, model_.transition, Elapsed()), painter);
    else
        PaintScene(scene_, painter);
}

} // namespace tesvo::charts
