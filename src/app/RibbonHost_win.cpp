/*
 * Connects the Windows Ribbon framework to the main window. Ribbon::SetUp creates the framework,
 * gives it a RibbonHost as the application object and loads the markup. The framework then asks
 * the host for a RibbonCommand for each command and calls the host and those commands back. Each
 * callback becomes a RibbonEvent on the stack, sent synchronously to the main window with the
 * registered message. The host also holds one reference to the ribbon view from its creation to
 * its destruction and finds the framework's dock window at each size change; every command keeps
 * the host alive.
 */
#include "app/RibbonHost_win.h"

#include <new>

#include "app/BuiltCommands.h"

namespace tesvo {
namespace {

using namespace ribbon_codes;

// One command of the ribbon: it remembers its id and type and hands the framework's
// calls to the host, which it keeps alive while it exists.
class RibbonCommand final : public ribbon::CommandHandler {
public:
    // The host is AddRef'd here and released in the destructor, so the host outlives every command
    // the framework still holds.
    RibbonCommand(RibbonHost* host, UINT32 id, int type) : host_(host), id_(id), type_(type) {
        host_->AddRef();
    }
    RibbonCommand(const RibbonCommand&) = delete;
    RibbonCommand& operator=(const RibbonCommand&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object)
            return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, ribbon::kCommandHandlerInterface)) {
            *object = static_cast<ribbon::CommandHandler*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // references_ starts at 1 for the pointer that OnCreateUICommand hands to the framework. The
    // command deletes itself when the count reaches 0.
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references_); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT STDMETHODCALLTYPE Execute(UINT32 commandId, int verb, const PROPERTYKEY* key,
                                      const PROPVARIANT* currentValue,
                                      ribbon::SimplePropertySet* executionProperties) override {
        RibbonEvent event;
        event.id = commandId;
        event.commandType = static_cast<UINT32>(type_);
        event.verb = static_cast<UINT32>(verb);
        event.key = key;
        event.currentValue = currentValue;
        event.executionProperties = executionProperties;
        // SendMessageW runs the window's handler before it returns, so this stack record and the
        // framework's pointers in it stay valid throughout. The handler's result is dropped, and
        // S_OK is returned whatever it was.
        host_->Send(event);
        return S_OK;
    }

    // The window hears of every property update and ignores it. The framework's
    // question whether the button is enabled is answered here: not for a command whose
    // window this version lacks. Every other property keeps the framework's value,
    // which a handler says with E_NOTIMPL.
    HRESULT STDMETHODCALLTYPE UpdateProperty(UINT32 commandId, const PROPERTYKEY& key,
                                             const PROPVARIANT* currentValue,
                                             PROPVARIANT* newValue) override {
        RibbonEvent event;
        event.id = commandId;
        event.commandType = static_cast<UINT32>(type_);
        event.key = &key;
        event.currentValue = currentValue;
        // This flag makes RouteRibbonEvent ignore the event whatever its verb, since the verb
        // stays 0 here.
        event.isUpdateProperty = true;
        host_->Send(event);
        // A null newValue leaves nothing to fill, so that call also falls through to E_NOTIMPL.
        if (newValue && IsEqualPropertyKey(key, ribbon::kEnabledKey)) {
            PropVariantInit(newValue);
            newValue->vt = VT_BOOL;
            newValue->boolVal =
                IsCommandBuilt(static_cast<int>(commandId)) ? VARIANT_TRUE : VARIANT_FALSE;
            return S_OK;
        }
        return E_NOTIMPL;
    }

private:
    ~RibbonCommand() { host_->Release(); }
    static bool IsEqualPropertyKey(const PROPERTYKEY& a, const PROPERTYKEY& b) {
        // The format id is compared whole because the framework's keys differ in its first field;
        // the pid alone cannot tell two VT_BOOL keys apart.
        return a.pid == b.pid && IsEqualGUID(a.fmtid, b.fmtid);
    }

    LONG references_ = 1;
    RibbonHost* host_;
    UINT32 id_;
    int type_;
};

} // namespace

