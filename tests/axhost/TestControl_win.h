#pragma once
// A small ActiveX control of the test program itself, registered for this process only
// (CoRegisterClassObject: nothing goes to the registry), that does what a real control
// does with its container and records every call the host makes into it.
//
// The control embeds through IOleObject and IPersistStorage, activates in place with a
// window of its own over the rectangle its site gives, offers formats and data advice
// (IDataObject), a view (IViewObject), one connection point for its events, and an
// active object for keys. The view, data and active-object parts are separate objects
// that record their own final release, so the order in which the host lets them go
// shows. Records are read from other threads too, so they are locked.
#include <windows.h>
#include <ole2.h>
#include <ocidl.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tesvo::test {

class TestControl;

// {5E3C9B4A-7D21-4F0E-9A43-1C2B3D4E5F60}
inline constexpr CLSID kTestControlClass = {
    0x5e3c9b4a, 0x7d21, 0x4f0e, {0x9a, 0x43, 0x1c, 0x2b, 0x3d, 0x4e, 0x5f, 0x60}};
// The test control's events. {5E3C9B4A-7D21-4F0E-9A43-1C2B3D4E5F61}
inline constexpr IID kTestEvents = {
    0x5e3c9b4a, 0x7d21, 0x4f0e, {0x9a, 0x43, 0x1c, 0x2b, 0x3d, 0x4e, 0x5f, 0x61}};
inline constexpr const wchar_t kTestControlText[] = L"{5E3C9B4A-7D21-4F0E-9A43-1C2B3D4E5F60}";

struct ControlOptions {
    IID events = kTestEvents;
    unsigned formats = 3;          // formats the data object offers (cfFormat 1, 2, 3...)
    bool refuseDrawCache = false;  // OleCreate with draw rendering fails, without succeeds
    bool refuseDataAdvice = false; // DAdvise fails
    bool usesKeys = false;         // the active object takes every key it is given
};

// What happened to the test controls of one registration, in order.
class ControlLog {
public:
    void Add(const std::string& entry);
    std::vector<std::string> Entries() const;
    // Entries starting with `prefix`.
    std::vector<std::string> Starting(const std::string& prefix) const;
    size_t Count(const std::string& prefix) const { return Starting(prefix).size(); }
    void Clear();

    int Created() const;
    int Alive() const;
    // The newest control still alive; null when none.
    TestControl* Newest() const;
    void Born(TestControl* control);
    void Died(TestControl* control);

private:
    mutable std::mutex lock_;
    std::vector<std::string> entries_;
    int created_ = 0;
    std::vector<TestControl*> alive_;
};

// Creates test controls (or controls of a derived kind) for a class identifier while
// it lives, in the apartment of the thread that made it.
class ControlRegistration {
public:
    using Maker = std::function<TestControl*(std::shared_ptr<ControlLog>, const ControlOptions&)>;
    ControlRegistration(const CLSID& classId, ControlOptions options = {}, Maker maker = nullptr);
    // A class whose creation always fails.
    static std::unique_ptr<ControlRegistration> Refusing(const CLSID& classId);
    ~ControlRegistration();
    ControlRegistration(const ControlRegistration&) = delete;
    ControlRegistration& operator=(const ControlRegistration&) = delete;

    bool Registered() const { return cookie_ != 0; }
    ControlLog& Log() { return *log_; }

private:
    ControlRegistration() = default;
    std::shared_ptr<ControlLog> log_ = std::make_shared<ControlLog>();
    IClassFactory* factory_ = nullptr;
    DWORD cookie_ = 0;
};

// Makes one test control outside any registration, for `AXM_ATTACH`.
TestControl* MakeTestControl(std::shared_ptr<ControlLog> log, ControlOptions options = {});

