#pragma once
// The client site of one host window: the one COM object through which the embedded
// control talks to its container (client site, service provider, event sink, advise
// sink, in-place site and in-place frame, all parts of one object with one reference
// count), and the holder of everything the host keeps of its control.
//
// Lifetime: the host window holds one reference from its creation until WM_DESTROY,
// where it lets the control go first and then drops its reference; the control and
// anyone else it gave the site to hold their own. The site frees itself when the last
// reference goes, so it outlives every call the control can still make. After the
// window is gone the site is detached: it forgets the window, its targets and its
// callback, and answers late calls without reaching any of them.
#include <windows.h>
#include <ole2.h>
#include <ocidl.h>
#include <servprov.h>

#include "axhost/AxHost_win.h"

namespace tesvo {

class AXClientSite final : public IOleClientSite,
                           public IServiceProvider,
                           public IDispatch,
                           public IAdviseSink,
                           public IOleInPlaceSite,
                           public IOleInPlaceFrame {
public:
    // A new site for `host` with one reference (the window's); null without memory.
    static AXClientSite* Create(HWND host, const CLSID& classId);

    HWND Host() const { return host_; }

    // ---- What the host does with its control (AxEmbedding_win.cpp) ----
    // Creates the control from the class identifier, or embeds `existing`, and sets it
    // up; false when there is no IOleObject (nothing is kept then).
    bool EmbedNew();
    bool EmbedExisting(IUnknown* existing);
    bool HasControl() const { return object_ != nullptr; }
    HRESULT Query(const IID* iid, void** out);
    LRESULT Activate(WPARAM activate, LPARAM withoutInPlace);
    void ConnectEvents(const IID& eventsIid, AXEventConnection& record);
    void DisconnectEvents();
    LRESULT DataAdvise(WPARAM index, LPARAM direction);
    // Moves the control over the host's client rectangle after a resize.
    void FitControl();
    // Ends everything the site holds of the control, in order (WM_DESTROY).
    void ReleaseControl();
    // Forgets the window and everything that reaches back into the program.
    void Detach();
    // The in-place active control's look at a keyboard message; true when it used it.
    bool PreTranslateKey(MSG& message);

    // ---- Targets set by the host's messages ----
    void SetCommandTarget(HWND window) { commandTarget_ = window; }
    HWND CommandTarget() const { return commandTarget_; }
    void SetEventTarget(HWND window, UINT message) {
        eventWindow_ = window;
        eventMessage_ = message;
    }
    void SetEventCallback(AXEventCallback callback) { eventCallback_ = callback; }
    void SetServiceProvider(IServiceProvider* provider);

    // ---- IUnknown (one for every part) ----
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    // ---- IOleClientSite ----
    STDMETHODIMP SaveObject() override { return S_OK; }
    STDMETHODIMP GetMoniker(DWORD assign, DWORD which, IMoniker** moniker) override;
    STDMETHODIMP GetContainer(IOleContainer** container) override;
    STDMETHODIMP ShowObject() override { return S_OK; }
    STDMETHODIMP OnShowWindow(BOOL show) override;
    STDMETHODIMP RequestNewObjectLayout() override { return S_OK; }

    // ---- IServiceProvider ----
    STDMETHODIMP QueryService(REFGUID service, REFIID iid, void** out) override;

    // ---- IDispatch: the control's events ----
    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                               DISPID* ids) override;
    STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters,
                        VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override;

    // ---- IAdviseSink: accepted and ignored ----
    STDMETHODIMP_(void) OnDataChange(FORMATETC*, STGMEDIUM*) override {}
    STDMETHODIMP_(void) OnViewChange(DWORD, LONG) override {}
    STDMETHODIMP_(void) OnRename(IMoniker*) override {}
    STDMETHODIMP_(void) OnSave() override {}
    STDMETHODIMP_(void) OnClose() override {}

    // ---- IOleWindow (of the in-place site and of the frame) ----
    STDMETHODIMP GetWindow(HWND* window) override;
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // ---- IOleInPlaceSite ----
    STDMETHODIMP CanInPlaceActivate() override;
    STDMETHODIMP OnInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnUIActivate() override { return S_OK; }
    STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                  RECT* position, RECT* clip,
                                  OLEINPLACEFRAMEINFO* frameInfo) override;
    STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
    STDMETHODIMP OnUIDeactivate(BOOL) override { return S_OK; }
    STDMETHODIMP OnInPlaceDeactivate() override { return S_OK; }
    STDMETHODIMP DiscardUndoState() override { return S_OK; }
    STDMETHODIMP DeactivateAndUndo() override { return S_OK; }
    STDMETHODIMP OnPosRectChange(LPCRECT) override { return S_OK; }

    // ---- IOleInPlaceUIWindow ----
    STDMETHODIMP GetBorder(RECT* border) override;
    STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS) override { return E_NOTIMPL; }
    STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
    STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject* object, LPCOLESTR name) override;

    // ---- IOleInPlaceFrame: no menu merging, status text or accelerators ----
    STDMETHODIMP InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
    STDMETHODIMP SetMenu(HMENU, HOLEMENU, HWND) override { return E_NOTIMPL; }
    STDMETHODIMP RemoveMenus(HMENU) override { return E_NOTIMPL; }
    STDMETHODIMP SetStatusText(LPCOLESTR) override { return E_NOTIMPL; }
    STDMETHODIMP EnableModeless(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP TranslateAccelerator(LPMSG, WORD) override { return E_NOTIMPL; }

private:
    AXClientSite(HWND host, const CLSID& classId);
    // The window has ended the control (ReleaseControl) before its reference goes.
    ~AXClientSite() = default;
    AXClientSite(const AXClientSite&) = delete;
    AXClientSite& operator=(const AXClientSite&) = delete;

    IUnknown* Identity() { return static_cast<IOleClientSite*>(this); }
    bool SetUpControl();
    void DeactivateInPlace();
    RECT ClientRect() const;

    ULONG references_ = 1;
    HWND host_;
    HWND parent_;
    bool activationRequested_ = false;
    bool noInPlaceInterfaces_ = false;
    bool inPlaceActive_ = false;
    IID eventInterface_ = GUID_NULL;
    IOleObject* object_ = nullptr;
    IStorage* storage_ = nullptr;
    IViewObject* view_ = nullptr;
    IDataObject* data_ = nullptr;
    IOleInPlaceActiveObject* activeObject_ = nullptr;
    IServiceProvider* serviceProvider_ = nullptr;
    bool connected_ = false;
    AXEventConnection connection_{};
    DWORD adviseCookie_ = 0;
    DWORD dataAdviseCookies_[kAxDataAdviseSlots] = {};
    HWND commandTarget_ = nullptr;
    HWND eventWindow_ = nullptr;
    UINT eventMessage_ = 0;
    AXEventCallback eventCallback_ = nullptr;
    CLSID classId_;
};

} // namespace tesvo
