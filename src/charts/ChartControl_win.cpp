// The chart component as an ActiveX control: the OLE embedding and in-place
// activation a container asks for, its own interface IChartComponent, and the class
// object registered for the process. What it shows is its ChartCanvas's affair.
#include <windows.h>
#include <ole2.h>
#include <oleidl.h>

#include <new>
#include <string>

#include "charts/ChartCanvas_win.h"
#include "charts/ChartComponent_win.h"
#include "win/Gdiplus_win.h"
#include "win/WinText_win.h"

namespace tesvo::charts {
namespace {

// One COM object giving four interfaces: OLE embedding, storage persistence that keeps nothing,
// in-place activation as a child window made by ChartCanvas, and IChartComponent. ChartFactory
// creates it with one reference, and the private destructor means only Release ends it.
class ChartControl final : public IOleObject,
                           public IPersistStorage,
                           public IOleInPlaceObject,
                           public IChartComponent {
public:
    // The factory keeps GDI+ running; the control holds it until its own parts are gone.
    explicit ChartControl(IClassFactory* factory) : factory_(factory) {}

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
    STDMETHODIMP_(ULONG) Release() override {
        const ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

    // IOleObject
    STDMETHODIMP SetClientSite(IOleClientSite* site) override;
    STDMETHODIMP GetClientSite(IOleClientSite** site) override;
    STDMETHODIMP SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
    // Closing deactivates in place, which destroys the window and tells the site.
    STDMETHODIMP Close(DWORD) override {
        InPlaceDeactivate();
        return S_OK;
    }
    STDMETHODIMP SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** moniker) override {
        if (moniker)
            *moniker = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP GetClipboardData(DWORD, IDataObject** data) override {
        if (data)
            *data = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP DoVerb(LONG verb, LPMSG, IOleClientSite* site, LONG, HWND, LPCRECT) override;
    STDMETHODIMP EnumVerbs(IEnumOLEVERB** verbs) override {
        if (verbs)
            *verbs = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP Update() override { return S_OK; }
    STDMETHODIMP IsUpToDate() override { return S_OK; }
    STDMETHODIMP GetUserClassID(CLSID* classId) override {
        if (!classId)
            return E_POINTER;
        *classId = kChartComponentClass;
        return S_OK;
    }
    STDMETHODIMP GetUserType(DWORD, LPOLESTR* type) override {
        if (type)
            *type = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP SetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
    STDMETHODIMP GetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
    STDMETHODIMP Advise(IAdviseSink* sink, DWORD* cookie) override;
    STDMETHODIMP Unadvise(DWORD cookie) override;
    STDMETHODIMP EnumAdvise(IEnumSTATDATA** advice) override {
        if (advice)
            *advice = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetMiscStatus(DWORD, DWORD* status) override {
        if (!status)
            return E_POINTER;
        *status = OLEMISC_SETCLIENTSITEFIRST | OLEMISC_INSIDEOUT | OLEMISC_ACTIVATEWHENVISIBLE |
                  OLEMISC_RECOMPOSEONRESIZE;
        return S_OK;
    }
    STDMETHODIMP SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

    // IPersistStorage: a chart keeps nothing in its container's storage.
    STDMETHODIMP GetClassID(CLSID* classId) override { return GetUserClassID(classId); }
    // Never dirty: storage is neither read nor written.
    STDMETHODIMP IsDirty() override { return S_FALSE; }
    STDMETHODIMP InitNew(IStorage*) override { return S_OK; }
    STDMETHODIMP Load(IStorage*) override { return S_OK; }
    STDMETHODIMP Save(IStorage*, BOOL) override { return S_OK; }
    STDMETHODIMP SaveCompleted(IStorage*) override { return S_OK; }
    STDMETHODIMP HandsOffStorage() override { return S_OK; }

    // IOleInPlaceObject
    STDMETHODIMP GetWindow(HWND* window) override {
        if (!window)
            return E_POINTER;
        *window = canvas_.Window();
        // E_FAIL before in-place activation and after deactivation, when there is no window.
        return *window ? S_OK : E_FAIL;
    }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP InPlaceDeactivate() override;
    STDMETHODIMP UIDeactivate() override { return S_OK; }
    STDMETHODIMP SetObjectRects(LPCRECT position, LPCRECT) override {
        if (!position)
            return E_POINTER;
        // Does nothing before there is a window.
        return Guarded([&] { canvas_.Move(*position); });
    }
    STDMETHODIMP ReactivateAndUndo() override { return E_NOTIMPL; }

    // IChartComponent
    STDMETHODIMP SetBackgroundColor(ULONG rgb) override {
        canvas_.SetBackground(rgb);
        return S_OK;
    }
    STDMETHODIMP SetMovie(BSTR url) override;
    STDMETHODIMP GetMovie(BSTR* url) override;
    STDMETHODIMP GetState(ChartComponentState* state) override {
        if (!state)
            return E_POINTER;
        *state = ChartComponentState{};
        return Guarded([&] { canvas_.FillState(*state); });
    }

private:
    // Runs `work`, turning any failure into an HRESULT: nothing leaves a COM method.
    template <class Work> static HRESULT Guarded(Work&& work) {
        // For example, running out of memory gives E_OUTOFMEMORY and any other exception gives
        // E_FAIL.
        try {
            work();
            return S_OK;
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        } catch (...) {
            return E_FAIL;
        }
    }

    ~ChartControl() {
        // The window goes first, so no message reaches the control once its members start to go.
        canvas_.Close();
        if (inPlaceSite_)
            inPlaceSite_->Release();
        if (adviseSink_)
            adviseSink_->Release();
        if (site_)
            site_->Release();
    }
    HRESULT ActivateInPlace(IOleClientSite* site);

    // A reference on the factory, released after every other member (it is declared
    // first), so GDI+ outlives the canvas.
    struct FactoryHold {
        explicit FactoryHold(IClassFactory* factory) : held(factory) { held->AddRef(); }
        ~FactoryHold() { held->Release(); }
        FactoryHold(const FactoryHold&) = delete;
        FactoryHold& operator=(const FactoryHold&) = delete;
        IClassFactory* held;
    } factory_;
    // The creator's reference; CreateInstance drops it after QueryInterface.
    ULONG references_ = 1;
    IOleClientSite* site_ = nullptr;
    IAdviseSink* adviseSink_ = nullptr;
    IOleInPlaceSite* inPlaceSite_ = nullptr;
    std::wstring movie_;
    ChartCanvas canvas_;
};

// The one cookie Advise hands out, since only one sink is kept.
constexpr DWORD kAdviseCookie = 1;

STDMETHODIMP ChartControl::QueryInterface(REFIID iid, void** out) {
    if (!out)
        return E_POINTER;
    *out = nullptr;
    // Every request for IUnknown returns the IOleObject pointer, giving the object one identity.
    // Requests for IPersist and IOleWindow are answered by the interfaces derived from them.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IOleObject))
        *out = static_cast<IOleObject*>(this);
    else if (IsEqualIID(iid, IID_IPersistStorage) || IsEqualIID(iid, IID_IPersist))
        *out = static_cast<IPersistStorage*>(this);
    else if (IsEqualIID(iid, IID_IOleInPlaceObject) || IsEqualIID(iid, IID_IOleWindow))
        *out = static_cast<IOleInPlaceObject*>(this);
    else if (IsEqualIID(iid, kChartComponentInterface))
        *out = static_cast<IChartComponent*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

STDMETHODIMP ChartControl::SetClientSite(IOleClientSite* site) {
    // The new site is AddRef'd before the old one is released, so setting the same site again
    // never drops its last reference.
    if (site)
        site->AddRef();
    if (site_)
        site_->Release();
    site_ = site;
    return S_OK;
}

STDMETHODIMP ChartControl::GetClientSite(IOleClientSite** site) {
    if (!site)
        return E_POINTER;
    *site = site_;
    if (site_)
        site_->AddRef();
    // With no site, the result is a null pointer and E_FAIL.
    return site_ ? S_OK : E_FAIL;
}

STDMETHODIMP ChartControl::DoVerb(LONG verb, LPMSG, IOleClientSite* site, LONG, HWND, LPCRECT) {
    switch (verb) {
    case OLEIVERB_INPLACEACTIVATE:
    case OLEIVERB_UIACTIVATE:
    case OLEIVERB_SHOW:
    case OLEIVERB_PRIMARY: {
        HRESULT result = E_FAIL;
        // The site passed to DoVerb comes first, then the stored one. An exception gives Guarded's
        // code, and otherwise ActivateInPlace's own result passes through.
        const HRESULT guard = Guarded([&] { result = ActivateInPlace(site ? site : site_); });
        return FAILED(guard) ? guard : result;
    }
    case OLEIVERB_HIDE:
        // Hiding keeps the window, and a later show verb shows it again through ActivateInPlace.
        if (canvas_.Window())
            ShowWindow(canvas_.Window(), SW_HIDE);
        return S_OK;
    default:
        return OLEOBJ_S_INVALIDVERB;
    }
}

// As a control must: it asks its site whether and where it may appear, then makes
// its window there.
HRESULT ChartControl::ActivateInPlace(IOleClientSite* site) {
    // Already active: the window is only shown again.
    if (canvas_.Window()) {
        ShowWindow(canvas_.Window(), SW_SHOW);
        return S_OK;
    }
    IOleInPlaceSite* inPlaceSite = nullptr;
    if (!site ||
        FAILED(site->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(&inPlaceSite))))
        return E_NOINTERFACE;
    // Any answer but S_OK, S_FALSE included, counts as a refusal.
    if (inPlaceSite->CanInPlaceActivate() != S_OK) {
        inPlaceSite->Release();
        return E_FAIL;
    }
    inPlaceSite->OnInPlaceActivate();
    HWND parent = nullptr;
    IOleInPlaceFrame* frame = nullptr;
    IOleInPlaceUIWindow* document = nullptr;
    RECT position{};
    RECT clip{};
    OLEINPLACEFRAMEINFO frameInfo{};
    frameInfo.cb = sizeof(frameInfo);
    // The parent window comes from GetWindow; the place in it comes from GetWindowContext. The
    // clip rectangle and frame information are not used.
    const bool placed =
        SUCCEEDED(inPlaceSite->GetWindow(&parent)) &&
        SUCCEEDED(inPlaceSite->GetWindowContext(&frame, &document, &position, &clip, &frameInfo));
    // The frame and document window are not kept, so they are released at once.
    if (frame)
        frame->Release();
    if (document)
        document->Release();
    // OnInPlaceDeactivate balances the earlier OnInPlaceActivate, so the site is told the
    // activation did not last.
    if (!placed || !canvas_.Open(parent, position)) {
        inPlaceSite->OnInPlaceDeactivate();
        inPlaceSite->Release();
        return E_FAIL;
    }
    // Keeps the reference QueryInterface gave; InPlaceDeactivate or the destructor releases it.
    inPlaceSite_ = inPlaceSite;
    return S_OK;
}

STDMETHODIMP ChartControl::InPlaceDeactivate() {
    canvas_.Close();
    if (inPlaceSite_) {
        // The member is cleared before the site is told, so a call back into InPlaceDeactivate
        // from the site finds nothing to notify twice.
        IOleInPlaceSite* inPlaceSite = inPlaceSite_;
        inPlaceSite_ = nullptr;
        inPlaceSite->OnInPlaceDeactivate();
        inPlaceSite->Release();
    }
    return S_OK;
}

STDMETHODIMP ChartControl::Advise(IAdviseSink* sink, DWORD* cookie) {
    if (!cookie)
        return E_POINTER;
    // Holds one sink only: a new sink replaces the previous one, and is AddRef'd before the old
    // one is released.
    if (sink)
        sink->AddRef();
    if (adviseSink_)
        adviseSink_->Release();
    adviseSink_ = sink;
    *cookie = kAdviseCookie;
    return S_OK;
}

STDMETHODIMP ChartControl::Unadvise(DWORD cookie) {
    // Only cookie 1 with a sink held is a connection.
    if (cookie != kAdviseCookie || !adviseSink_)
        return OLE_E_NOCONNECTION;
    adviseSink_->Release();
    adviseSink_ = nullptr;
    return S_OK;
}

STDMETHODIMP ChartControl::SetMovie(BSTR url) {
    return Guarded([&] {
        // A null BSTR counts as empty. SysStringLen keeps any zero inside the string in movie_, so
        // GetMovie returns it whole.
        movie_ = url ? std::wstring(url, SysStringLen(url)) : std::wstring();
        canvas_.Load(Narrow(movie_.c_str())); // the URL ends at its first zero
    });
}

STDMETHODIMP ChartControl::GetMovie(BSTR* url) {
    if (!url)
        return E_POINTER;
    *url = SysAllocStringLen(movie_.c_str(), static_cast<UINT>(movie_.size()));
    return *url ? S_OK : E_OUTOFMEMORY;
}

class ChartFactory final : public IClassFactory {
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IClassFactory))
            return E_NOINTERFACE;
        *out = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
    STDMETHODIMP_(ULONG) Release() override {
        const ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        // GDI+ starts with the first chart, not with the program: most runs draw none.
        if (!gdiplus_) {
            Gdiplus::GdiplusStartupInput input;
            if (Gdiplus::GdiplusStartup(&gdiplus_, &input, nullptr) != Gdiplus::Ok)
                gdiplus_ = 0;
        }
        // The control takes a factory reference through FactoryHold, so the factory and its GDI+
        // session last while any control lives.
        ChartControl* control = new (std::nothrow) ChartControl(this);
        if (!control)
            return E_OUTOFMEMORY;
        // QueryInterface adds the caller's reference, then Release drops the creation one. On
        // success the count goes 1, 2, 1; on failure it goes from 1 to 0 and the control is
        // deleted.
        const HRESULT result = control->QueryInterface(iid, out);
        control->Release();
        return result;
    }
    // Locking is not tracked; the factory lives on its references alone.
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }

private:
    // GDI+ stops only when the last reference, from the registration or any control, is gone.
    ~ChartFactory() {
        if (gdiplus_)
            Gdiplus::GdiplusShutdown(gdiplus_);
    }
    ULONG references_ = 1;
    ULONG_PTR gdiplus_ = 0;
};

} // namespace

ChartComponentRegistration::ChartComponentRegistration() {
    // An allocation failure leaves cookie_ at 0, so Registered reports false.
    ChartFactory* factory = new (std::nothrow) ChartFactory();
    if (!factory)
        return;
    // REGCLS_MULTIPLEUSE lets the one factory make any number of controls. On failure the cookie
    // is reset to 0.
    if (FAILED(CoRegisterClassObject(kChartComponentClass, factory, CLSCTX_INPROC_SERVER,
                                     REGCLS_MULTIPLEUSE, &cookie_)))
        cookie_ = 0;
    // The registration holds its own reference while it lasts.
    factory->Release();
}

ChartComponentRegistration::~ChartComponentRegistration() {
    // Revoking drops COM's reference; the factory then lives on only while some control holds it.
    if (cookie_)
        CoRevokeClassObject(cookie_);
}

} // namespace tesvo::charts
