#pragma once
// The ActiveX control host: a child window of the class "AX" that creates one ActiveX
// control, embeds it as an OLE object and, when asked, activates it in place over its
// whole client area. Any dialog places a control as an ordinary child window:
//
//   from a dialog template:
//     CONTROL "{8856F961-340A-11D0-A96B-00C04FD705A2}", 888, "AX", WS_CHILD | WS_VISIBLE, ...
//   at run time:
//     CreateWindowExW(0, kAxWindowClass, L"{...class identifier...}", WS_CHILD | WS_VISIBLE,
//                     x, y, width, height, parent, (HMENU)id, instance, nullptr);
//
// The window text is the control's class identifier. When the control cannot be
// created, the window is not created either (CreateWindowEx returns null, a dialog
// holding it fails to open). A text that starts with "}" instead of "{" makes a
// deferred window that stays empty until `AXM_ATTACH` hands it an existing object.
//
// Everything else goes through the messages below, sent with SendMessage on the
// thread that owns the window (the host and its control live in that thread's
// single-threaded apartment), and through interfaces obtained with `AXM_QUERY`. The
// inline helpers at the end wrap the common ones.
//
// Register the class once (RegisterAxHostClass) before the first window is made.
#include <windows.h>
#include <ole2.h>
#include <ocidl.h>

namespace tesvo {

class AXClientSite;

inline constexpr const wchar_t kAxWindowClass[] = L"AX";

// Registers the window class "AX" for `instance` (CS_GLOBALCLASS | CS_DBLCLKS, no icon,
// cursor, brush or menu). True when the class is registered, also when it already was.
bool RegisterAxHostClass(HINSTANCE instance);

// ---- Messages of the host window (wParam / lParam; result) ----

// Pointer to an IID / address of an interface pointer. QueryInterface on the control;
// returns that HRESULT. Without a control: E_NOINTERFACE and a null pointer.
inline constexpr UINT AXM_QUERY = WM_USER + 1;
// 1 activate, 0 deactivate / non-zero: activate without offering the in-place
// interfaces (the control then stays embedded but not in-place active). Returns 1 when
// the requested state changed, 0 otherwise (already so, or no control).
inline constexpr UINT AXM_ACTIVATE = WM_USER + 2;
// Ignored / ignored. The host's site object, null for a deferred or failed window.
inline constexpr UINT AXM_GETSITE = WM_USER + 3;
// Pointer to the IID of the control's outgoing (event) interface / pointer to an
// AXEventConnection. Connects the record's sink, or the site itself when the sink is
// null, to the control's connection point for that interface; fills the record's
// container, point and cookie (a cookie of 0 means nothing was connected) and keeps
// its own copy. One connection at a time: a new one replaces the previous one. The
// host holds the container and the point until `AXM_DISCONNECTEVENTS` or the window's
// destruction, which both disconnect. Returns 0.
inline constexpr UINT AXM_CONNECTEVENTS = WM_USER + 4;
// Ignored / ignored. Ends the connection made by `AXM_CONNECTEVENTS`; returns 0.
inline constexpr UINT AXM_DISCONNECTEVENTS = WM_USER + 5;
// Format index, or -1 / data direction (DATADIR_GET...). With -1: the number of formats
// the control's data object offers. With an index below both that number and
// kAxDataAdviseSlots: advises the site of changes of that format (DAdvise) and
// returns 1; 0 for any other index, a refused advice, or without a data object.
inline constexpr UINT AXM_DATAADVISE = WM_USER + 6;
// Window / ignored. WM_COMMAND messages the host receives are sent on to it; returns 1.
inline constexpr UINT AXM_SETCOMMANDTARGET = WM_USER + 8;
// Window / message number. Each event of the control is sent to that window as that
// message with wParam 0 and lParam the address of an AXEventRecord; returns 1.
inline constexpr UINT AXM_SETEVENTTARGET = WM_USER + 9;
// Ignored / IServiceProvider (may be null). The site's QueryService goes to it; the
// host holds a reference. Returns 1.
inline constexpr UINT AXM_SETSERVICEPROVIDER = WM_USER + 10;
// AXEventCallback / ignored. Each event is then given to the function, after the
// event window; returns 1.
inline constexpr UINT AXM_SETEVENTCALLBACK = WM_USER + 11;
// Ignored / IUnknown of an existing object. A deferred window embeds that object
// (instead of creating one); returns 0, or -1 when it cannot (no IOleObject, or the
// window is not deferred).
inline constexpr UINT AXM_ATTACH = WM_USER + 12;

// WM_NOTIFY code the host sends its parent for each WM_SIZE it gets, before it moves
// the control (NMHDR: the host window, its control id, AXN_SIZED).
inline constexpr UINT AXN_SIZED = 1;

// Data advice slots per host: the highest format index `AXM_DATAADVISE` takes is one less.
inline constexpr unsigned kAxDataAdviseSlots = 100;

// What an event handler receives for each call of the control into the site's
// IDispatch::Invoke, exactly as Invoke got it. It lives on the stack for the duration
// of the notification: copy what you keep.
struct AXEventRecord {
    AXClientSite* site;
    DISPID dispatchId;
    IID interfaceId;
    LCID locale;
    DWORD flags; // Invoke's wFlags
    DISPPARAMS* parameters;
    VARIANT* result;
    EXCEPINFO* exception;
    UINT* argumentError;
};

using AXEventCallback = void (*)(AXEventRecord* event);

// The caller's record of an event connection (see AXM_CONNECTEVENTS).
struct AXEventConnection {
    IUnknown* sink;                       // in; null: the site answers as the sink
    IConnectionPointContainer* container; // out; held by the host, not by this record
    IConnectionPoint* point;              // out; held by the host, not by this record
    DWORD cookie;                         // out; 0 when not connected
    IID eventInterface;                   // in, when sink is null: the interface under
                                          // which the site answers (the events' IID)
};
// Eight 32-bit words in the 32-bit program.
static_assert(sizeof(void*) != 4 || sizeof(AXEventConnection) == 32);

// ---- Helpers over the messages ----

// The host window of a site (null once the window is gone).
HWND AxSiteWindow(const AXClientSite* site);

// Gives the in-place active control the first look at a keyboard message meant for a
// window inside `host` (the host itself or the control's own windows), as a container
// must for Tab and shortcut keys to work inside the control. True when the control
// used it; the message must then not be dispatched.
bool TranslateAxAccelerator(HWND host, MSG& message);

template <class Interface> HRESULT AxQuery(HWND host, const IID& iid, Interface** out) {
    *out = nullptr;
    return static_cast<HRESULT>(SendMessageW(host, AXM_QUERY, reinterpret_cast<WPARAM>(&iid),
                                             reinterpret_cast<LPARAM>(out)));
}

// Activation in place (with `inPlaceInterfaces` false: without offering them).
inline bool AxActivate(HWND host, bool inPlaceInterfaces = true) {
    return SendMessageW(host, AXM_ACTIVATE, 1, inPlaceInterfaces ? 0 : 1) == 1;
}
inline bool AxDeactivate(HWND host) {
    return SendMessageW(host, AXM_ACTIVATE, 0, 0) == 1;
}

} // namespace tesvo
