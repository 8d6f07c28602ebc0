/*
 * Provides a fake in-process ActiveX control for host tests, recording each call a host makes into
 * a shared ControlLog so tests can check the order and arguments of those calls. TestControl
 * itself answers for IOleObject, IPersistStorage, IOleInPlaceObject and IConnectionPointContainer,
 * and for IOleCache when refuseDrawCache is set. It hands out separate reference-counted parts
 * (view, data, active object, connection point) that hold a reference on the control and route
 * other queries back to it. ControlRegistration puts a class factory into COM, so creating the
 * class builds a TestControl from stored options and log. In-place activation creates a child
 * window that points back at the control through its user data.
 */
#include "axhost/TestControl_win.h"

#include <olectl.h>

#include <algorithm>
#include <new>

namespace tesvo::test {
namespace {

// Formats in uppercase hex without a prefix, e.g. 0x100 gives "100"; 16 chars hold the 8 digits of
// a 32-bit unsigned long plus the terminator.
std::string Hex(unsigned long value) {
    char text[16];
    wsprintfA(text, "%lX", value);
    return text;
}

// ---- Small COM objects of the control ----

// Reference counting shared by the small objects below.
template <class Interface> class Counted : public Interface {
public:
    STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
    STDMETHODIMP_(ULONG) Release() override {
        const ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    virtual ~Counted() = default;
    // Serves QueryInterface for objects exposing only IUnknown and one interface; *out is cleared
    // first so a refused query leaves null, and the AddRef gives the caller its own reference.
    HRESULT Answer(REFIID iid, const IID& own, void** out) {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, own))
            return E_NOINTERFACE;
        *out = static_cast<Interface*>(this);
        AddRef();
        return S_OK;
    }

private:
    // Starts at one so a freshly created object already carries its creator's reference;
    // EnumFormatEtc and FindConnectionPoint hand that reference straight to the caller.
    ULONG references_ = 1;
};

// A part of the control that is an object of its own: it keeps the control alive,
// answers for the control's other interfaces, and records its own final release.
template <class Interface> class Part : public Counted<Interface> {
public:
    // Taking a control reference here and dropping it in the destructor keeps the control alive as
    // long as any part, e.g. while a host holds only the IViewObject.
    Part(TestControl& control, const char* name) : control_(control), name_(name) {
        control_.AddRef();
    }
    // Only the part's own IID is answered by the part; every other IID, IUnknown included, goes to
    // the control, so all parts share the control's identity.
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
        if (!out)
            return E_POINTER;
        if (IsEqualIID(iid, Own())) {
            *out = static_cast<Interface*>(this);
            this->AddRef();
            return S_OK;
        }
        return control_.QueryInterface(iid, out);
    }

protected:
    // Records before releasing because that release may delete the control and its log; derived
    // destructors call PartGone earlier, while this reference still holds the control.
    ~Part() override {
        control_.Record(std::string("released:") + name_);
        control_.Release();
    }
    virtual const IID& Own() const = 0;
    TestControl& control_;

private:
    // The pointer is kept, not copied; every constructor passes a string literal.
    const char* name_;
};

class FormatList final : public Counted<IEnumFORMATETC> {
public:
    // Yields count formats numbered 1..count, each for content aspect on global memory.
    explicit FormatList(unsigned count) : count_(count) {}
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
        return Answer(iid, IID_IEnumFORMATETC, out);
    }
    // With count 3, two calls of Next(2) give formats 1,2 with S_OK, then 3 with S_FALSE and
    // fetched 1; formats must have room for wanted entries.
    STDMETHODIMP Next(ULONG wanted, FORMATETC* formats, ULONG* fetched) override {
        ULONG given = 0;
        while (given < wanted && next_ < count_) {
            formats[given] = FORMATETC{static_cast<CLIPFORMAT>(next_ + 1), nullptr,
                                       DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
            ++given;
            ++next_;
        }
        if (fetched)
            *fetched = given;
        return given == wanted ? S_OK : S_FALSE;
    }
    STDMETHODIMP Skip(ULONG count) override {
        // Clamps at the end: count 3, next_ 1, Skip(5) sets next_ to 3 and returns S_FALSE.
        next_ = std::min(count_, next_ + static_cast<unsigned>(count));
        return next_ < count_ ? S_OK : S_FALSE;
    }
    STDMETHODIMP Reset() override {
        next_ = 0;
        return S_OK;
    }
    STDMETHODIMP Clone(IEnumFORMATETC**) override { return E_NOTIMPL; }

private:
    unsigned count_;
    unsigned next_ = 0;
};

