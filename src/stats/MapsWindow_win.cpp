#include "stats/MapsWindow_win.h"

#include <exdisp.h>
#include <exdispid.h>
#include <shellapi.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "axhost/AxHost_win.h"
#include "stats/MapsIds.h"
#include "stats/MapsPresenter.h"
#include "win/Dialog_win.h"
#include "win/ModelessDialogKeys_win.h"
#include "win/WinText_win.h"

namespace tesvo {
namespace {

// The browser's events reach the window as this message (lParam: the AXEventRecord).
constexpr UINT kBrowserEvent = WM_APP + 1;

// The status code of a NavigateError event (its fourth argument, a VARIANT holding a
// 32-bit code, usually by reference); nothing when the event does not carry one.
std::optional<uint32_t> NavigateErrorStatus(const DISPPARAMS* parameters) {
    if (!parameters || !parameters->rgvarg || parameters->cArgs < 5)
        return std::nullopt;
    // Arguments come last to first.
    const VARIANT* status = &parameters->rgvarg[parameters->cArgs - 4];
    if (V_VT(status) == (VT_VARIANT | VT_BYREF))
        status = V_VARIANTREF(status);
    if (!status)
        return std::nullopt;
    switch (V_VT(status)) {
    case VT_I4:
    case VT_ERROR:
        return static_cast<uint32_t>(V_I4(status));
    case VT_UI4:
        return V_UI4(status);
    case VT_I4 | VT_BYREF:
        if (V_I4REF(status))
            return static_cast<uint32_t>(*V_I4REF(status));
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

// The embedded browser as the presenter drives it; without the browser's interface
// it navigates nowhere.
class EmbeddedBrowser final : public MapsBrowser {
public:
    explicit EmbeddedBrowser(HWND host) { AxQuery(host, IID_IWebBrowser2, &browser_); }
    ~EmbeddedBrowser() override {
        if (browser_)
            browser_->Release();
    }
    EmbeddedBrowser(const EmbeddedBrowser&) = delete;
    EmbeddedBrowser& operator=(const EmbeddedBrowser&) = delete;

    bool Navigate(const std::string& address) override {
        if (!browser_)
            return false;
        BSTR url = SysAllocString(Widen(address).c_str());
        if (!url)
            return false;
        const HRESULT result = browser_->Navigate(url, nullptr, nullptr, nullptr, nullptr);
        SysFreeString(url);
        return SUCCEEDED(result);
    }

private:
    IWebBrowser2* browser_ = nullptr;
};

// The default browser, asked on behalf of one window.
class DefaultBrowser final : public MapsOutside {
public:
    DefaultBrowser(const OpenInBrowser& open, HWND owner) : open_(open), owner_(owner) {}
    void SetOwner(HWND owner) { owner_ = owner; }
    void OpenInDefaultBrowser(const std::string& address) override {
        if (open_)
            open_(owner_, address);
    }

private:
    const OpenInBrowser& open_;
    HWND owner_;
};

class MapsWindow final : public Dialog {
public:
    MapsWindow(HICON icon, OpenInBrowser openInBrowser)
        : icon_(icon), openInBrowser_(std::move(openInBrowser)), outside_(openInBrowser_, nullptr),
          presenter_(outside_) {}

private:
    // Dialog. The window has no commands: Enter, Escape and WM_COMMAND do nothing.
    bool OnInit() override;
    bool OnCommand(int, int, HWND) override { return false; }
    void OnOk() override {}
    void OnCancel() override {}
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    void OnDestroyed() override { delete this; }

    HWND Browser() const { return Item(IDC_MAPS_BROWSER); }
    void Layout();
    void ConnectBrowserEvents();
    void OnBrowserEvent(const AXEventRecord& event);

    HICON icon_;
    OpenInBrowser openInBrowser_;
    DefaultBrowser outside_;
    MapsPresenter presenter_;
};

// The window is never destroyed in here: OpenMapsWindow relies on it.
bool MapsWindow::OnInit() {
    outside_.SetOwner(Handle());
    SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
    SendMessageW(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
    Layout();
    AddModelessDialog(Handle(), [browser = Browser()](MSG& message) {
        return TranslateAxAccelerator(browser, message);
    });
    ConnectBrowserEvents();
    AxActivate(Browser());
    EmbeddedBrowser browser(Browser());
    presenter_.OnOpened(browser);
    return true;
}

// A browser without its HTML engine accepts the address and fails later, in its
// NavigateError event; the window listens to the browser's events for it.
void MapsWindow::ConnectBrowserEvents() {
    SendMessageW(Browser(), AXM_SETEVENTTARGET, reinterpret_cast<WPARAM>(Handle()), kBrowserEvent);
    AXEventConnection connection{};
    connection.eventInterface = DIID_DWebBrowserEvents2;
    SendMessageW(Browser(), AXM_CONNECTEVENTS, reinterpret_cast<WPARAM>(&DIID_DWebBrowserEvents2),
                 reinterpret_cast<LPARAM>(&connection));
}

void MapsWindow::OnBrowserEvent(const AXEventRecord& event) {
    if (event.dispatchId != DISPID_NAVIGATEERROR)
        return;
    if (const std::optional<uint32_t> status = NavigateErrorStatus(event.parameters))
        presenter_.OnNavigateError(*status);
}

INT_PTR MapsWindow::OnMessage(UINT message, WPARAM, LPARAM lParam, bool& handled) {
    handled = true;
    switch (message) {
    case WM_SIZE:
        Layout();
        return 0;
    case kBrowserEvent:
        if (lParam)
            OnBrowserEvent(*reinterpret_cast<const AXEventRecord*>(lParam));
        return 0;
    case WM_CLOSE:
        // Closing ends the window for good, and its browser with it.
        DestroyWindow(Handle());
        return TRUE;
    case WM_DESTROY:
        RemoveModelessDialog(Handle());
        return 0;
    }
    handled = false;
    return 0;
}

void MapsWindow::Layout() {
    RECT client{};
    GetClientRect(Handle(), &client);
    const MapsLayout layout = LayOutMaps(client.right, client.bottom);
    for (const auto& [id, place] :
         {std::pair{IDC_MAPS_LIST, layout.list}, std::pair{IDC_MAPS_BROWSER, layout.browser}}) {
        MoveWindow(Item(id), place.x, place.y, place.width, place.height, TRUE);
        ShowWindow(Item(id), SW_SHOW);
    }
}

} // namespace

void OpenWithShell(HWND owner, const std::string& address) {
    ShellExecuteW(owner, L"open", Widen(address).c_str(), nullptr, L".", SW_SHOWNORMAL);
}

HWND OpenMapsWindow(HWND owner, HICON icon, OpenInBrowser openInBrowser) {
    auto window = std::make_unique<MapsWindow>(icon, openInBrowser);
    HWND handle = window->CreateModeless(owner, L"DIALOG_MAPS");
    if (!handle) {
        // No browser control: the dialog could not be made, the page opens outside.
        DefaultBrowser outside(openInBrowser, owner);
        MapsPresenter(outside).OnWindowFailed();
        return nullptr;
    }
    // From here on the window owns itself and goes when it is destroyed.
    window.release();
    return handle;
}

} // namespace tesvo
