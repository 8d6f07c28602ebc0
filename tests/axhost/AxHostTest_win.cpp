// The ActiveX control host driven through its window messages, with the test program's
// own control (TestControl_win) recording what the host asks of it.
#include "axhost/AxHost_win.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "axhost/AXClientSite_win.h"
#include "axhost/TestControl_win.h"

namespace tesvo {
namespace {

using test::ControlLog;
using test::ControlOptions;
using test::ControlRegistration;
using test::kTestControlClass;
using test::kTestControlText;
using test::kTestEvents;
using test::RectText;
using test::TestControl;
using Entries = std::vector<std::string>;

// The child-window id given through the HMENU argument; notifications must carry it as idFrom.
constexpr int kHostId = 321;
// The message number the host is told to use when it sends events to the parent window.
constexpr UINT kEventMessage = WM_APP + 5;
constexpr const wchar_t kParentClass[] = L"TesvoAxTestParent";
constexpr const wchar_t kDeferredText[] = L"}5E3C9B4A-7D21-4F0E-9A43-1C2B3D4E5F60}";

// What the host's parent window and the event callback heard.
struct Heard {
    std::vector<NMHDR> notifications;
    // The window entries also end with ":<wParam>", as ParentProcedure builds them.
    std::vector<std::string> events; // "window:<dispid>" and "callback:<dispid>", in order
    AXEventRecord lastEvent{};
    // Each WM_COMMAND the host passed on to the parent, as (wParam, lParam).
    std::vector<std::pair<WPARAM, LPARAM>> commands;
};
// A global, because neither the window procedure nor the callback gets a context pointer. It is
// null outside a test, so messages after TearDown fall through to DefWindowProcW.
Heard* heard = nullptr;

// NMHDR is copied by value because lParam only points at it for the duration of the send.
// WM_COMMAND returns the distinct 4242, so a test can see that the host hands the parent's result
// back to its own caller.
LRESULT CALLBACK ParentProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (heard) {
        if (message == WM_NOTIFY) {
            heard->notifications.push_back(*reinterpret_cast<const NMHDR*>(lParam));
            return 0;
        }
        if (message == kEventMessage) {
            const auto* event = reinterpret_cast<const AXEventRecord*>(lParam);
            heard->lastEvent = *event;
            heard->events.push_back("window:" + std::to_string(event->dispatchId) + ":" +
                                    std::to_string(wParam));
            return 0;
        }
        if (message == WM_COMMAND) {
            heard->commands.emplace_back(wParam, lParam);
            return 4242;
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void HearCallback(AXEventRecord* event) {
    if (heard)
        heard->events.push_back("callback:" + std::to_string(event->dispatchId));
}

// Drains every queued message of this thread. Posted work, such as the double-click activation,
// only runs when this is called.
void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

RECT ClientOf(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return client;
}

// Counts references the way a control sees them: AddRef then Release gives the count.
ULONG References(IUnknown* object) {
    object->AddRef();
    return object->Release();
}

// Handles nothing, so the default dialog processing does all the work.
INT_PTR CALLBACK NoDialogHandling(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

// An active object as a control gives it to its frame; it only counts references.
class HeldActive final : public IOleInPlaceActiveObject {
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
        *out = nullptr;
        if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IOleInPlaceActiveObject))
            return E_NOINTERFACE;
        *out = this;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references; }
    STDMETHODIMP_(ULONG) Release() override { return --references; } // lives on the stack
    STDMETHODIMP GetWindow(HWND*) override { return E_FAIL; }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP TranslateAccelerator(LPMSG) override { return S_FALSE; }
    STDMETHODIMP OnFrameWindowActivate(BOOL) override { return S_OK; }
    STDMETHODIMP OnDocWindowActivate(BOOL) override { return S_OK; }
    STDMETHODIMP ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
    STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }

    ULONG references = 1;
};

// A service provider and event sink given to the host; it records what reaches it.
class Probe final : public IServiceProvider, public IDispatch {
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
        *out = nullptr;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IServiceProvider))
            *out = static_cast<IServiceProvider*>(this);
        else if (IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, kTestEvents))
            *out = static_cast<IDispatch*>(this);
        if (!*out)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references; }
    STDMETHODIMP_(ULONG) Release() override { return --references; } // lives on the stack
    STDMETHODIMP QueryService(REFGUID service, REFIID iid, void** out) override {
        askedService = service;
        askedInterface = iid;
        *out = nullptr;
        // A distinct error code that shows the site passed the request through and returned the
        // provider's answer unchanged.
        return E_ACCESSDENIED;
    }
    STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                        UINT*) override {
        // Records each event's dispatch id, in order.
        invoked.push_back(id);
        return S_OK;
    }

    ULONG references = 1;
    GUID askedService = GUID_NULL;
    IID askedInterface = GUID_NULL;
    std::vector<DISPID> invoked;
};

