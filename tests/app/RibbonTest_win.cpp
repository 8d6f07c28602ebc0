// The ribbon host and the main window's handling of ribbon events. The framework is
// played by a stand-in that calls the host back as the system's framework would;
// under Wine the system's framework exists but fails every call, which must leave the
// window with its menu and tool bar.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "app/AppState.h"
#include "app/BuiltCommands.h"
#include "app/DataFile.h"
#include "app/MainIds.h"
#include "app/MainWindow_win.h"
#include "app/RibbonHost_win.h"
#include "base/Files.h"
#include "win/Resources_win.h"
#include "win/UiDriver_win.h"

namespace tesvo {
namespace {

using namespace ribbon_codes;

// A COM object on the test's stack: counts its references, never deletes itself.
template <class Interface> class StackObject : public Interface {
public:
    // Answers IUnknown and the one interface ID given at construction; a successful query returns
    // the Interface pointer and adds a reference, as COM requires, and any other ID clears the out
    // pointer.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, iid_)) {
            *object = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // AddRef and Release only move the counter and nothing is freed at zero, because the object
    // lives on the test's stack; tests read `references` to check that every reference taken was
    // given back.
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references); }
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--references); }
    // Starts at 1 for the test's own hold, so balanced calls by the code under test leave it at 1
    // again.
    long references = 1;

protected:
    // Only the derived fakes construct it, each naming the interface ID it answers to.
    explicit StackObject(const IID& iid) : iid_(iid) {}

private:
    IID iid_;
};