class ViewPart final : public Part<IViewObject> {
public:
    explicit ViewPart(TestControl& control) : Part(control, "view") {}
    STDMETHODIMP Draw(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, HDC, LPCRECTL, LPCRECTL,
                      BOOL(STDMETHODCALLTYPE*)(ULONG_PTR), ULONG_PTR) override {
        return E_NOTIMPL;
    }
    STDMETHODIMP GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE**) override {
        return E_NOTIMPL;
    }
    STDMETHODIMP Freeze(DWORD, LONG, void*, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP Unfreeze(DWORD) override { return E_NOTIMPL; }
    // Records e.g. "SetAdvise:1" or "SetAdvise:1:null"; AddRef before Release keeps a repeated
    // sink from reaching zero, and the sink is held until the next call or destruction.
    STDMETHODIMP SetAdvise(DWORD aspects, DWORD, IAdviseSink* sink) override {
        control_.Record(std::string("SetAdvise:") + std::to_string(aspects) +
                        (sink ? "" : ":null"));
        if (sink)
            sink->AddRef();
        if (sink_)
            sink_->Release();
        sink_ = sink;
        return S_OK;
    }
    STDMETHODIMP GetAdvise(DWORD*, DWORD*, IAdviseSink**) override { return E_NOTIMPL; }

private:
    // The sink is released and PartGone called while the base class still holds the control
    // reference.
    ~ViewPart() override {
        if (sink_)
            sink_->Release();
        control_.PartGone(this);
    }
    const IID& Own() const override { return IID_IViewObject; }
    IAdviseSink* sink_ = nullptr;
};

class DataPart final : public Part<IDataObject> {
public:
    explicit DataPart(TestControl& control) : Part(control, "data") {}
    STDMETHODIMP GetData(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    STDMETHODIMP QueryGetData(FORMATETC*) override { return E_NOTIMPL; }
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
    STDMETHODIMP SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    // Each call returns a new list of Options().formats entries whose one reference goes to the
    // caller.
    STDMETHODIMP EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override {
        control_.Record("EnumFormatEtc:" + std::to_string(direction));
        *formats = new FormatList(control_.Options().formats);
        return S_OK;
    }
    // Fails when refuseDataAdvice is set or the sink is null; otherwise hands out cookies 1001,
    // 1002, ... in order; the sink itself is not kept.
    STDMETHODIMP DAdvise(FORMATETC* format, DWORD, IAdviseSink* sink, DWORD* cookie) override {
        control_.Record("DAdvise:" + std::to_string(format->cfFormat));
        if (control_.Options().refuseDataAdvice || !sink)
            return E_FAIL;
        *cookie = ++lastCookie_ + 1000;
        return S_OK;
    }
    // Any cookie is accepted and only recorded.
    STDMETHODIMP DUnadvise(DWORD cookie) override {
        control_.Record("DUnadvise:" + std::to_string(cookie));
        return S_OK;
    }
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }

private:
    ~DataPart() override { control_.PartGone(this); }
    const IID& Own() const override { return IID_IDataObject; }
    DWORD lastCookie_ = 0;
};

class ActivePart final : public Part<IOleInPlaceActiveObject> {
public:
    explicit ActivePart(TestControl& control) : Part(control, "active") {}
    STDMETHODIMP GetWindow(HWND* window) override { return control_.GetWindow(window); }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    // Records e.g. "TranslateAccelerator:100:9" for WM_KEYDOWN with VK_TAB; S_OK claims the key
    // when usesKeys is set, S_FALSE leaves it to the host.
    STDMETHODIMP TranslateAccelerator(LPMSG message) override {
        control_.Record("TranslateAccelerator:" + Hex(message->message) + ":" +
                        Hex(static_cast<unsigned long>(message->wParam)));
        return control_.Options().usesKeys ? S_OK : S_FALSE;
    }
    STDMETHODIMP OnFrameWindowActivate(BOOL) override { return S_OK; }
    STDMETHODIMP OnDocWindowActivate(BOOL) override { return S_OK; }
    STDMETHODIMP ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
    STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }

private:
    const IID& Own() const override { return IID_IOleInPlaceActiveObject; }
};

