#pragma once
// The ribbon of the main window. The ribbon host is the application object the Windows
// Ribbon framework calls back; it hands every callback to the main window as a ribbon
// event, a record sent with the window message registered under
// "{E733E4DA-904C-486b-B5FB-6201773D69DE}". Ribbon owns the framework object and the
// host from a successful set-up until the window goes.
#include <windows.h>

#include <functional>
#include <optional>

#include "app/RibbonFramework_win.h"
#include "app/RibbonHost.h"

namespace tesvo {

class RibbonHost;

// One ribbon event. The pointers are valid only while the message is being handled.
struct RibbonEvent {
    RibbonHost* host = nullptr;
    ribbon::Framework* framework = nullptr;
    ribbon::RibbonView* ribbon = nullptr; // the ribbon view, when known
    UINT32 id = 0;                        // command id, or view id for a view change
    INT32 reason = 0;                     // a view change's reason code
    UINT32 commandType = 0;
    UINT32 viewType = 0;
    UINT32 verb = 0; // view verb, or execution verb
    const PROPERTYKEY* key = nullptr;
    const PROPVARIANT* currentValue = nullptr;
    ribbon::SimplePropertySet* executionProperties = nullptr;
    IUnknown* view = nullptr; // view changes only
    bool isUpdateProperty = false;
};

// The message that carries a RibbonEvent: first parameter the host, second the record.
UINT RibbonEventMessage();

RibbonEventFacts FactsOf(const RibbonEvent& event);

// The height the event's view reports for the ribbon; nothing when the event has no
// view, the view is no ribbon or it cannot tell.
std::optional<int> RibbonHeightOf(const RibbonEvent& event);

// The application object: one per set-up, reference counted, starting at 1.
class RibbonHost final : public ribbon::Application {
public:
    explicit RibbonHost(HWND window) : window_(window) {}
    RibbonHost(const RibbonHost&) = delete;
    RibbonHost& operator=(const RibbonHost&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // The framework's application callbacks.
    HRESULT STDMETHODCALLTYPE OnViewChanged(UINT32 viewId, int viewType, IUnknown* view, int verb,
                                            INT32 reason) override;
    HRESULT STDMETHODCALLTYPE OnCreateUICommand(UINT32 commandId, int commandType,
                                                ribbon::CommandHandler** handler) override;
    HRESULT STDMETHODCALLTYPE OnDestroyUICommand(UINT32 commandId, int commandType,
                                                 ribbon::CommandHandler* handler) override;

    // The framework the events name; not owned (Ribbon owns it).
    void SetFramework(ribbon::Framework* framework) { framework_ = framework; }
    ribbon::RibbonView* KeptRibbon() const { return ribbon_; }
    // The framework's dock window of the ribbon, found at its latest size change.
    HWND DockWindow() const { return dock_; }

    // Fills in the host, framework and ribbon of `event` and sends it to the window.
    LRESULT Send(RibbonEvent& event);

private:
    ~RibbonHost();
    void KeepRibbon(IUnknown* view);
    void ForgetRibbon();
    void FindDockWindow();
    struct DockSearch {
        int height;
        HWND found;
    };
    static BOOL CALLBACK MatchDockWindow(HWND child, LPARAM search);

    LONG references_ = 1;
    HWND window_;
    ribbon::Framework* framework_ = nullptr;
    ribbon::RibbonView* ribbon_ = nullptr; // one reference held while kept
    HWND dock_ = nullptr;
};

// Creates the framework object: the system's, or a stand-in.
using RibbonFrameworkFactory = std::function<HRESULT(ribbon::Framework** framework)>;
HRESULT CreateSystemRibbonFramework(ribbon::Framework** framework);

class Ribbon {
public:
    Ribbon() = default;
    ~Ribbon() { Close(); }
    Ribbon(const Ribbon&) = delete;
    Ribbon& operator=(const Ribbon&) = delete;

    // Creates the framework, initialises it for `window` with a new host and loads the
    // markup resource `markup` of `instance`. Any failure releases what was made and
    // returns false: the window then keeps its classic menu and tool bar.
    bool SetUp(HWND window, HINSTANCE instance, const wchar_t* markup,
               const RibbonFrameworkFactory& createFramework);
    bool InUse() const { return framework_ != nullptr; }
    // Asks the framework to ask again which commands are enabled.
    void RefreshCommandStates();
    // Detaches the ribbon from the window (at the window's destruction).
    void Close();

private:
    ribbon::Framework* framework_ = nullptr;
    RibbonHost* host_ = nullptr;
};

} // namespace tesvo