// A ribbon view whose GetHeight always reports the height given at construction, so a test knows
// where the window must put its controls; it supports neither settings stream.
class FakeRibbonView final : public StackObject<ribbon::RibbonView> {
public:
    explicit FakeRibbonView(UINT32 height)
        : StackObject(ribbon::kRibbonInterface), height_(height) {}
    HRESULT STDMETHODCALLTYPE GetHeight(UINT32* height) override {
        *height = height_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE LoadSettingsFromStream(IStream*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SaveSettingsToStream(IStream*) override { return E_NOTIMPL; }

private:
    UINT32 height_;
};

// The framework as the tests need it: results chosen by the test, calls recorded, and
// the application object kept from Initialize to Destroy as the real one keeps it.
class FakeFramework final : public StackObject<ribbon::Framework> {
public:
    // Each field below is either set by a test before the set-up or read by it afterwards.
    FakeFramework() : StackObject(ribbon::kFrameworkInterface) {}
    // A failing result here makes Initialize or LoadUI fail, so a test can stop the set-up at
    // either step.
    HRESULT initializeResult = S_OK;
    HRESULT loadResult = S_OK;
    // Names of the calls received, in order; tests compare the whole sequence.
    std::vector<std::string> calls;
    std::wstring loadedMarkup;
    // Set only by a successful Initialize, with a reference of its own, and cleared by Destroy.
    ribbon::Application* application = nullptr;
    // What Release returned when Destroy let go of the application object; 1 means the set-up
    // still held exactly its own reference.
    ULONG applicationReferencesLeftAtDestroy = 0;

    // Only a successful Initialize keeps the application object, so a failed one leaves the set-up
    // no framework-held reference to undo.
    HRESULT STDMETHODCALLTYPE Initialize(HWND, ribbon::Application* app) override {
        calls.push_back("initialize");
        if (SUCCEEDED(initializeResult)) {
            application = app;
            application->AddRef();
        }
        return initializeResult;
    }
    // Gives back the reference Initialize took and forgets the object, so a second Destroy
    // releases nothing.
    HRESULT STDMETHODCALLTYPE Destroy() override {
        calls.push_back("destroy");
        if (application)
            applicationReferencesLeftAtDestroy = application->Release();
        application = nullptr;
        return S_OK;
    }
    // Keeps the markup name so a test can check which resource the set-up asked for.
    HRESULT STDMETHODCALLTYPE LoadUI(HINSTANCE, LPCWSTR name) override {
        calls.push_back("load");
        loadedMarkup = name;
        return loadResult;
    }
    // Unused by these tests, so they refuse or succeed without effect.
    HRESULT STDMETHODCALLTYPE GetView(UINT32, REFIID, void**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetUICommandProperty(UINT32, const PROPERTYKEY&,
                                                   PROPVARIANT*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetUICommandProperty(UINT32, const PROPERTYKEY&,
                                                   const PROPVARIANT&) override {
        return E_NOTIMPL;
    }
    // Only recorded: the successful set-up is expected to call it once after loading.
    HRESULT STDMETHODCALLTYPE InvalidateUICommand(UINT32, int, const PROPERTYKEY*) override {
        calls.push_back("invalidate");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE FlushPendingInvalidations() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetModes(INT32) override { return E_NOTIMPL; }

    // Hands out this object with an added reference, as a creating call would; the Ribbon must
    // release that reference, bringing `references` back to 1.
    RibbonFrameworkFactory Factory() {
        return [this](ribbon::Framework** framework) {
            AddRef();
            *framework = this;
            return S_OK;
        };
    }
};

// A window that keeps a copy of every ribbon event it is sent.
struct ReceivedEvent {
    // A copy of the event, taken while the sender's pointer is still valid.
    RibbonEvent event;
    // The WPARAM sent along with the event, compared in a test with the event's own host field.
    WPARAM host;
};
// Global because the window procedure is a plain function with no per-window state; each
// RecordingWindow clears it on construction.
std::vector<ReceivedEvent> received;

// The event is read through lParam during the send and copied, since the sender's object may be
// gone once the send returns.
LRESULT CALLBACK RecordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == RibbonEventMessage()) {
        received.push_back({*reinterpret_cast<const RibbonEvent*>(lParam), wParam});
        return 7;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

class RecordingWindow {
public:
    // Registration fails from the second window on because the class already exists; CreateWindowW
    // still finds the first registration, so this is harmless.
    RecordingWindow() {
        WNDCLASSW type{};
        type.lpfnWndProc = RecordingProcedure;
        type.hInstance = GetModuleHandleW(nullptr);
        type.lpszClassName = L"TesvoRibbonEvents";
        RegisterClassW(&type);
        window_ = CreateWindowW(L"TesvoRibbonEvents", L"", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        received.clear();
    }
    ~RecordingWindow() { DestroyWindow(window_); }
    HWND Handle() const { return window_; }

private:
    HWND window_;
};

// Three ways to fail: the factory cannot create the framework, Initialize fails, or LoadUI cannot
// find the markup.
TEST(Ribbon, EveryFailingStepOfTheSetUpLeavesNoRibbonAndNothingHeld) {
    RecordingWindow window;
    {
        Ribbon ribbon;
        EXPECT_FALSE(ribbon.SetUp(window.Handle(), ProgramInstance(), L"APPLICATION_RIBBON",
                                  [](ribbon::Framework**) { return REGDB_E_CLASSNOTREG; }));
        // A factory failure leaves nothing to clean up, and no framework call is made.
        EXPECT_FALSE(ribbon.InUse());
    }
    {
        FakeFramework framework;
        framework.initializeResult = E_NOTIMPL; // as under Wine
        Ribbon ribbon;
        EXPECT_FALSE(ribbon.SetUp(window.Handle(), ProgramInstance(), L"APPLICATION_RIBBON",
                                  framework.Factory()));
        EXPECT_FALSE(ribbon.InUse());
        // After a failed Initialize there is no Destroy; the reference count back at 1 shows the
        // set-up released the factory's reference.
        EXPECT_EQ(framework.calls, (std::vector<std::string>{"initialize"}));
        EXPECT_EQ(framework.references, 1);
    }
    {
        FakeFramework framework;
        framework.loadResult = HRESULT_FROM_WIN32(ERROR_RESOURCE_NAME_NOT_FOUND);
        Ribbon ribbon;
        EXPECT_FALSE(ribbon.SetUp(window.Handle(), ProgramInstance(), L"APPLICATION_RIBBON",
                                  framework.Factory()));
        EXPECT_FALSE(ribbon.InUse());
        // A load failure comes after a successful Initialize, so the set-up must call Destroy
        // before giving up.
        EXPECT_EQ(framework.calls, (std::vector<std::string>{"initialize", "load", "destroy"}));
        EXPECT_EQ(framework.loadedMarkup, L"APPLICATION_RIBBON");
        EXPECT_EQ(framework.references, 1);
        // The framework let go of the host; the set-up's own reference was the last.
        EXPECT_EQ(framework.applicationReferencesLeftAtDestroy, 1u);
    }
    // No failing set-up sends the window any event.
    EXPECT_TRUE(received.empty());
}

// A successful set-up holds the framework from SetUp until Close.
TEST(Ribbon, SuccessfulSetUpKeepsTheFrameworkUntilClosed) {
    RecordingWindow window;
    FakeFramework framework;
    Ribbon ribbon;
    ASSERT_TRUE(ribbon.SetUp(window.Handle(), ProgramInstance(), L"APPLICATION_RIBBON",
                             framework.Factory()));
    EXPECT_TRUE(ribbon.InUse());
    // The framework asks the commands again whether they are enabled.
    EXPECT_EQ(framework.calls, (std::vector<std::string>{"initialize", "load", "invalidate"}));
    // 2 counts the test's own reference plus the one from the factory, which the Ribbon keeps
    // while in use.
    EXPECT_EQ(framework.references, 2);
    // Close destroys the framework, which releases the host, and then gives back the factory's
    // reference.
    ribbon.Close();
    EXPECT_EQ(framework.calls.back(), "destroy");
    EXPECT_EQ(framework.references, 1);
    EXPECT_EQ(framework.applicationReferencesLeftAtDestroy, 1u);
}

// Without the ribbon markup in the program file, the system's framework cannot load a ribbon, so
// the set-up must fail and leave no ribbon in use.
TEST(Ribbon, TheSystemsFrameworkUnderWineIsNoRibbon) {
    // A build with the ribbon markup on a system with the framework has a ribbon.
    if (FindResourceW(ProgramInstance(), L"APPLICATION_RIBBON", L"UIFILE"))
        GTEST_SKIP() << "this build carries the ribbon";
    RecordingWindow window;
    Ribbon ribbon;
    EXPECT_FALSE(ribbon.SetUp(window.Handle(), ProgramInstance(), L"APPLICATION_RIBBON",
                              CreateSystemRibbonFramework));
    EXPECT_FALSE(ribbon.InUse());
}

// Every framework callback to the host becomes one message to the recording window, carrying a
// filled-in RibbonEvent.
TEST(Ribbon, HostSendsEveryCallbackToTheWindow) {
    RecordingWindow window;
    FakeFramework framework;
    Ribbon ribbon;
    ASSERT_TRUE(ribbon.SetUp(window.Handle(), ProgramInstance(), L"APPLICATION_RIBBON",
                             framework.Factory()));
    // The host is the application object the framework kept at Initialize, which is how the real
    // framework calls back.
    ribbon::Application* host = framework.application;
    ASSERT_NE(host, nullptr);
    FakeRibbonView view(117);

    // View changes: the ribbon view is kept from its creation to its destruction.
    EXPECT_EQ(host->OnViewChanged(0, kViewTypeRibbon, &view, kViewVerbCreate, 0), S_OK);
    // After Create the host holds its own reference to the view.
    EXPECT_EQ(view.references, 2);
    EXPECT_EQ(host->OnViewChanged(0, kViewTypeRibbon, &view, kViewVerbSize, 5), S_OK);
    EXPECT_EQ(host->OnViewChanged(0, kViewTypeRibbon, &view, kViewVerbDestroy, 0), S_OK);
    // Destroy gives that reference back.
    EXPECT_EQ(view.references, 1);
    // One event per view callback, in the order called.
    ASSERT_EQ(received.size(), 3u);
    for (const ReceivedEvent& r : received) {
        EXPECT_EQ(r.event.view, &view);
        EXPECT_EQ(r.event.viewType, kViewTypeRibbon);
        EXPECT_EQ(r.event.framework, &framework);
        // The host pointer goes both as the message's WPARAM and inside the event.
        EXPECT_EQ(reinterpret_cast<void*>(r.host), reinterpret_cast<void*>(r.event.host));
        EXPECT_FALSE(r.event.isUpdateProperty);
    }
    EXPECT_EQ(received[0].event.verb, kViewVerbCreate);
    EXPECT_EQ(received[1].event.verb, kViewVerbSize);
    EXPECT_EQ(received[1].event.reason, 5);
    // The size event also carries the view the host kept at Create, which the window measures.
    EXPECT_EQ(received[1].event.ribbon, &view); // the kept view
    // 117 comes from the view's GetHeight.
    EXPECT_EQ(RibbonHeightOf(received[1].event), 117);
    EXPECT_EQ(received[2].event.verb, kViewVerbDestroy);

    // A command handler per command, counted from 1.
    received.clear();
    // The handler comes from the host; the test releases it at the end of the test.
    ribbon::CommandHandler* save = nullptr;
    ASSERT_EQ(host->OnCreateUICommand(CMD_SAVE_NOW, kCommandTypeAction, &save), S_OK);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->Execute(CMD_SAVE_NOW, kExecutionVerbExecute, nullptr, nullptr, nullptr), S_OK);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].event.id, static_cast<UINT32>(CMD_SAVE_NOW));
    EXPECT_EQ(received[0].event.commandType, kCommandTypeAction);
    EXPECT_EQ(received[0].event.verb, kExecutionVerbExecute);
    EXPECT_EQ(received[0].event.view, nullptr);
    EXPECT_FALSE(received[0].event.isUpdateProperty);
    // An executed action with no view routes to running the command.
    EXPECT_EQ(RouteRibbonEvent(FactsOf(received[0].event)), RibbonEventAction::RunCommand);

    // Property updates are sent marked; the enabled state follows the commands built.
    received.clear();
    // These four commands cover both built and unbuilt ones, so both enabled values are checked.
    for (const int id : {CMD_SAVE_NOW, CMD_STATISTICS, CMD_MAPS, CMD_UPDATE_CHECK}) {
        PROPVARIANT value;
        PropVariantInit(&value);
        EXPECT_EQ(
            save->UpdateProperty(static_cast<UINT32>(id), ribbon::kEnabledKey, nullptr, &value),
            S_OK);
        EXPECT_EQ(value.vt, VT_BOOL);
        // The enabled property answers VT_BOOL and is true only for commands the build provides.
        EXPECT_EQ(value.boolVal == VARIANT_TRUE, IsCommandBuilt(id)) << id;
    }
    PROPVARIANT label;
    PropVariantInit(&label);
    // Any other property is declined and the value stays VT_EMPTY, but the update is still sent to
    // the window.
    EXPECT_EQ(
        save->UpdateProperty(CMD_SAVE_NOW, ribbon::PropertyKey(4, VT_LPWSTR), nullptr, &label),
        E_NOTIMPL);
    EXPECT_EQ(label.vt, VT_EMPTY);
    // Five updates: the four enabled queries plus the declined one.
    ASSERT_EQ(received.size(), 5u);
    for (const ReceivedEvent& r : received) {
        EXPECT_TRUE(r.event.isUpdateProperty);
        // Updates are marked, and the window ignores them even when they name a command.
        EXPECT_EQ(RouteRibbonEvent(FactsOf(r.event)), RibbonEventAction::Ignore);
    }
    EXPECT_EQ(host->OnDestroyUICommand(CMD_SAVE_NOW, kCommandTypeAction, save), S_OK);
    // The count reaching 0 shows the test's reference from OnCreateUICommand was the last one
    // held.
    EXPECT_EQ(save->Release(), 0u);
}

// ---- The main window with a ribbon ----

RibbonEvent SizeEvent(IUnknown* view) {
    // A size change of the ribbon view, with no command id.
    RibbonEvent event;
    event.view = view;
    event.viewType = kViewTypeRibbon;
    event.verb = kViewVerbSize;
    return event;
}

// An executed action; `updateProperty` marks it as a property update instead.
RibbonEvent CommandEvent(int id, bool updateProperty) {
    RibbonEvent event;
    event.id = static_cast<UINT32>(id);
    event.commandType = kCommandTypeAction;
    event.verb = kExecutionVerbExecute;
    event.isUpdateProperty = updateProperty;
    return event;
}

// SendMessageW does not return until the window has handled the message, so pointing lParam at a
// local event is enough.
LRESULT SendRibbonEvent(HWND window, RibbonEvent& event) {
    return SendMessageW(window, RibbonEventMessage(), 0, reinterpret_cast<LPARAM>(&event));
}

// Converts the control's screen rectangle to the main window's client coordinates; MapWindowPoints
// treats the RECT as its two corner points.
int TopOf(HWND main, int id) {
    RECT box{};
    GetWindowRect(GetDlgItem(main, id), &box);
    MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&box), 2);
    return box.top;
}

// The real main window run with a framework the test controls, so the ribbon set-up succeeds and
// ribbon events can be sent by hand.
TEST(Ribbon, MainWindowFollowsTheRibbonsSizeAndRunsItsCommands) {
    test::ScratchFolder folder;
    ASSERT_TRUE(WriteFileBytes(folder / "tesvo.xml", test::ReadDataFile("app-main.xml")));
    test::QuietenUpdateQuestion(folder.Path());
    AppState state;
    // Data and temporary files share the scratch folder, which is removed after the test.
    state.dataFolder = state.tempFolder = folder.Path();
    state.dataFile = folder / "tesvo.xml";
    state.document = LoadDataFile(state.dataFile).document;
    FakeFramework framework;
    FakeRibbonView view(120);

    test::RunWithDriver(
        [&](DWORD ui) {
            HWND main = test::WaitForWindow(ui, L"Tesvo");
            ASSERT_NE(main, nullptr);
            // Two list rows mean the data file has been loaded and shown.
            ASSERT_TRUE(
                test::WaitUntil([&] { return test::ListRowCount(main, IDC_MAIN_LIST) == 2; }));
            // The ribbon replaces the tool bar; the menu stays as its template has it.
            EXPECT_EQ(GetDlgItem(main, IDC_REBAR), nullptr);
            // The reports menu keeps its four entries from the template.
            EXPECT_EQ(GetMenuItemCount(GetSubMenu(GetMenu(main), 4)), 4);
            // With a ribbon in use but no size reported, the controls start at 2.
            EXPECT_EQ(TopOf(main, IDC_TEACHER_SELECTOR), 2); // the ribbon has not reported yet

            RibbonEvent size = SizeEvent(&view);
            EXPECT_EQ(SendRibbonEvent(main, size), 0);
            // 122 is the view's height of 120 plus 2.
            EXPECT_EQ(TopOf(main, IDC_TEACHER_SELECTOR), 122);
            EXPECT_EQ(TopOf(main, IDC_PERIOD_SELECTOR), 122);
            // The list starts 30 below the selectors.
            EXPECT_EQ(TopOf(main, IDC_MAIN_LIST), 152);

            // A property update changes nothing, not even when it names a command.
            RibbonEvent update = CommandEvent(CMD_CALCULATION_METHOD, true);
            EXPECT_EQ(SendRibbonEvent(main, update), 0);
            // Still true: the update did not run the command.
            EXPECT_TRUE(state.calculationMethod);
            EXPECT_EQ(TopOf(main, IDC_TEACHER_SELECTOR), 122);

            // An executed action runs its command; the result says it was one.
            RibbonEvent execute = CommandEvent(CMD_CALCULATION_METHOD, false);
            // The command ran and switched the calculation method off.
            EXPECT_EQ(SendRibbonEvent(main, execute), 1);
            EXPECT_FALSE(state.calculationMethod);
            // Id 4 names no command, so nothing runs and the result is 0.
            RibbonEvent group = CommandEvent(4, false); // a group's id: no command
            EXPECT_EQ(SendRibbonEvent(main, group), 0);
            RibbonEvent preview = CommandEvent(CMD_CALCULATION_METHOD, false);
            // Verb 1 is not execution, so the event is ignored even though it names a command.
            preview.verb = 1;
            EXPECT_EQ(SendRibbonEvent(main, preview), 0);
            EXPECT_FALSE(state.calculationMethod);

            PostMessageW(main, WM_CLOSE, 0, 0);
            EXPECT_TRUE(test::WaitUntilClosed(main));
        },
        [&] { EXPECT_EQ(RunMainWindow(state, nullptr, framework.Factory()), 1); });
    // The window detached the ribbon when it went.
    EXPECT_EQ(framework.calls.back(), "destroy");
    // Back to the test's own reference, and the view kept at Create was let go.
    EXPECT_EQ(framework.references, 1);
    EXPECT_EQ(view.references, 1);
}

} // namespace
} // namespace tesvo
