/*
 * Creates the chart component's ActiveX host as a child window with the given control id,
 * replacing any existing child with that id. While the host is deactivated, it sets the
 * component's background colour and movie URL, then activates it.
 */
#include "charts/ChartWindow_win.h"

#include "axhost/AxHost_win.h"
#include "base/Text.h"
#include "charts/ChartComponent_win.h"

namespace tesvo::charts {

HWND CreateChartWindow(HWND parent, int id, COLORREF background, const RECT& place,
                       const std::string& movieUrl) {
    // The old child with this id is destroyed first, so GetDlgItem afterwards finds only the new
    // host.
    if (HWND previous = GetDlgItem(parent, id))
        DestroyWindow(previous);
    HWND host = CreateWindowExW(
        0, kAxWindowClass, kChartComponentClassText, WS_CHILD | WS_VISIBLE, place.left, place.top,
        place.right - place.left, place.bottom - place.top, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
        reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)), nullptr);
    if (!host)
        return nullptr;
    AxDeactivate(host);
    IChartComponent* chart = nullptr;
    // If the query fails, the host is still activated and returned, but without a colour or movie.
    if (SUCCEEDED(AxQuery(host, kChartComponentInterface, &chart)) && chart) {
        chart->SetBackgroundColor(RgbOfColorref(background));
        const std::u16string url = Utf8ToUtf16(movieUrl);
        BSTR movie = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(url.data()),
                                       static_cast<UINT>(url.size()));
        // A failed allocation for a non-empty URL skips SetMovie; an empty URL passes a null BSTR,
        // which COM treats as an empty string.
        if (movie || url.empty()) {
            chart->SetMovie(movie);
            SysFreeString(movie);
        }
        // Releases the interface reference AxQuery returned.
        chart->Release();
    }
    AxActivate(host);
    return host;
}

} // namespace tesvo::charts