class AxHostTest : public ::testing::Test {
protected:
    // Registering the host class twice succeeds. The parent class is registered again for every
    // test, and that call's result is not checked.
    void SetUp() override {
        ASSERT_TRUE(RegisterAxHostClass(GetModuleHandleW(nullptr)));
        WNDCLASSEXW parentClass{};
        parentClass.cbSize = sizeof(parentClass);
        parentClass.lpfnWndProc = &ParentProcedure;
        parentClass.hInstance = GetModuleHandleW(nullptr);
        parentClass.lpszClassName = kParentClass;
        RegisterClassExW(&parentClass);
        parent_ =
            CreateWindowExW(0, kParentClass, L"AX host test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20,
                            20, 500, 400, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(parent_, nullptr);
        // heard is set only after the parent exists, so the parent's own creation messages go
        // unrecorded.
        heard = &heard_;
    }
    // heard is cleared before pumping, so messages left in the queue are not written into a
    // fixture that is going away.
    void TearDown() override {
        DestroyWindow(parent_);
        heard = nullptr;
        Pump();
    }

    // The returned log belongs to registration_ and is valid until the next Register call or a
    // reset.
    ControlLog& Register(ControlOptions options = {}) {
        registration_.reset(); // one registration of the class at a time
        registration_ = std::make_unique<ControlRegistration>(kTestControlClass, options);
        EXPECT_TRUE(registration_->Registered());
        return registration_->Log();
    }
    // The window text names the class the host creates. The tests show that an unknown identifier,
    // other text, or empty text fails creation.
    HWND MakeHost(const wchar_t* text = kTestControlText) {
        return CreateWindowExW(0, kAxWindowClass, text, WS_CHILD | WS_VISIBLE, 5, 6, 200, 120,
                               parent_, reinterpret_cast<HMENU>(kHostId), GetModuleHandleW(nullptr),
                               nullptr);
    }
    // Gives the site pointer, or 0 when no control is hosted. It adds no reference, which is why
    // the destruction test's own AddRef is the last one left.
    static AXClientSite* SiteOf(HWND host) {
        return reinterpret_cast<AXClientSite*>(SendMessageW(host, AXM_GETSITE, 0, 0));
    }
    // wParam 1 activates and 0 deactivates; a nonzero lParam activates without the in-place
    // interfaces. The result is 1 only when the state actually changes.
    static LRESULT Activate(HWND host, WPARAM activate, LPARAM withoutInPlace) {
        return SendMessageW(host, AXM_ACTIVATE, activate, withoutInPlace);
    }
    // The IID is passed both through wParam and inside the connection. The host fills in
    // container, point and cookie and answers 0 even when the control lacks the interface.
    static AXEventConnection Connect(HWND host, const IID& events, IUnknown* sink = nullptr) {
        AXEventConnection connection{};
        connection.sink = sink;
        connection.eventInterface = events;
        EXPECT_EQ(SendMessageW(host, AXM_CONNECTEVENTS, reinterpret_cast<WPARAM>(&events),
                               reinterpret_cast<LPARAM>(&connection)),
                  0);
        return connection;
    }

    HWND parent_ = nullptr;
    Heard heard_;
    std::unique_ptr<ControlRegistration> registration_;
};

TEST_F(AxHostTest, TheWindowClassIsRegisteredOnceWithItsStyles) {
    // A second registration also reports success.
    EXPECT_TRUE(RegisterAxHostClass(GetModuleHandleW(nullptr))); // again: still fine
    WNDCLASSEXW info{};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetClassInfoExW(GetModuleHandleW(nullptr), L"AX", &info));
    EXPECT_EQ(info.style, static_cast<UINT>(CS_GLOBALCLASS | CS_DBLCLKS));
    // The class reserves four extra bytes per window and nothing per class.
    EXPECT_EQ(info.cbWndExtra, 4);
    EXPECT_EQ(info.cbClsExtra, 0);
    EXPECT_EQ(info.hIcon, nullptr);
    EXPECT_EQ(info.hCursor, nullptr);
    EXPECT_EQ(info.hbrBackground, nullptr);
    EXPECT_EQ(info.lpszMenuName, nullptr);
}