UINT RibbonEventMessage() {
    // The static registers the message once per process. The same string yields the same number,
    // so the host and the window agree on it without sharing a constant.
    static const UINT message = RegisterWindowMessageW(L"{E733E4DA-904C-486b-B5FB-6201773D69DE}");
    return message;
}

RibbonEventFacts FactsOf(const RibbonEvent& event) {
    RibbonEventFacts facts;
    // Only view changes set view, so this flag separates them from command callbacks.
    facts.hasView = event.view != nullptr;
    facts.isUpdateProperty = event.isUpdateProperty;
    facts.viewType = event.viewType;
    facts.verb = event.verb;
    facts.commandType = event.commandType;
    return facts;
}

std::optional<int> RibbonHeightOf(const RibbonEvent& event) {
    if (!event.view)
        return std::nullopt;
    ribbon::RibbonView* view = nullptr;
    if (FAILED(event.view->QueryInterface(ribbon::kRibbonInterface,
                                          reinterpret_cast<void**>(&view))) ||
        !view)
        return std::nullopt;
    UINT32 height = 0;
    const HRESULT result = view->GetHeight(&height);
    // The reference from QueryInterface is dropped before the result is checked, so it is released
    // on both paths.
    view->Release();
    if (FAILED(result))
        return std::nullopt;
    return static_cast<int>(height);
}

// ---- RibbonHost ----

RibbonHost::~RibbonHost() {
    // Drops the reference to the ribbon view in case the framework never reported the view's
    // destruction.
    ForgetRibbon();
}

HRESULT RibbonHost::QueryInterface(REFIID iid, void** object) {
    if (!object)
        return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, ribbon::kApplicationInterface)) {
        *object = static_cast<ribbon::Application*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG RibbonHost::AddRef() {
    return InterlockedIncrement(&references_);
}

ULONG RibbonHost::Release() {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0)
        delete this;
    return left;
}

HRESULT RibbonHost::OnViewChanged(UINT32 viewId, int viewType, IUnknown* view, int verb,
                                  INT32 reason) {
    // The kept view is updated before the event goes out, so Send stamps the event with the new
    // state. A creation's event already carries the ribbon; a destruction's carries none.
    switch (OnRibbonViewChanged(static_cast<unsigned>(viewType), static_cast<unsigned>(verb))) {
    case RibbonViewChange::Keep:
        KeepRibbon(view);
        break;
    case RibbonViewChange::Forget:
        ForgetRibbon();
        break;
    case RibbonViewChange::Measure:
        FindDockWindow();
        break;
    case RibbonViewChange::Nothing:
        break;
    }
    RibbonEvent event;
    event.id = viewId;
    event.viewType = static_cast<UINT32>(viewType);
    event.view = view;
    event.verb = static_cast<UINT32>(verb);
    event.reason = reason;
    Send(event);
    return S_OK;
}

HRESULT RibbonHost::OnCreateUICommand(UINT32 commandId, int commandType,
                                      ribbon::CommandHandler** handler) {
    if (!handler)
        return E_POINTER;
    *handler = new (std::nothrow) RibbonCommand(this, commandId, commandType);
    return *handler ? S_OK : E_OUTOFMEMORY;
}

HRESULT RibbonHost::OnDestroyUICommand(UINT32, int, ribbon::CommandHandler*) {
    // The host keeps no list of its commands, so there is nothing to undo here.
    return S_OK;
}

LRESULT RibbonHost::Send(RibbonEvent& event) {
    // These fields are filled in even when the window is gone, so the caller's record is complete
    // either way. A destroyed window is sent nothing, and 0 comes back.
    event.host = this;
    event.framework = framework_;
    event.ribbon = ribbon_;
    if (!IsWindow(window_))
        return 0;
    return SendMessageW(window_, RibbonEventMessage(), reinterpret_cast<WPARAM>(this),
                        reinterpret_cast<LPARAM>(&event));
}

void RibbonHost::KeepRibbon(IUnknown* view) {
    // Releases any earlier view first so that at most one reference is held. The reference
    // QueryInterface adds is the one ForgetRibbon later releases.
    ForgetRibbon();
    if (view)
        view->QueryInterface(ribbon::kRibbonInterface, reinterpret_cast<void**>(&ribbon_));
}

