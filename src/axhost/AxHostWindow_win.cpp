// The window class "AX": creation from the window text, the host messages, resizing
// and the end of the window. The site lives in the window's user-data slot.
#include <string>

#include "axhost/AXClientSite_win.h"
#include "axhost/AxHost_win.h"

namespace tesvo {
namespace {

// The longest window text read as a class identifier, in UTF-16 units.
constexpr int kMaxHostText = 1000;

AXClientSite* SiteOf(HWND window) {
    return reinterpret_cast<AXClientSite*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

std::wstring HostText(HWND window) {
    wchar_t text[kMaxHostText + 1] = {};
    GetWindowTextW(window, text, kMaxHostText + 1);
    return text;
}

// Keeps the site alive while one message is handled: a control or an event handler
// may destroy the window in the middle of it.
class SiteHold {
public:
    explicit SiteHold(AXClientSite* site) : site_(site) { site_->AddRef(); }
    ~SiteHold() { site_->Release(); }
    SiteHold(const SiteHold&) = delete;
    SiteHold& operator=(const SiteHold&) = delete;

private:
    AXClientSite* site_;
};

// The site for this window and its control: a new one (`existing` null) or the given
// object. On failure nothing is kept and the result is -1.
LRESULT Embed(HWND window, IUnknown* existing, bool attach) {
    std::wstring text = HostText(window);
    // A deferred window's text is a class identifier with "}" for its opening brace.
    if (attach && !text.empty())
        text[0] = L'{';
    CLSID classId = CLSID_NULL;
    if (FAILED(CLSIDFromString(text.c_str(), &classId)))
        classId = CLSID_NULL;
    AXClientSite* site = AXClientSite::Create(window, classId);
    if (!site)
        return -1;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(site));
    const bool embedded = attach ? site->EmbedExisting(existing) : site->EmbedNew();
    if (embedded)
        return 0;
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    site->ReleaseControl();
    site->Detach();
    site->Release();
    return -1;
}

LRESULT OnCreate(HWND window) {
    if (HostText(window).rfind(L'}', 0) == 0)
        return 0; // deferred until AXM_ATTACH
    return Embed(window, nullptr, false);
}

// The control goes first; the window's reference to the site last.
void OnDestroy(HWND window) {
    AXClientSite* site = SiteOf(window);
    if (!site)
        return;
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    site->ReleaseControl();
    site->Detach();
    site->Release();
}

void OnSize(HWND window, AXClientSite& site, WPARAM wParam, LPARAM lParam) {
    NMHDR header{};
    header.hwndFrom = window;
    header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(window));
    header.code = AXN_SIZED;
    SendMessageW(GetParent(window), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
    DefWindowProcW(window, WM_SIZE, wParam, lParam);
    site.FitControl();
}

// The messages that need the site; `handled` false for every other one.
LRESULT OnSiteMessage(HWND window, AXClientSite& site, UINT message, WPARAM wParam, LPARAM lParam,
                      bool& handled) {
    handled = true;
    switch (message) {
    case AXM_QUERY:
        return site.Query(reinterpret_cast<const IID*>(wParam), reinterpret_cast<void**>(lParam));
    case AXM_ACTIVATE:
        return site.Activate(wParam, lParam);
    case AXM_CONNECTEVENTS:
        if (wParam && lParam)
            site.ConnectEvents(*reinterpret_cast<const IID*>(wParam),
                               *reinterpret_cast<AXEventConnection*>(lParam));
        return 0;
    case AXM_DISCONNECTEVENTS:
        site.DisconnectEvents();
        return 0;
    case AXM_DATAADVISE:
        return site.DataAdvise(wParam, lParam);
    case AXM_SETCOMMANDTARGET:
        site.SetCommandTarget(reinterpret_cast<HWND>(wParam));
        return 1;
    case AXM_SETEVENTTARGET:
        site.SetEventTarget(reinterpret_cast<HWND>(wParam), static_cast<UINT>(lParam));
        return 1;
    case AXM_SETSERVICEPROVIDER:
        site.SetServiceProvider(reinterpret_cast<IServiceProvider*>(lParam));
        return 1;
    case AXM_SETEVENTCALLBACK:
        site.SetEventCallback(reinterpret_cast<AXEventCallback>(wParam));
        return 1;
    case WM_COMMAND:
        return site.CommandTarget() ? SendMessageW(site.CommandTarget(), message, wParam, lParam)
                                    : 0;
    case WM_SIZE:
        if (site.HasControl())
            OnSize(window, site, wParam, lParam);
        return 0;
    }
    handled = false;
    return 0;
}

bool NeedsSite(UINT message) {
    return (message >= AXM_QUERY && message <= AXM_SETEVENTCALLBACK && message != WM_USER + 7) ||
           message == WM_COMMAND || message == WM_SIZE;
}

LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        return OnCreate(window);
    case WM_DESTROY:
        OnDestroy(window);
        return 1;
    case AXM_ATTACH:
        // Only a deferred window takes an object; one with a control keeps it.
        return SiteOf(window) ? -1 : Embed(window, reinterpret_cast<IUnknown*>(lParam), true);
    case AXM_GETSITE:
        return reinterpret_cast<LRESULT>(SiteOf(window));
    case WM_LBUTTONDBLCLK:
        PostMessageW(window, AXM_ACTIVATE, 1, 0);
        return 0;
    }
    if (!NeedsSite(message))
        return DefWindowProcW(window, message, wParam, lParam);
    AXClientSite* site = SiteOf(window);
    if (!site) {
        // Without a control there is no interface to give: say so, never "success".
        if (message == AXM_QUERY) {
            if (lParam)
                *reinterpret_cast<void**>(lParam) = nullptr;
            return E_NOINTERFACE;
        }
        return 0;
    }
    const SiteHold hold(site);
    bool handled = false;
    const LRESULT result = OnSiteMessage(window, *site, message, wParam, lParam, handled);
    return handled ? result : DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK HostProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        return HandleMessage(window, message, wParam, lParam);
    } catch (...) {
        // Out of memory while reading the text: the window cannot be made.
        return message == WM_CREATE ? -1 : 0;
    }
}

} // namespace

bool RegisterAxHostClass(HINSTANCE instance) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_GLOBALCLASS | CS_DBLCLKS;
    windowClass.lpfnWndProc = &HostProcedure;
    windowClass.cbWndExtra = 4;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kAxWindowClass;
    return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND AxSiteWindow(const AXClientSite* site) {
    return site ? site->Host() : nullptr;
}

bool TranslateAxAccelerator(HWND host, MSG& message) {
    wchar_t className[8] = {};
    if (!host || !GetClassNameW(host, className, 8) || lstrcmpiW(className, kAxWindowClass) != 0)
        return false;
    AXClientSite* site = SiteOf(host);
    if (!site || !message.hwnd || (message.hwnd != host && !IsChild(host, message.hwnd)))
        return false;
    const SiteHold hold(site);
    return site->PreTranslateKey(message);
}

} // namespace tesvo