// The control's one connection point; the sink it gets is kept by the control.
class EventPoint final : public Part<IConnectionPoint> {
public:
    explicit EventPoint(TestControl& control) : Part(control, "point") {}
    STDMETHODIMP GetConnectionInterface(IID* iid) override {
        *iid = control_.Options().events;
        return S_OK;
    }
    // Goes through the control's QueryInterface, so the caller gets a reference on the control.
    STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** container) override {
        return control_.QueryInterface(IID_IConnectionPointContainer,
                                       reinterpret_cast<void**>(container));
    }
    // A sink is asked for the events' own interface, as real controls ask.
    STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) override {
        IDispatch* events = nullptr;
        // A null sink, or one without the events interface, is refused with "Connect:refused".
        if (!sink || FAILED(sink->QueryInterface(control_.Options().events,
                                                 reinterpret_cast<void**>(&events)))) {
            control_.Record("Connect:refused");
            return CONNECT_E_CANNOTCONNECT;
        }
        control_.Record("Connect");
        // SetSink takes its own reference, so the one from QueryInterface is dropped next; a
        // second Advise replaces the first sink, yet both get cookie 5.
        control_.SetSink(events);
        events->Release();
        *cookie = 5;
        return S_OK;
    }
    STDMETHODIMP Unadvise(DWORD cookie) override {
        control_.Record("Disconnect:" + std::to_string(cookie));
        // Only cookie 5 is known; anything else is refused and the sink stays.
        if (cookie != 5)
            return CONNECT_E_NOCONNECTION;
        control_.SetSink(nullptr);
        return S_OK;
    }
    STDMETHODIMP EnumConnections(IEnumConnections**) override { return E_NOTIMPL; }

private:
    const IID& Own() const override { return IID_IConnectionPoint; }
};

// ---- The control's window ----

constexpr const wchar_t kControlWindowClass[] = L"TesvoTestControl";

// Records the keys that reach it, and whether a dialog asked what it wants of them.
LRESULT CALLBACK ControlWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // User data is zero before ActivateInPlace sets it and after it is cleared ahead of
    // DestroyWindow, so messages then are not recorded or forwarded.
    auto* control = reinterpret_cast<TestControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (control && message == WM_KEYDOWN)
        control->Record("key:" + Hex(static_cast<unsigned long>(wParam)));
    if (control && message == WM_GETDLGCODE)
        control->Record("dlgcode");
    // Posted WM_APP messages reach OnPosted with their wParam and stop here.
    if (control && message == WM_APP) {
        control->OnPosted(wParam);
        return 0;
    }
    // Paints white and returns 1 to report the background erased, with or without a control.
    if (message == WM_ERASEBKGND) {
        RECT client{};
        GetClientRect(window, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client,
                 reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        return 1;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void RegisterControlWindowClass() {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &ControlWindowProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kControlWindowClass;
    // Runs on every activation; repeat registrations of the same class fail and the result is
    // ignored, so the first registration stays in use.
    RegisterClassExW(&windowClass);
}

// ---- The class factory ----

class Factory final : public Counted<IClassFactory> {
public:
    using Make = std::function<TestControl*()>;
    explicit Factory(Make make) : make_(std::move(make)) {}
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
        return Answer(iid, IID_IClassFactory, out);
    }
    // Aggregation is refused and a factory without a maker gives E_FAIL; otherwise the maker's
    // reference is dropped after the query, so on success the caller holds the only one and on
    // failure the control is deleted at once.
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
        *out = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        if (!make_)
            return E_FAIL;
        TestControl* control = make_();
        const HRESULT result = control->QueryInterface(iid, out);
        control->Release();
        return result;
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }

private:
    Make make_;
};

} // namespace

// ---- ControlLog ----

void ControlLog::Add(const std::string& entry) {
    // Every ControlLog method takes lock_, so controls can record while a test reads; Entries
    // returns a copy.
    std::lock_guard<std::mutex> hold(lock_);
    entries_.push_back(entry);
}

std::vector<std::string> ControlLog::Entries() const {
    std::lock_guard<std::mutex> hold(lock_);
    return entries_;
}

std::vector<std::string> ControlLog::Starting(const std::string& prefix) const {
    std::lock_guard<std::mutex> hold(lock_);
    std::vector<std::string> found;
    // compare checks only the first prefix.size() chars: "DoVerb:" matches "DoVerb:-5:0,0,10,10",
    // shorter entries never match, and an empty prefix matches all.
    for (const std::string& entry : entries_)
        if (entry.compare(0, prefix.size(), prefix) == 0)
            found.push_back(entry);
    return found;
}

