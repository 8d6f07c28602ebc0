/*
 * Declares, as raw COM interfaces, the Ribbon framework objects the program talks to. Framework is
 * created by the system and driven by Ribbon, Application is implemented by RibbonHost,
 * CommandHandler by each RibbonCommand, and RibbonView is what the host keeps to read the ribbon's
 * height. The class and interface ids go to CoCreateInstance and are matched in QueryInterface.
 * Each struct derives from IUnknown, so its first three slots are QueryInterface, AddRef and
 * Release, and the declared methods follow in order.
 */
#pragma once
// The Windows Ribbon framework's interfaces and identifiers, as far as the program
// uses them, declared here from the framework's documentation (MinGW's headers do not
// have them). The layouts follow the framework's binary interface: the order of the
// methods is the order of their slots.
#include <windows.h>
#include <objbase.h>
#include <propidl.h>

namespace tesvo::ribbon {

// {926749FA-2615-4987-8845-C33E65F2B957}
inline constexpr CLSID kFrameworkClass = {
    0x926749fa, 0x2615, 0x4987, {0x88, 0x45, 0xc3, 0x3e, 0x65, 0xf2, 0xb9, 0x57}};
// {F4F0385D-6872-43A8-AD09-4C339CB3F5C5}
inline constexpr IID kFrameworkInterface = {
    0xf4f0385d, 0x6872, 0x43a8, {0xad, 0x09, 0x4c, 0x33, 0x9c, 0xb3, 0xf5, 0xc5}};
// {D428903C-729A-491D-910D-682A08FF2522}
inline constexpr IID kApplicationInterface = {
    0xd428903c, 0x729a, 0x491d, {0x91, 0x0d, 0x68, 0x2a, 0x08, 0xff, 0x25, 0x22}};
// {75AE0A2D-DC03-4C9F-8883-069660D0BEB6}
inline constexpr IID kCommandHandlerInterface = {
    0x75ae0a2d, 0xdc03, 0x4c9f, {0x88, 0x83, 0x06, 0x96, 0x60, 0xd0, 0xbe, 0xb6}};
// {803982AB-370A-4F7E-A9E7-8784036A6E26}
inline constexpr IID kRibbonInterface = {
    0x803982ab, 0x370a, 0x4f7e, {0xa9, 0xe7, 0x87, 0x84, 0x03, 0x6a, 0x6e, 0x26}};

// The framework's property keys share one format id but its first field, which is the
// key's index; the property id is the value's type.
constexpr PROPERTYKEY PropertyKey(DWORD index, VARTYPE type) {
    // Every key gets the same last three fields of the format id, and only Data1 varies. For
    // example, PropertyKey(1, VT_BOOL) has Data1 1 and pid VT_BOOL, which is kEnabledKey.
    return {{index, 0x7363, 0x696e, {0x84, 0x41, 0x79, 0x8a, 0xcf, 0x5a, 0xeb, 0xb7}}, type};
}
// RibbonCommand::UpdateProperty compares the framework's key against this one to spot its question
// whether a command is enabled.
inline constexpr PROPERTYKEY kEnabledKey = PropertyKey(1, VT_BOOL);

// Passed as the command id to InvalidateUICommand by Ribbon::RefreshCommandStates, so that one
// call covers the commands together.
inline constexpr UINT32 kAllCommands = 0;
// The flag RefreshCommandStates passes to InvalidateUICommand, so that the framework asks again
// for the commands' state, such as whether each is enabled.
inline constexpr int kInvalidateState = 0x1;

struct SimplePropertySet : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetValue(const PROPERTYKEY& key, PROPVARIANT* value) = 0;
};

// Only GetHeight is called, by RibbonHeightOf and RibbonHost::FindDockWindow. The two settings
// methods are declared so that the slots match.
struct RibbonView : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetHeight(UINT32* height) = 0;
    virtual HRESULT STDMETHODCALLTYPE LoadSettingsFromStream(IStream* stream) = 0;
    virtual HRESULT STDMETHODCALLTYPE SaveSettingsToStream(IStream* stream) = 0;
};

struct CommandHandler : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Execute(UINT32 commandId, int verb, const PROPERTYKEY* key,
                                              const PROPVARIANT* currentValue,
                                              SimplePropertySet* executionProperties) = 0;
    virtual HRESULT STDMETHODCALLTYPE UpdateProperty(UINT32 commandId, const PROPERTYKEY& key,
                                                     const PROPVARIANT* currentValue,
                                                     PROPVARIANT* newValue) = 0;
};

struct Application : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE OnViewChanged(UINT32 viewId, int viewType, IUnknown* view,
                                                    int verb, INT32 reason) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnCreateUICommand(UINT32 commandId, int commandType,
                                                        CommandHandler** handler) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnDestroyUICommand(UINT32 commandId, int commandType,
                                                         CommandHandler* handler) = 0;
};

// The program calls Initialize, Destroy, LoadUI and InvalidateUICommand. The other methods must
// still be declared, because dropping one would shift every later slot and send a call to the
// wrong method.
struct Framework : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Initialize(HWND frameWindow, Application* application) = 0;
    virtual HRESULT STDMETHODCALLTYPE Destroy() = 0;
    virtual HRESULT STDMETHODCALLTYPE LoadUI(HINSTANCE instance, LPCWSTR resourceName) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetView(UINT32 viewId, REFIID iid, void** view) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetUICommandProperty(UINT32 commandId, const PROPERTYKEY& key,
                                                           PROPVARIANT* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetUICommandProperty(UINT32 commandId, const PROPERTYKEY& key,
                                                           const PROPVARIANT& value) = 0;
    virtual HRESULT STDMETHODCALLTYPE InvalidateUICommand(UINT32 commandId, int flags,
                                                          const PROPERTYKEY* key) = 0;
    virtual HRESULT STDMETHODCALLTYPE FlushPendingInvalidations() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetModes(INT32 modes) = 0;
};

} // namespace tesvo::ribbon