TEST_F(AxHostTest, CreationEmbedsTheControlWithoutActivatingIt) {
    ControlLog& log = Register();
    HWND host = MakeHost();
    ASSERT_NE(host, nullptr);
    // Exactly one control instance is made.
    EXPECT_EQ(log.Created(), 1);
    // OleCreate initialises the control's storage before the site is set; the host then
    // sets it again, advises, and asks the view to advise. The window's first size
    // reaches the control like any other.
    EXPECT_EQ(log.Entries(), (Entries{"InitNew", "SetClientSite", "SetClientSite", "Advise",
                                      "SetAdvise:1", "SetObjectRects:0,0,200,120:0,0,200,120"}));
    ASSERT_EQ(heard_.notifications.size(), 1u);
    // The one notification is AXN_SIZED, from the window's first size.
    EXPECT_EQ(heard_.notifications[0].code, AXN_SIZED);
    AXClientSite* site = SiteOf(host);
    ASSERT_NE(site, nullptr);
    // The site pointer is kept in the window's user data, and it is the same pointer AXM_GETSITE
    // returns.
    EXPECT_EQ(reinterpret_cast<AXClientSite*>(GetWindowLongPtrW(host, GWLP_USERDATA)), site);
    EXPECT_EQ(AxSiteWindow(site), host);
    TestControl* control = log.Newest();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->Site(), static_cast<IOleClientSite*>(site));
    // No control window yet: creation does not activate in place.
    EXPECT_EQ(control->Window(), nullptr);

    IOleObject* object = nullptr;
    // AxQuery hands out the control's own interface with a reference, which the test releases.
    EXPECT_EQ(AxQuery(host, IID_IOleObject, &object), S_OK);
    EXPECT_EQ(object, static_cast<IOleObject*>(control));
    object->Release();
    // A non-null starting value shows that AxQuery clears the out pointer on failure.
    IStream* none = reinterpret_cast<IStream*>(1);
    EXPECT_EQ(AxQuery(host, IID_IStream, &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
    DestroyWindow(host);
    // Destroying the host drops every reference to the control.
    EXPECT_EQ(log.Alive(), 0);
}

TEST_F(AxHostTest, ActivationGoesInPlaceOverTheWholeClientArea) {
    ControlLog& log = Register();
    HWND host = MakeHost();
    ASSERT_NE(host, nullptr);
    log.Clear();
    EXPECT_EQ(Activate(host, 1, 0), 1);
    const std::string client = RectText(ClientOf(host));
    EXPECT_EQ(client, "0,0,200,120");
    // Verb -5 is OLEIVERB_INPLACEACTIVATE, with the host's client rectangle. The window context
    // gives that same rectangle twice and no document window.
    EXPECT_EQ(log.Entries(), (Entries{"DoVerb:-5:" + client,
                                      "WindowContext:" + client + ":" + client + ":no document",
                                      "InPlaceActive"}));
    TestControl* control = log.Newest();
    ASSERT_NE(control->Window(), nullptr);
    EXPECT_EQ(GetParent(control->Window()), host);
    // The control's window is a child of the host and fills its client area.
    EXPECT_EQ(RectText(ClientOf(control->Window())), client);
    const OLEINPLACEFRAMEINFO& frame = control->FrameInfo();
    EXPECT_EQ(frame.cb, 20u);
    EXPECT_FALSE(frame.fMDIApp);
    // The frame named to the control is the host's parent window, with no accelerators.
    EXPECT_EQ(frame.hwndFrame, parent_);
    EXPECT_EQ(frame.haccel, nullptr);
    EXPECT_EQ(frame.cAccelEntries, 0u);
    DestroyWindow(host);
}

TEST_F(AxHostTest, ActivationChangesStateOnlyWhenItDiffers) {
    const struct {
        const char* name;
        std::vector<std::pair<WPARAM, LPARAM>> steps;
        std::vector<LRESULT> results;
        // The log is cleared before each step, so only the last step's calls remain.
        Entries calls; // of the last step
        bool activeAtEnd;
    } cases[] = {
        {"activate twice", {{1, 0}, {1, 0}}, {1, 0}, {}, true},
        {"deactivate when inactive", {{0, 0}}, {0}, {}, false},
        {"activate then deactivate",
         {{1, 0}, {0, 0}},
         {1, 1},
         {"UIDeactivate", "InPlaceDeactivate"},
         false},
        {"deactivate twice", {{1, 0}, {0, 0}, {0, 0}}, {1, 1, 0}, {}, false},
        {"without the in-place interfaces",
         {{1, 1}},
         {1},
         {"DoVerb:-5:0,0,200,120", "NoInPlaceSite"},
         false},
        // The new active object replaces (and lets go of) the one of the first activation.
        {"activate again after deactivating",
         {{1, 0}, {0, 0}, {1, 0}},
         {1, 1, 1},
         {"DoVerb:-5:0,0,200,120", "WindowContext:0,0,200,120:0,0,200,120:no document",
          "released:active", "InPlaceActive"},
         true},
        {"other values do nothing", {{2, 0}, {7, 1}}, {0, 0}, {}, false},
    };
    // Each case uses a fresh registration and host, so one case's state cannot leak into the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ControlLog& log = Register();
        HWND host = MakeHost();
        ASSERT_NE(host, nullptr);
        std::vector<LRESULT> results;
        for (const auto& [activate, withoutInPlace] : c.steps) {
            log.Clear();
            results.push_back(Activate(host, activate, withoutInPlace));
        }
        EXPECT_EQ(results, c.results);
        EXPECT_EQ(log.Entries(), c.calls);
        // The control has a window only while it is active in place.
        EXPECT_EQ(log.Newest()->Window() != nullptr, c.activeAtEnd);
        DestroyWindow(host);
        registration_.reset();
    }
}

TEST_F(AxHostTest, WithoutTheInPlaceInterfacesTheSiteRefusesThem) {
    ControlLog& log = Register();
    HWND host = MakeHost();
    AXClientSite* site = SiteOf(host);
    ASSERT_NE(site, nullptr);
    const IID inPlace[] = {IID_IOleInPlaceSite, IID_IOleInPlaceFrame, IID_IOleInPlaceUIWindow};
    for (const IID& iid : inPlace) {
        void* part = nullptr;
        // Before the in-place-less activation, the site offers all three in-place interfaces.
        EXPECT_EQ(site->QueryInterface(iid, &part), S_OK);
        static_cast<IUnknown*>(part)->Release();
    }
    EXPECT_EQ(Activate(host, 1, 1), 1);
    EXPECT_EQ(log.Count("NoInPlaceSite"), 1u);
    for (const IID& iid : inPlace) {
        void* part = reinterpret_cast<void*>(1);
        // Afterwards each is refused, and the out pointer is cleared.
        EXPECT_EQ(site->QueryInterface(iid, &part), E_NOINTERFACE);
        EXPECT_EQ(part, nullptr);
    }
    // Not active in place: the site still says no to activation once deactivated.
    EXPECT_EQ(Activate(host, 0, 0), 1);
    EXPECT_EQ(site->CanInPlaceActivate(), S_FALSE);
    DestroyWindow(host);
}