void ControlLog::Clear() {
    std::lock_guard<std::mutex> hold(lock_);
    // Only entries are cleared; the created count and the alive list stay.
    entries_.clear();
}

int ControlLog::Created() const {
    std::lock_guard<std::mutex> hold(lock_);
    return created_;
}

int ControlLog::Alive() const {
    std::lock_guard<std::mutex> hold(lock_);
    return static_cast<int>(alive_.size());
}

TestControl* ControlLog::Newest() const {
    std::lock_guard<std::mutex> hold(lock_);
    // Returns the most recently born control still alive, without adding a reference.
    return alive_.empty() ? nullptr : alive_.back();
}

void ControlLog::Born(TestControl* control) {
    std::lock_guard<std::mutex> hold(lock_);
    ++created_;
    alive_.push_back(control);
}

void ControlLog::Died(TestControl* control) {
    std::lock_guard<std::mutex> hold(lock_);
    // Removes every occurrence of the pointer from the alive list.
    alive_.erase(std::remove(alive_.begin(), alive_.end(), control), alive_.end());
}

std::string RectText(const RECT& rect) {
    // {0,0,100,50} gives "0,0,100,50".
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
           std::to_string(rect.right) + "," + std::to_string(rect.bottom);
}

// ---- ControlRegistration ----

ControlRegistration::ControlRegistration(const CLSID& classId, ControlOptions options,
                                         Maker maker) {
    // Without a maker, a plain TestControl is built.
    if (!maker)
        maker = [](std::shared_ptr<ControlLog> log, const ControlOptions& o) {
            return new TestControl(std::move(log), o);
        };
    std::shared_ptr<ControlLog> log = log_;
    // The lambda copies log and options, so each made control shares this registration's log and
    // later option changes have no effect.
    factory_ = new Factory([log, options, maker] { return maker(log, options); });
    if (FAILED(CoRegisterClassObject(classId, factory_, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                                     &cookie_)))
        cookie_ = 0;
}

std::unique_ptr<ControlRegistration> ControlRegistration::Refusing(const CLSID& classId) {
    std::unique_ptr<ControlRegistration> registration(new ControlRegistration());
    // This factory has no maker, so its CreateInstance returns E_FAIL.
    registration->factory_ = new Factory(nullptr);
    if (FAILED(CoRegisterClassObject(classId, registration->factory_, CLSCTX_INPROC_SERVER,
                                     REGCLS_MULTIPLEUSE, &registration->cookie_)))
        registration->cookie_ = 0;
    return registration;
}

ControlRegistration::~ControlRegistration() {
    // Revokes first so COM drops its references, then releases the registration's own.
    if (cookie_)
        CoRevokeClassObject(cookie_);
    factory_->Release();
}

TestControl* MakeTestControl(std::shared_ptr<ControlLog> log, ControlOptions options) {
    // The control starts with one reference, owned by the caller.
    return new TestControl(std::move(log), options);
}

// ---- TestControl ----

TestControl::TestControl(std::shared_ptr<ControlLog> log, ControlOptions options)
    : log_(std::move(log)), options_(options) {
    log_->Born(this);
}

TestControl::~TestControl() {
    if (window_) {
        // Cleared before DestroyWindow so the window procedure no longer reaches a control being
        // destroyed.
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
    SetSink(nullptr);
    if (adviseSink_)
        adviseSink_->Release();
    if (inPlaceSite_)
        inPlaceSite_->Release();
    if (site_)
        site_->Release();
    // Recorded before Died so the entry exists by the time Alive drops.
    log_->Add("released:control");
    log_->Died(this);
}

STDMETHODIMP TestControl::QueryInterface(REFIID iid, void** out) {
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IOleObject))
        *out = static_cast<IOleObject*>(this);
    else if (IsEqualIID(iid, IID_IPersistStorage) || IsEqualIID(iid, IID_IPersist))
        *out = static_cast<IPersistStorage*>(this);
    else if (IsEqualIID(iid, IID_IOleInPlaceObject) || IsEqualIID(iid, IID_IOleWindow))
        *out = static_cast<IOleInPlaceObject*>(this);
    else if (IsEqualIID(iid, IID_IConnectionPointContainer))
        *out = static_cast<IConnectionPointContainer*>(this);
    else if (options_.refuseDrawCache && IsEqualIID(iid, IID_IOleCache))
        *out = static_cast<IOleCache*>(this);
    else if (IsEqualIID(iid, IID_IViewObject)) {
        // A part is made lazily and reused while it lives; a new one's first reference goes to the
        // caller and it already took its own reference on the control, so this returns early,
        // skipping the AddRef below.
        if (view_)
            view_->AddRef();
        else
            view_ = new ViewPart(*this);
        *out = static_cast<IViewObject*>(static_cast<ViewPart*>(view_));
        return S_OK;
    } else if (IsEqualIID(iid, IID_IDataObject)) {
        if (data_)
            data_->AddRef();
        else
            data_ = new DataPart(*this);
        *out = static_cast<IDataObject*>(static_cast<DataPart*>(data_));
        return S_OK;
    } else
        *out = MoreInterfaces(iid);
    if (!*out)
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) TestControl::AddRef() {
    return ++references_;
}