void RibbonHost::ForgetRibbon() {
    if (ribbon_)
        ribbon_->Release();
    ribbon_ = nullptr;
    // The dock window belongs to the view being dropped, so it is forgotten along with it.
    dock_ = nullptr;
}

// The framework docks the ribbon in a child window of its own class; the one as high
// as the ribbon is the ribbon's.
void RibbonHost::FindDockWindow() {
    UINT32 height = 0;
    // Reset first so that a failed height read or a search with no match leaves no stale window.
    dock_ = nullptr;
    if (!ribbon_ || FAILED(ribbon_->GetHeight(&height)))
        return;
    DockSearch search{static_cast<int>(height), nullptr};
    // EnumChildWindows walks every descendant of the main window, not only its direct children.
    EnumChildWindows(window_, &RibbonHost::MatchDockWindow, reinterpret_cast<LPARAM>(&search));
    dock_ = search.found;
}

BOOL CALLBACK RibbonHost::MatchDockWindow(HWND child, LPARAM data) {
    auto* search = reinterpret_cast<DockSearch*>(data);
    wchar_t name[64] = {};
    GetClassNameW(child, name, 64);
    RECT box{};
    GetWindowRect(child, &box);
    // Both the class name and the height must match. Returning FALSE stops the walk at the first
    // hit.
    if (lstrcmpW(name, L"UIRibbonCommandBarDock") == 0 && box.bottom - box.top == search->height) {
        search->found = child;
        return FALSE;
    }
    return TRUE;
}

// ---- Ribbon ----

HRESULT CreateSystemRibbonFramework(ribbon::Framework** framework) {
    // Needs COM initialised on the calling thread. The object may be served in process or by a
    // local server.
    return CoCreateInstance(ribbon::kFrameworkClass, nullptr,
                            CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, ribbon::kFrameworkInterface,
                            reinterpret_cast<void**>(framework));
}

bool Ribbon::SetUp(HWND window, HINSTANCE instance, const wchar_t* markup,
                   const RibbonFrameworkFactory& createFramework) {
    // A second set-up releases what the first one made before building anew.
    Close();
    ribbon::Framework* framework = nullptr;
    HRESULT result = E_FAIL;
    // The factory is a std::function that may throw. Any exception counts as a failure, the same
    // as a failed HRESULT.
    try {
        result = createFramework ? createFramework(&framework) : E_FAIL;
    } catch (...) {
        result = E_FAIL;
    }
    if (FAILED(result) || !framework)
        return false;
    auto* host = new (std::nothrow) RibbonHost(window);
    if (!host) {
        framework->Release();
        return false;
    }
    // Set before Initialize because the framework may call the host during Initialize and LoadUI,
    // and each event names the framework.
    host->SetFramework(framework);
    // A framework that exists but cannot serve this window (under Wine every call
    // fails) is no ribbon: only a window that initialised and loaded its markup has one.
    if (FAILED(framework->Initialize(window, host))) {
        // Cleared before the release so that the host, which commands may keep alive, never names
        // a released framework.
        host->SetFramework(nullptr);
        framework->Release();
        host->Release();
        return false;
    }
    if (FAILED(framework->LoadUI(instance, markup))) {
        // Initialize succeeded by this point, so the framework is destroyed as well as released.
        framework->Destroy();
        host->SetFramework(nullptr);
        framework->Release();
        host->Release();
        return false;
    }
    framework_ = framework;
    host_ = host;
    // Makes the framework ask again for each command's enabled state now that the markup is
    // loaded.
    RefreshCommandStates();
    return true;
}

void Ribbon::RefreshCommandStates() {
    if (framework_)
        framework_->InvalidateUICommand(ribbon::kAllCommands, ribbon::kInvalidateState, nullptr);
}

void Ribbon::Close() {
    if (framework_) {
        // The framework is destroyed while the host still names it; only then is the host detached
        // and released. The host lives on while any command still holds it.
        framework_->Destroy();
        framework_->Release();
        framework_ = nullptr;
    }
    if (host_) {
        host_->SetFramework(nullptr);
        host_->Release();
        host_ = nullptr;
    }
}

} // namespace tesvo