TEST_F(AxHostTest, AnUnknownClassFailsTheWindowAndTheDialogHoldingIt) {
    ControlLog& log = Register();
    // An identifier that names no registered class fails, just as text that is not an identifier
    // and empty text do.
    EXPECT_EQ(MakeHost(L"{0BADF00D-0000-4000-8000-00000000DEAD}"), nullptr);
    EXPECT_EQ(MakeHost(L"not a class identifier"), nullptr);
    EXPECT_EQ(MakeHost(L""), nullptr);
    // A dialog holding such a host fails as a whole, so DialogBoxParamW returns -1.
    const INT_PTR result = DialogBoxParamW(GetModuleHandleW(nullptr), L"AX_TEST_UNKNOWN", parent_,
                                           &NoDialogHandling, 0);
    EXPECT_EQ(result, -1);
    // No control instance was ever made.
    EXPECT_EQ(log.Created(), 0);
}

TEST_F(AxHostTest, AClassThatCannotDrawThroughACacheIsCreatedWithoutOne) {
    ControlOptions options;
    // The control refuses the draw cache, so the host lets the first instance go and creates a
    // second one without a cache.
    options.refuseDrawCache = true;
    ControlLog& log = Register(options);
    HWND host = MakeHost();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(log.Count("Cache:refused"), 1u);
    // Two creations but only one alive: the first instance has already been freed.
    EXPECT_EQ(log.Created(), 2); // the first try is let go
    EXPECT_EQ(log.Alive(), 1);
    EXPECT_NE(SiteOf(host), nullptr);
    DestroyWindow(host);
    EXPECT_EQ(log.Alive(), 0);
}