STDMETHODIMP_(ULONG) TestControl::Release() {
    const ULONG left = --references_;
    if (left == 0)
        delete this;
    return left;
}

STDMETHODIMP TestControl::SetClientSite(IOleClientSite* site) {
    Record(site ? "SetClientSite" : "SetClientSite:null");
    // AddRef before Release keeps setting the same site again from freeing it.
    if (site)
        site->AddRef();
    if (site_)
        site_->Release();
    site_ = site;
    return S_OK;
}

STDMETHODIMP TestControl::GetClientSite(IOleClientSite** site) {
    *site = site_;
    if (site_)
        site_->AddRef();
    // With no site the caller gets null and E_FAIL.
    return site_ ? S_OK : E_FAIL;
}

STDMETHODIMP TestControl::Close(DWORD option) {
    Record("Close:" + std::to_string(option));
    return S_OK;
}

STDMETHODIMP TestControl::DoVerb(LONG verb, LPMSG, IOleClientSite* site, LONG, HWND, LPCRECT rect) {
    // Records e.g. "DoVerb:-5:0,0,200,100"; only OLEIVERB_INPLACEACTIVATE activates, other verbs
    // return the success code OLEOBJ_S_INVALIDVERB.
    Record("DoVerb:" + std::to_string(verb) + ":" + (rect ? RectText(*rect) : "null"));
    if (verb != OLEIVERB_INPLACEACTIVATE)
        return OLEOBJ_S_INVALIDVERB;
    // A site passed to DoVerb takes priority over the stored client site.
    return ActivateInPlace(site ? site : site_);
}

// As a control does: it asks its site for the in-place site, whether it may activate,
// and where; makes its window there and gives the frame its active object.
HRESULT TestControl::ActivateInPlace(IOleClientSite* site) {
    // Already active: nothing more is done.
    if (window_)
        return S_OK;
    IOleInPlaceSite* inPlaceSite = nullptr;
    if (!site ||
        FAILED(site->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(&inPlaceSite)))) {
        Record("NoInPlaceSite");
        return E_NOINTERFACE;
    }
    // Only S_OK allows activation; S_FALSE refuses as any failure does.
    if (inPlaceSite->CanInPlaceActivate() != S_OK) {
        Record("CannotInPlaceActivate");
        inPlaceSite->Release();
        return E_FAIL;
    }
    // OnInPlaceActivate comes before GetWindow and GetWindowContext, in the order the in-place
    // protocol expects.
    inPlaceSite->OnInPlaceActivate();
    HWND parent = nullptr;
    inPlaceSite->GetWindow(&parent);
    IOleInPlaceFrame* frame = nullptr;
    IOleInPlaceUIWindow* document = nullptr;
    RECT position{};
    RECT clip{};
    // Reset with cb set before the call, since the site reads cb and fills the rest.
    frameInfo_ = OLEINPLACEFRAMEINFO{};
    frameInfo_.cb = sizeof(frameInfo_);
    inPlaceSite->GetWindowContext(&frame, &document, &position, &clip, &frameInfo_);
    Record("WindowContext:" + RectText(position) + ":" + RectText(clip) +
           (document ? ":document" : ":no document"));
    RegisterControlWindowClass();
    // Position {10,20,110,70} gives a 100 by 50 child at (10,20) inside the site's window.
    window_ = CreateWindowExW(0, kControlWindowClass, L"", WS_CHILD | WS_VISIBLE, position.left,
                              position.top, position.right - position.left,
                              position.bottom - position.top, parent, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    // Set only after creation, so messages sent during CreateWindowExW are not recorded.
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    if (frame) {
        ActivePart* active = new ActivePart(*this);
        // The frame takes its own reference if it keeps the object; the creation reference is
        // dropped right after.
        frame->SetActiveObject(active, L"test");
        active->Release();
        frame->Release();
    }
    if (document)
        document->Release();
    // The reference from QueryInterface is kept until InPlaceDeactivate or destruction;
    // OnActivated runs last, once all state is set.
    inPlaceSite_ = inPlaceSite;
    Record("InPlaceActive");
    OnActivated();
    return S_OK;
}

