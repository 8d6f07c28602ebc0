#pragma once
// The program's own chart component: an in-process ActiveX control that reads the
// chart XML named by its movie URL and draws the chart with GDI+. It is known to this
// process only: ChartComponentRegistration makes its class creatable for the thread
// that registers it (no registry entry, no administrator rights), and the control host
// "AX" creates it from the class identifier text like any other control.
//
// A host sets it up as it would a chart player: the background colour (0xRRGGBB) and
// the movie URL "...?library_path=file://F/charts/.&xml_source=file://X", whose two
// keys name the folder of the style file and the chart XML.
#include <windows.h>
#include <ole2.h>

namespace tesvo::charts {

// {EC87A5AB-7663-4A2A-8B0D-2F0F04F5A861}
inline constexpr CLSID kChartComponentClass = {
    0xec87a5ab, 0x7663, 0x4a2a, {0x8b, 0x0d, 0x2f, 0x0f, 0x04, 0xf5, 0xa8, 0x61}};
inline constexpr const wchar_t kChartComponentClassText[] =
    L"{EC87A5AB-7663-4A2A-8B0D-2F0F04F5A861}";
// IChartComponent: {B37DDCCD-1F15-4652-9714-F4D1A14DD3FE}
inline constexpr IID kChartComponentInterface = {
    0xb37ddccd, 0x1f15, 0x4652, {0x97, 0x14, 0xf4, 0xd1, 0xa1, 0x4d, 0xd3, 0xfe}};

// What the component holds and has drawn, for whoever wants to know (the tests, the
// bench): read with IChartComponent::GetState.
struct ChartComponentState {
    ULONG background = 0xFFFFFF; // 0xRRGGBB
    LONG chartRead = 0;          // 1 when the movie's chart XML was read as a chart
    LONG categories = 0;
    LONG series = 0;
    LONG primitives = 0;        // of the laid-out chart; 0 before it has a size
    LONG width = 0, height = 0; // the size the chart is laid out for, in pixels
    LONG paints = 0;            // paintings of the window so far
    LONG animating = 0;         // 1 while the transition runs
    LONG lastPaintMicroseconds = 0;
    wchar_t type[40] = {}; // the chart type read from the XML
};

struct IChartComponent : public IUnknown {
    // The colour behind the chart, 0xRRGGBB (red in bits 16-23, blue in 0-7).
    virtual HRESULT STDMETHODCALLTYPE SetBackgroundColor(ULONG rgb) = 0;
    // Reads the chart named by the URL (the key "xml_source") and its style (the key
    // "library_path"), and draws it. An empty URL leaves the chart area blank.
    virtual HRESULT STDMETHODCALLTYPE SetMovie(BSTR url) = 0;
    // The URL last given (the caller frees the string).
    virtual HRESULT STDMETHODCALLTYPE GetMovie(BSTR* url) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetState(ChartComponentState* state) = 0;
};

// The component's class, creatable in the registering thread's apartment while this
// object lives. GDI+ runs from the first chart made until the class object is gone: the
// registration holds it, and so does every chart still alive.
class ChartComponentRegistration {
public:
    ChartComponentRegistration();
    ~ChartComponentRegistration();
    ChartComponentRegistration(const ChartComponentRegistration&) = delete;
    ChartComponentRegistration& operator=(const ChartComponentRegistration&) = delete;

    bool Registered() const { return cookie_ != 0; }

private:
    DWORD cookie_ = 0;
};

} // namespace tesvo::charts