TEST_F(AxHostTest, ADeferredWindowStaysEmptyUntilAnObjectIsAttached) {
    ControlLog& made = Register();
    HWND dialog = CreateDialogParamW(GetModuleHandleW(nullptr), L"AX_TEST_DEFERRED", parent_,
                                     &NoDialogHandling, 0);
    ASSERT_NE(dialog, nullptr);
    // Item 100 of the dialog resource is a host created with no control.
    HWND host = GetDlgItem(dialog, 100);
    ASSERT_NE(host, nullptr);
    // With nothing hosted, there is no site, no interface, no activation, no data advice and no
    // command target.
    EXPECT_EQ(SiteOf(host), nullptr);
    IOleObject* object = reinterpret_cast<IOleObject*>(1);
    EXPECT_EQ(AxQuery(host, IID_IOleObject, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(Activate(host, 1, 0), 0);
    EXPECT_EQ(SendMessageW(host, AXM_DATAADVISE, static_cast<WPARAM>(-1), DATADIR_GET), 0);
    EXPECT_EQ(SendMessageW(host, AXM_SETCOMMANDTARGET, 0, 0), 0);
    // Attaching a null object fails with -1.
    EXPECT_EQ(SendMessageW(host, AXM_ATTACH, 0, 0), -1); // nothing to attach

    auto attachedLog = std::make_shared<ControlLog>();
    TestControl* control = test::MakeTestControl(attachedLog);
    // An attached object gets the site, the advise and the view advise, but no InitNew, since it
    // already exists.
    EXPECT_EQ(SendMessageW(host, AXM_ATTACH, 0, reinterpret_cast<LPARAM>(control->Unknown())), 0);
    EXPECT_EQ(attachedLog->Entries(), (Entries{"SetClientSite", "Advise", "SetAdvise:1"}));
    EXPECT_EQ(made.Created(), 0); // the given object, not a new one
    ASSERT_NE(SiteOf(host), nullptr);
    EXPECT_EQ(AxQuery(host, IID_IOleObject, &object), S_OK);
    EXPECT_EQ(object, static_cast<IOleObject*>(control));
    object->Release();
    // A window with a control takes no other.
    TestControl* second = test::MakeTestControl(attachedLog);
    // A second attach is refused; the test drops its own reference to the unused control.
    EXPECT_EQ(SendMessageW(host, AXM_ATTACH, 0, reinterpret_cast<LPARAM>(second->Unknown())), -1);
    second->Release();
    EXPECT_EQ(Activate(host, 1, 0), 1);
    EXPECT_NE(control->Window(), nullptr);
    // After the test's reference goes, the host holds the attached control until the dialog is
    // destroyed.
    control->Release();
    DestroyWindow(dialog);
    EXPECT_EQ(attachedLog->Alive(), 0);
}

TEST_F(AxHostTest, EventsReachTheEventWindowAndThenTheCallback) {
    ControlLog& log = Register();
    HWND host = MakeHost();
    EXPECT_EQ(
        SendMessageW(host, AXM_SETEVENTTARGET, reinterpret_cast<WPARAM>(parent_), kEventMessage),
        1);
    EXPECT_EQ(SendMessageW(host, AXM_SETEVENTCALLBACK, reinterpret_cast<WPARAM>(&HearCallback), 0),
              1);
    const AXEventConnection connection = Connect(host, kTestEvents);
    EXPECT_NE(connection.container, nullptr);
    EXPECT_NE(connection.point, nullptr);
    // Cookie 5 is the value the test control hands out.
    EXPECT_EQ(connection.cookie, 5u);
    EXPECT_EQ(log.Count("Connect"), 1u);

    VARIANT arguments[2];
    VariantInit(&arguments[0]);
    VariantInit(&arguments[1]);
    V_VT(&arguments[0]) = VT_I4;
    V_I4(&arguments[0]) = static_cast<LONG>(0x800C0008);
    // Two positional arguments and no named ones.
    DISPPARAMS parameters{arguments, nullptr, 2, 0};
    TestControl* control = log.Newest();
    ASSERT_TRUE(control->Fire(271, parameters));
    // The window message is sent before the callback runs.
    EXPECT_EQ(heard_.events, (Entries{"window:271:0", "callback:271"}));
    const AXEventRecord& event = heard_.lastEvent;
    EXPECT_EQ(event.site, SiteOf(host));
    EXPECT_EQ(event.dispatchId, 271);
    EXPECT_TRUE(IsEqualIID(event.interfaceId, IID_NULL));
    EXPECT_EQ(event.locale, static_cast<LCID>(LOCALE_USER_DEFAULT));
    EXPECT_EQ(event.flags, static_cast<DWORD>(DISPATCH_METHOD));
    // The record points at the caller's own DISPPARAMS, not at a copy.
    EXPECT_EQ(event.parameters, &parameters);
    EXPECT_EQ(event.result, nullptr);
    EXPECT_EQ(event.exception, nullptr);
    EXPECT_EQ(event.argumentError, nullptr);

    EXPECT_EQ(SendMessageW(host, AXM_DISCONNECTEVENTS, 0, 0), 0);
    EXPECT_EQ(log.Count("Disconnect:5"), 1u);
    // Disconnecting ends the control's connection, so a later Fire reaches no one.
    EXPECT_FALSE(control->Connected());
    EXPECT_FALSE(control->Fire(272, parameters));
    DestroyWindow(host);
}

TEST_F(AxHostTest, EventsGoToTheCallersOwnSinkWhenItGivesOne) {
    ControlLog& log = Register();
    HWND host = MakeHost();
    Probe sink;
    const AXEventConnection connection =
        Connect(host, kTestEvents, static_cast<IServiceProvider*>(&sink));
    EXPECT_EQ(connection.cookie, 5u);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    // A sink given by the caller receives events directly.
    ASSERT_TRUE(log.Newest()->Fire(9, none));
    EXPECT_EQ(sink.invoked, std::vector<DISPID>{9});
    // When the caller gives its own sink, neither the window nor the callback hears anything.
    EXPECT_TRUE(heard_.events.empty());
    // Connecting again replaces the first connection.
    Connect(host, kTestEvents);
    EXPECT_EQ(log.Starting("Disconnect"), Entries{"Disconnect:5"});
    // The first sink was released and is back to the stack owner's single reference.
    EXPECT_EQ(sink.references, 1u);
    DestroyWindow(host);
}

TEST_F(AxHostTest, AConnectionToEventsTheControlLacksLeavesNothingConnected) {
    ControlLog& log = Register();
    HWND host = MakeHost();
    // The test control offers no property-notify connection, so every output stays zero.
    const AXEventConnection connection = Connect(host, IID_IPropertyNotifySink);
    EXPECT_EQ(connection.container, nullptr);
    EXPECT_EQ(connection.point, nullptr);
    EXPECT_EQ(connection.cookie, 0u);
    EXPECT_EQ(SendMessageW(host, AXM_DISCONNECTEVENTS, 0, 0), 0);
    // With nothing connected, disconnecting calls nothing on the control.
    EXPECT_EQ(log.Count("Disconnect"), 0u);
    DestroyWindow(host);
}

TEST_F(AxHostTest, DestroyingTheWindowEndsTheEventConnection) {
    ControlLog& log = Register();
    HWND host = MakeHost();
    SendMessageW(host, AXM_SETEVENTCALLBACK, reinterpret_cast<WPARAM>(&HearCallback), 0);
    Connect(host, kTestEvents);
    TestControl* control = log.Newest();
    // Even with the control kept alive, destroying the window must end the connection.
    control->AddRef(); // kept beyond the window, as a control may be
    DestroyWindow(host);
    EXPECT_EQ(log.Count("Disconnect:5"), 1u);
    EXPECT_FALSE(control->Connected());
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    EXPECT_FALSE(control->Fire(1, none));
    EXPECT_TRUE(heard_.events.empty());
    control->Release();
}

TEST_F(AxHostTest, DataAdviceCountsFormatsAndAdvisesWithinBounds) {
    const struct {
        unsigned formats;
        WPARAM index;
        LRESULT result;
        const char* advised; // DAdvise call expected, or null
    } cases[] = {
        {3, static_cast<WPARAM>(-1), 3, nullptr},
        {0, static_cast<WPARAM>(-1), 0, nullptr},
        {3, 0, 1, "DAdvise:1"},
        {3, 2, 1, "DAdvise:3"},
        {3, 3, 0, nullptr},
        {150, 99, 1, "DAdvise:100"},
        {150, 100, 0, nullptr},
        {150, 4000, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.formats) + " formats, index " + std::to_string(c.index));
        ControlOptions options;
        options.formats = c.formats;
        ControlLog& log = Register(options);
        HWND host = MakeHost();
        log.Clear();
        EXPECT_EQ(SendMessageW(host, AXM_DATAADVISE, c.index, DATADIR_GET), c.result);
        EXPECT_EQ(log.Starting("DAdvise"), c.advised ? Entries{c.advised} : Entries{});
        // Indexes of 100 and above are rejected without even enumerating. For example, with 150
        // formats, index 99 enumerates and advises format 100, while index 100 does neither and
        // returns 0.
        const bool enumerates = c.index == static_cast<WPARAM>(-1) || c.index < 100;
        EXPECT_EQ(log.Starting("EnumFormatEtc"),
                  enumerates ? Entries{"EnumFormatEtc:1"} : Entries{});
        DestroyWindow(host);
        // Only a given advice is ended again.
        EXPECT_EQ(log.Count("DUnadvise"), c.advised ? 1u : 0u);
        registration_.reset();
    }
}

TEST_F(AxHostTest, ARefusedOrRepeatedDataAdviceKeepsTheSlotsRight) {
    ControlOptions refusing;
    refusing.refuseDataAdvice = true;
    ControlLog& refused = Register(refusing);
    HWND host = MakeHost();
    // A refused advice keeps no cookie, so destruction ends nothing.
    EXPECT_EQ(SendMessageW(host, AXM_DATAADVISE, 1, DATADIR_GET), 0);
    DestroyWindow(host);
    EXPECT_EQ(refused.Count("DUnadvise"), 0u);

    ControlLog& log = Register();
    host = MakeHost();
    EXPECT_EQ(SendMessageW(host, AXM_DATAADVISE, 1, DATADIR_GET), 1); // cookie 1001
    // Advising the same slot again ends the first advice at once (1001) and keeps the second. Both
    // cookies come from the test control.
    EXPECT_EQ(SendMessageW(host, AXM_DATAADVISE, 1, DATADIR_GET), 1); // cookie 1002
    EXPECT_EQ(log.Starting("DUnadvise"), Entries{"DUnadvise:1001"});
    DestroyWindow(host);
    // Starting is cumulative, so destruction adds only the 1002 unadvise.
    EXPECT_EQ(log.Starting("DUnadvise"), (Entries{"DUnadvise:1001", "DUnadvise:1002"}));
}

TEST_F(AxHostTest, EachResizeTellsTheParentOnceAndMovesTheControl) {
    ControlLog& log = Register();
    HWND host = MakeHost();
    Activate(host, 1, 0);
    TestControl* control = log.Newest();
    log.Clear();
    heard_.notifications.clear();
    SetWindowPos(host, nullptr, 0, 0, 300, 150, SWP_NOMOVE | SWP_NOZORDER);
    ASSERT_EQ(heard_.notifications.size(), 1u);
    EXPECT_EQ(heard_.notifications[0].hwndFrom, host);
    EXPECT_EQ(heard_.notifications[0].idFrom, static_cast<UINT_PTR>(kHostId));
    EXPECT_EQ(heard_.notifications[0].code, AXN_SIZED);
    // The control is moved to the new client rectangle, both as its position and as its clip.
    EXPECT_EQ(log.Entries(), Entries{"SetObjectRects:0,0,300,150:0,0,300,150"});
    EXPECT_EQ(RectText(ClientOf(control->Window())), "0,0,300,150");

    MoveWindow(host, 0, 0, 80, 40, TRUE);
    // MoveWindow sends its own WM_SIZE; the explicit send repeats the same size. Each one notifies
    // the parent and moves the control, so repeats are not filtered out.
    SendMessageW(host, WM_SIZE, SIZE_RESTORED, MAKELPARAM(80, 40));
    EXPECT_EQ(heard_.notifications.size(), 3u);
    EXPECT_EQ(log.Count("SetObjectRects:0,0,80,40"), 2u);
    DestroyWindow(host);
}

TEST_F(AxHostTest, DestructionReleasesInOrderAndTheSiteOutlivesTheWindow) {
    ControlLog& log = Register();
    HWND host = MakeHost();
    Activate(host, 1, 0);
    SendMessageW(host, AXM_DATAADVISE, 0, DATADIR_GET);
    SendMessageW(host, AXM_DATAADVISE, 2, DATADIR_GET);
    SendMessageW(host, AXM_SETEVENTTARGET, reinterpret_cast<WPARAM>(parent_), kEventMessage);
    SendMessageW(host, AXM_SETEVENTCALLBACK, reinterpret_cast<WPARAM>(&HearCallback), 0);
    Probe provider;
    SendMessageW(host, AXM_SETSERVICEPROVIDER, 0,
                 reinterpret_cast<LPARAM>(static_cast<IServiceProvider*>(&provider)));
    Connect(host, kTestEvents);
    AXClientSite* site = SiteOf(host);
    site->AddRef(); // a caller that keeps the site past the window
    log.Clear();

    DestroyWindow(host);
    // Events are ended first, then the connection point is released, then the control is
    // deactivated. Next come the advises in the order they were made, then close and site removal,
    // and the interfaces are released last.
    EXPECT_EQ(log.Entries(),
              (Entries{"Disconnect:5", "released:point", "UIDeactivate", "InPlaceDeactivate",
                       "Unadvise:7", "DUnadvise:1001", "DUnadvise:1002", "SetAdvise:1:null",
                       "Close:1", "SetClientSite:null", "released:active", "released:data",
                       "released:view", "released:control"}));
    // The service provider was let go during destruction.
    EXPECT_EQ(provider.references, 1u);

    // Late calls reach nothing of the window that is gone.
    HWND window = reinterpret_cast<HWND>(1);
    // Once its window is gone, the site reports no window and clears the output.
    EXPECT_EQ(site->GetWindow(&window), E_FAIL);
    EXPECT_EQ(window, nullptr);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    // Invoke still succeeds but reaches no event target.
    EXPECT_EQ(site->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
              S_OK);
    EXPECT_TRUE(heard_.events.empty());
    void* service = nullptr;
    // With the provider released, a service request finds nothing.
    EXPECT_EQ(site->QueryService(GUID_NULL, IID_IUnknown, &service), E_NOINTERFACE);
    // Nothing else holds the site: this last reference frees it.
    EXPECT_EQ(site->Release(), 0u);
}

TEST_F(AxHostTest, TheSiteAnswersEveryOperationAsAContainerShould) {
    Register();
    HWND host = MakeHost();
    AXClientSite* site = SiteOf(host);
    ASSERT_NE(site, nullptr);

    // One object: every part reaches the same identity and the same count.
    IUnknown* identity = nullptr;
    // The site's identity; the count taken next includes this reference.
    ASSERT_EQ(site->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
    const struct {
        const IID* iid;
        void* part;
    } parts[] = {
        {&IID_IOleClientSite, static_cast<IOleClientSite*>(site)},
        {&IID_IAdviseSink, static_cast<IAdviseSink*>(site)},
        {&IID_IDispatch, static_cast<IDispatch*>(site)},
        {&IID_IServiceProvider, static_cast<IServiceProvider*>(site)},
        {&IID_IOleInPlaceSite, static_cast<IOleInPlaceSite*>(site)},
        {&IID_IOleInPlaceFrame, static_cast<IOleInPlaceFrame*>(site)},
        {&IID_IOleInPlaceUIWindow, static_cast<IOleInPlaceFrame*>(site)},
    };
    const ULONG before = References(identity);
    for (const auto& p : parts) {
        void* part = nullptr;
        ASSERT_EQ(site->QueryInterface(*p.iid, &part), S_OK);
        EXPECT_EQ(part, p.part);
        IUnknown* again = nullptr;
        static_cast<IUnknown*>(part)->QueryInterface(IID_IUnknown,
                                                     reinterpret_cast<void**>(&again));
        EXPECT_EQ(again, identity);
        again->Release();
        // Every part shares one reference count, so holding part adds exactly one to the
        // identity's count.
        EXPECT_EQ(References(identity), before + 1);
        static_cast<IUnknown*>(part)->Release();
    }
    identity->Release();
    void* none = reinterpret_cast<void*>(1);
    EXPECT_EQ(site->QueryInterface(IID_IStream, &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
    // The test event IID is answered only once an event connection exists.
    EXPECT_EQ(site->QueryInterface(kTestEvents, &none), E_NOINTERFACE); // not yet connected
    Connect(host, kTestEvents);
    EXPECT_EQ(site->QueryInterface(kTestEvents, &none), S_OK);
    EXPECT_EQ(none, static_cast<IDispatch*>(site));
    // Releases the reference taken by the successful event-interface query.
    site->Release();

    // Client site.
    EXPECT_EQ(site->SaveObject(), S_OK);
    EXPECT_EQ(site->ShowObject(), S_OK);
    EXPECT_EQ(site->RequestNewObjectLayout(), S_OK);
    EXPECT_EQ(site->OnShowWindow(TRUE), S_OK);
    IMoniker* moniker = reinterpret_cast<IMoniker*>(1);
    EXPECT_EQ(site->GetMoniker(OLEGETMONIKER_ONLYIFTHERE, OLEWHICHMK_CONTAINER, &moniker),
              E_NOTIMPL);
    EXPECT_EQ(moniker, nullptr);
    IOleContainer* container = reinterpret_cast<IOleContainer*>(1);
    EXPECT_EQ(site->GetContainer(&container), E_FAIL);
    EXPECT_EQ(container, nullptr);
    // Dispatch.
    UINT count = 9;
    EXPECT_EQ(site->GetTypeInfoCount(&count), E_NOTIMPL);
    ITypeInfo* info = nullptr;
    EXPECT_EQ(site->GetTypeInfo(0, 0, &info), E_NOTIMPL);
    EXPECT_EQ(site->GetIDsOfNames(IID_NULL, nullptr, 0, 0, nullptr), E_NOTIMPL);
    // Windows, in-place site and frame.
    HWND window = nullptr;
    EXPECT_EQ(static_cast<IOleInPlaceSite*>(site)->GetWindow(&window), S_OK);
    // Both the in-place site and the frame name the host window.
    EXPECT_EQ(window, host);
    EXPECT_EQ(static_cast<IOleInPlaceFrame*>(site)->GetWindow(&window), S_OK);
    EXPECT_EQ(window, host);
    EXPECT_EQ(static_cast<IOleInPlaceSite*>(site)->ContextSensitiveHelp(TRUE), E_NOTIMPL);
    // S_FALSE even though the earlier activation tests succeeded; activation does not depend on
    // this answer.
    EXPECT_EQ(site->CanInPlaceActivate(), S_FALSE);
    EXPECT_EQ(site->OnInPlaceActivate(), S_OK);
    EXPECT_EQ(site->OnUIActivate(), S_OK);
    EXPECT_EQ(site->OnUIDeactivate(FALSE), S_OK);
    EXPECT_EQ(site->OnInPlaceDeactivate(), S_OK);
    EXPECT_EQ(site->DiscardUndoState(), S_OK);
    EXPECT_EQ(site->DeactivateAndUndo(), S_OK);
    EXPECT_EQ(site->OnPosRectChange(nullptr), S_OK);
    EXPECT_EQ(site->Scroll(SIZE{1, 1}), E_NOTIMPL);
    RECT border{};
    EXPECT_EQ(site->GetBorder(&border), S_OK);
    // The border is the host's client rectangle.
    EXPECT_EQ(RectText(border), "0,0,200,120");
    EXPECT_EQ(site->RequestBorderSpace(nullptr), E_NOTIMPL);
    EXPECT_EQ(site->SetBorderSpace(nullptr), S_OK);
    EXPECT_EQ(site->InsertMenus(nullptr, nullptr), E_NOTIMPL);
    EXPECT_EQ(site->SetMenu(nullptr, nullptr, nullptr), E_NOTIMPL);
    EXPECT_EQ(site->RemoveMenus(nullptr), E_NOTIMPL);
    EXPECT_EQ(site->SetStatusText(L"x"), E_NOTIMPL);
    EXPECT_EQ(site->EnableModeless(TRUE), E_NOTIMPL);
    MSG key{};
    EXPECT_EQ(static_cast<IOleInPlaceFrame*>(site)->TranslateAccelerator(&key, 0), E_NOTIMPL);
    DestroyWindow(host);
}

TEST_F(AxHostTest, TheActiveObjectAndTheServiceProviderAreHeldWhileSet) {
    Register();
    HWND host = MakeHost();
    AXClientSite* site = SiteOf(host);
    HeldActive first;
    HeldActive second;
    EXPECT_EQ(site->SetActiveObject(&first, L"one"), S_OK);
    // The site adds a reference to the active object it keeps.
    EXPECT_EQ(first.references, 2u);
    EXPECT_EQ(site->SetActiveObject(&second, L"two"), S_OK);
    // Setting a new active object releases the previous one.
    EXPECT_EQ(first.references, 1u);
    EXPECT_EQ(second.references, 2u);
    EXPECT_EQ(site->SetActiveObject(nullptr, nullptr), S_OK);
    // Clearing it with null releases the current one.
    EXPECT_EQ(second.references, 1u);

    void* service = reinterpret_cast<void*>(1);
    // Without a provider, the site clears the output and refuses.
    EXPECT_EQ(site->QueryService(IID_IOleObject, IID_IDispatch, &service), E_NOINTERFACE);
    EXPECT_EQ(service, nullptr);
    Probe provider;
    EXPECT_EQ(SendMessageW(host, AXM_SETSERVICEPROVIDER, 0,
                           reinterpret_cast<LPARAM>(static_cast<IServiceProvider*>(&provider))),
              1);
    // The provider is held while it is set, and released again when the window is destroyed.
    EXPECT_EQ(provider.references, 2u);
    // The provider's own E_ACCESSDENIED is returned unchanged, and the service and interface reach
    // it as given.
    EXPECT_EQ(site->QueryService(IID_IOleObject, IID_IDispatch, &service), E_ACCESSDENIED);
    EXPECT_TRUE(IsEqualGUID(provider.askedService, IID_IOleObject));
    EXPECT_TRUE(IsEqualIID(provider.askedInterface, IID_IDispatch));
    DestroyWindow(host);
    EXPECT_EQ(provider.references, 1u);
}

TEST_F(AxHostTest, CommandsGoToTheTargetAndADoubleClickActivates) {
    ControlLog& log = Register();
    HWND host = MakeHost();
    // With no command target, WM_COMMAND gives 0.
    EXPECT_EQ(SendMessageW(host, WM_COMMAND, MAKEWPARAM(77, 3), 1234), 0); // no target yet
    EXPECT_EQ(SendMessageW(host, AXM_SETCOMMANDTARGET, reinterpret_cast<WPARAM>(parent_), 0), 1);
    // With a target set, the command is sent to it and its result (4242) comes back.
    EXPECT_EQ(SendMessageW(host, WM_COMMAND, MAKEWPARAM(77, 3), 1234), 4242);
    ASSERT_EQ(heard_.commands.size(), 1u);
    EXPECT_EQ(heard_.commands[0], (std::pair<WPARAM, LPARAM>(MAKEWPARAM(77, 3), 1234)));

    // The double-click only posts the activation, so nothing happens until the queue is pumped.
    EXPECT_EQ(SendMessageW(host, WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 5)), 0);
    EXPECT_EQ(log.Count("DoVerb"), 0u); // posted, not yet handled
    Pump();
    EXPECT_EQ(log.Count("InPlaceActive"), 1u);
    EXPECT_NE(log.Newest()->Window(), nullptr);
    DestroyWindow(host);
}

TEST_F(AxHostTest, TheActiveControlSeesKeysForItsWindowsFirst) {
    ControlOptions options;
    options.usesKeys = true;
    ControlLog& log = Register(options);
    HWND host = MakeHost();
    Activate(host, 1, 0);
    HWND controlWindow = log.Newest()->Window();
    MSG key{controlWindow, WM_KEYDOWN, VK_TAB, 0, 0, {}};
    // A key aimed at the active control's window goes to its TranslateAccelerator and counts as
    // handled.
    EXPECT_TRUE(TranslateAxAccelerator(host, key));
    EXPECT_EQ(log.Starting("TranslateAccelerator"), Entries{"TranslateAccelerator:100:9"});
    MSG elsewhere{parent_, WM_KEYDOWN, VK_TAB, 0, 0, {}};
    // A key aimed at another window is not passed on, and neither is a call on a window that is
    // not a host.
    EXPECT_FALSE(TranslateAxAccelerator(host, elsewhere));
    EXPECT_FALSE(TranslateAxAccelerator(parent_, key)); // not a host window
    EXPECT_EQ(log.Count("TranslateAccelerator"), 1u);
    DestroyWindow(host);
}

} // namespace
} // namespace tesvo