STDMETHODIMP TestControl::GetUserClassID(CLSID* classId) {
    *classId = kTestControlClass;
    return S_OK;
}

STDMETHODIMP TestControl::Advise(IAdviseSink* sink, DWORD* cookie) {
    Record("Advise");
    if (sink)
        sink->AddRef();
    if (adviseSink_)
        adviseSink_->Release();
    adviseSink_ = sink;
    *cookie = 7;
    return S_OK;
}

STDMETHODIMP TestControl::Unadvise(DWORD cookie) {
    Record("Unadvise:" + std::to_string(cookie));
    // The cookie is ignored; whatever sink is held is dropped.
    if (adviseSink_)
        adviseSink_->Release();
    adviseSink_ = nullptr;
    return S_OK;
}

STDMETHODIMP TestControl::GetMiscStatus(DWORD, DWORD* status) {
    *status = OLEMISC_SETCLIENTSITEFIRST | OLEMISC_INSIDEOUT | OLEMISC_ACTIVATEWHENVISIBLE;
    return S_OK;
}

STDMETHODIMP TestControl::InitNew(IStorage* storage) {
    // Null storage is accepted and only recorded differently.
    Record(storage ? "InitNew" : "InitNew:null");
    return S_OK;
}

STDMETHODIMP TestControl::GetWindow(HWND* window) {
    *window = window_;
    // Null with E_FAIL until activation creates the window.
    return window_ ? S_OK : E_FAIL;
}

STDMETHODIMP TestControl::InPlaceDeactivate() {
    Record("InPlaceDeactivate");
    // The window goes first, then the site is told and released; a second call only records.
    if (window_) {
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
        window_ = nullptr;
    }
    if (inPlaceSite_) {
        inPlaceSite_->OnInPlaceDeactivate();
        inPlaceSite_->Release();
        inPlaceSite_ = nullptr;
    }
    return S_OK;
}

STDMETHODIMP TestControl::UIDeactivate() {
    Record("UIDeactivate");
    return S_OK;
}

STDMETHODIMP TestControl::SetObjectRects(LPCRECT position, LPCRECT clip) {
    Record("SetObjectRects:" + RectText(*position) + ":" + RectText(*clip));
    // Only the position moves the window, and only while active; the clip is just recorded.
    if (window_)
        MoveWindow(window_, position->left, position->top, position->right - position->left,
                   position->bottom - position->top, TRUE);
    return S_OK;
}

STDMETHODIMP TestControl::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
    *point = nullptr;
    // Every call for the events IID creates a new EventPoint, its reference going to the caller;
    // all share the control's single sink.
    if (!IsEqualIID(iid, options_.events))
        return CONNECT_E_NOCONNECTION;
    *point = new EventPoint(*this);
    return S_OK;
}

STDMETHODIMP TestControl::Cache(FORMATETC*, DWORD, DWORD*) {
    // Only reachable when refuseDrawCache exposes IOleCache; every request is refused.
    Record("Cache:refused");
    return E_FAIL;
}

void TestControl::SetSink(IDispatch* sink) {
    // AddRef before Release so passing the current sink again does not free it.
    if (sink)
        sink->AddRef();
    if (sink_)
        sink_->Release();
    sink_ = sink;
}

bool TestControl::Fire(DISPID id, DISPPARAMS& parameters) {
    if (!sink_)
        return false;
    IDispatch* sink = sink_;
    // The extra reference keeps the sink alive if it disconnects during its own Invoke; Invoke's
    // result is ignored, so true means only that a sink was connected.
    sink->AddRef();
    sink->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters, nullptr, nullptr,
                 nullptr);
    sink->Release();
    return true;
}

} // namespace tesvo::test