class TestControl : public IOleObject,
                    public IPersistStorage,
                    public IOleInPlaceObject,
                    public IConnectionPointContainer,
                    public IOleCache {
public:
    TestControl(std::shared_ptr<ControlLog> log, ControlOptions options);
    virtual ~TestControl();

    // Calls the connected sink's Invoke; false when nothing is connected.
    bool Fire(DISPID id, DISPPARAMS& parameters);
    bool Connected() const { return sink_ != nullptr; }
    HWND Window() const { return window_; }
    IOleClientSite* Site() const { return site_; }
    const OLEINPLACEFRAMEINFO& FrameInfo() const { return frameInfo_; }
    IUnknown* Unknown() { return static_cast<IOleObject*>(this); }

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    // IOleObject
    STDMETHODIMP SetClientSite(IOleClientSite* site) override;
    STDMETHODIMP GetClientSite(IOleClientSite** site) override;
    STDMETHODIMP SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
    STDMETHODIMP Close(DWORD option) override;
    STDMETHODIMP SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    STDMETHODIMP InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP GetClipboardData(DWORD, IDataObject**) override { return E_NOTIMPL; }
    STDMETHODIMP DoVerb(LONG verb, LPMSG, IOleClientSite* site, LONG, HWND parent,
                        LPCRECT rect) override;
    STDMETHODIMP EnumVerbs(IEnumOLEVERB**) override { return E_NOTIMPL; }
    STDMETHODIMP Update() override { return S_OK; }
    STDMETHODIMP IsUpToDate() override { return S_OK; }
    STDMETHODIMP GetUserClassID(CLSID* classId) override;
    STDMETHODIMP GetUserType(DWORD, LPOLESTR*) override { return E_NOTIMPL; }
    STDMETHODIMP SetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
    STDMETHODIMP GetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
    STDMETHODIMP Advise(IAdviseSink* sink, DWORD* cookie) override;
    STDMETHODIMP Unadvise(DWORD cookie) override;
    STDMETHODIMP EnumAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
    STDMETHODIMP GetMiscStatus(DWORD, DWORD* status) override;
    STDMETHODIMP SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

    // IPersistStorage
    STDMETHODIMP GetClassID(CLSID* classId) override { return GetUserClassID(classId); }
    STDMETHODIMP IsDirty() override { return S_FALSE; }
    STDMETHODIMP InitNew(IStorage*) override;
    STDMETHODIMP Load(IStorage*) override { return S_OK; }
    STDMETHODIMP Save(IStorage*, BOOL) override { return S_OK; }
    STDMETHODIMP SaveCompleted(IStorage*) override { return S_OK; }
    STDMETHODIMP HandsOffStorage() override { return S_OK; }

    // IOleInPlaceObject
    STDMETHODIMP GetWindow(HWND* window) override;
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP InPlaceDeactivate() override;
    STDMETHODIMP UIDeactivate() override;
    STDMETHODIMP SetObjectRects(LPCRECT position, LPCRECT clip) override;
    STDMETHODIMP ReactivateAndUndo() override { return E_NOTIMPL; }

    // IConnectionPointContainer
    STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
    STDMETHODIMP FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;

    // IOleCache (offered only with refuseDrawCache)
    STDMETHODIMP Cache(FORMATETC*, DWORD, DWORD*) override;
    STDMETHODIMP Uncache(DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP EnumCache(IEnumSTATDATA**) override { return E_NOTIMPL; }
    STDMETHODIMP InitCache(IDataObject*) override { return E_NOTIMPL; }
    STDMETHODIMP SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }

    // What the parts, the connection point and the window report back.
    void Record(const std::string& entry) { log_->Add(entry); }
    // A message the control posted to its own window (WM_APP, with `what`) arrived.
    virtual void OnPosted(WPARAM /*what*/) {}
    const ControlOptions& Options() const { return options_; }
    void SetSink(IDispatch* sink);

protected:
    // A derived control's own interfaces; null when it has none for `iid`.
    virtual void* MoreInterfaces(REFIID) { return nullptr; }
    // Called when activated in place, with its window made.
    virtual void OnActivated() {}

private:
    HRESULT ActivateInPlace(IOleClientSite* site);

    ULONG references_ = 1;
    std::shared_ptr<ControlLog> log_;
    ControlOptions options_;
    IOleClientSite* site_ = nullptr;
    IAdviseSink* adviseSink_ = nullptr;
    IOleInPlaceSite* inPlaceSite_ = nullptr;
    IConnectionPoint* point_ = nullptr;
    IDispatch* sink_ = nullptr;
    HWND window_ = nullptr;
    OLEINPLACEFRAMEINFO frameInfo_{};
    // The parts made on demand; each says when it goes (PartGone).
    IUnknown* view_ = nullptr;
    IUnknown* data_ = nullptr;

public:
    void PartGone(IUnknown* part) {
        if (part == view_)
            view_ = nullptr;
        if (part == data_)
            data_ = nullptr;
    }
};

// "l,t,r,b" of a rectangle, as the records write it.
std::string RectText(const RECT& rect);

} // namespace tesvo::test
