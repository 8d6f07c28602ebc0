// What the control calls: the site's interface parts. Each part's IUnknown leads to
// the one QueryInterface, AddRef and Release below.
#include "axhost/AXClientSite_win.h"

#include <new>

namespace tesvo {

AXClientSite* AXClientSite::Create(HWND host, const CLSID& classId) {
    return new (std::nothrow) AXClientSite(host, classId);
}

// The parent is read once, here; Detach later clears both handles, so late calls from the control
// reach neither window.
AXClientSite::AXClientSite(HWND host, const CLSID& classId)
    : host_(host), parent_(GetParent(host)), classId_(classId) {}

STDMETHODIMP AXClientSite::QueryInterface(REFIID iid, void** out) {
    if (!out)
        return E_POINTER;
    *out = nullptr;
    // IUnknown and IOleClientSite both answer with the IOleClientSite part, the same pointer
    // Identity returns, so every query for IUnknown yields one identity. The stored event
    // interface is answered by the IDispatch part only once ConnectEvents has set it; GUID_NULL
    // means none.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IOleClientSite))
        *out = static_cast<IOleClientSite*>(this);
    else if (IsEqualIID(iid, IID_IAdviseSink))
        *out = static_cast<IAdviseSink*>(this);
    else if (IsEqualIID(iid, IID_IDispatch) ||
             (!IsEqualIID(eventInterface_, GUID_NULL) && IsEqualIID(iid, eventInterface_)))
        *out = static_cast<IDispatch*>(this);
    else if (IsEqualIID(iid, IID_IServiceProvider))
        *out = static_cast<IServiceProvider*>(this);
    // The in-place interfaces are refused while activation without them was asked for,
    // so the control cannot activate in place.
    else if (!noInPlaceInterfaces_ && IsEqualIID(iid, IID_IOleInPlaceSite))
        *out = static_cast<IOleInPlaceSite*>(this);
    else if (!noInPlaceInterfaces_ &&
             (IsEqualIID(iid, IID_IOleInPlaceFrame) || IsEqualIID(iid, IID_IOleInPlaceUIWindow)))
        *out = static_cast<IOleInPlaceFrame*>(this);
    if (!*out)
        return E_NOINTERFACE;
    // Each interface handed out carries its own reference, which the caller releases.
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) AXClientSite::AddRef() {
    return ++references_;
}

STDMETHODIMP_(ULONG) AXClientSite::Release() {
    // The count is copied before any delete, so the return reads no member of a freed object.
    const ULONG left = --references_;
    if (left == 0)
        delete this;
    return left;
}

// ---- IOleClientSite ----

STDMETHODIMP AXClientSite::GetMoniker(DWORD, DWORD, IMoniker** moniker) {
    if (moniker)
        *moniker = nullptr;
    // The out pointer is cleared even on failure, so the control never reads an unset value.
    return E_NOTIMPL;
}

STDMETHODIMP AXClientSite::GetContainer(IOleContainer** container) {
    if (container)
        *container = nullptr;
    // There is no container object: failure with a null result.
    return E_FAIL;
}

STDMETHODIMP AXClientSite::OnShowWindow(BOOL) {
    if (host_) {
        // Repaints the host and its parent when the control shows or hides its window; after
        // Detach the host is null and nothing is touched.
        InvalidateRect(host_, nullptr, TRUE);
        if (parent_)
            InvalidateRect(parent_, nullptr, TRUE);
    }
    return S_OK;
}

// ---- IServiceProvider ----

STDMETHODIMP AXClientSite::QueryService(REFGUID service, REFIID iid, void** out) {
    // Forwards to the provider set by AXM_SETSERVICEPROVIDER; after Detach there is none and the
    // query fails.
    if (serviceProvider_)
        return serviceProvider_->QueryService(service, iid, out);
    if (out)
        *out = nullptr;
    return E_NOINTERFACE;
}

// ---- IDispatch ----

STDMETHODIMP AXClientSite::GetTypeInfoCount(UINT* count) {
    // No type information is offered: the count is 0.
    if (count)
        *count = 0;
    return E_NOTIMPL;
}

STDMETHODIMP AXClientSite::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info)
        *info = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP AXClientSite::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
    return E_NOTIMPL;
}

// An event of the control: the event window hears of it first, then the callback.
// Either may close the host window; the site stays alive until the call returns.
STDMETHODIMP AXClientSite::Invoke(DISPID id, REFIID iid, LCID locale, WORD flags,
                                  DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                  UINT* argumentError) {
    AXEventRecord record{this,       id,     iid,       locale,       flags,
                         parameters, result, exception, argumentError};
    // Pairs with the Release below, so a handler whose WM_DESTROY drops the window's reference
    // cannot free the site before this call returns.
    AddRef();
    try {
        if (eventWindow_)
            SendMessageW(eventWindow_, eventMessage_, 0, reinterpret_cast<LPARAM>(&record));
        if (eventCallback_)
            eventCallback_(&record);
    } catch (...) {
        // A handler's failure stays on this side of the control.
    }
    Release();
    // Success is reported whether or not any handler ran.
    return S_OK;
}

// ---- IOleWindow ----

STDMETHODIMP AXClientSite::GetWindow(HWND* window) {
    if (!window)
        return E_POINTER;
    *window = host_;
    // A detached site gives a null window and E_FAIL.
    return host_ ? S_OK : E_FAIL;
}

// ---- IOleInPlaceSite ----

STDMETHODIMP AXClientSite::CanInPlaceActivate() {
    // S_FALSE refuses in-place activation unless Activate asked for it first.
    if (!activationRequested_)
        return S_FALSE;
    inPlaceActive_ = true;
    return S_OK;
}

STDMETHODIMP AXClientSite::GetWindowContext(IOleInPlaceFrame** frame,
                                            IOleInPlaceUIWindow** document, RECT* position,
                                            RECT* clip, OLEINPLACEFRAMEINFO* frameInfo) {
    if (frame) {
        *frame = static_cast<IOleInPlaceFrame*>(this);
        // The frame is this same object; the caller owns the reference returned.
        AddRef();
    }
    if (document)
        *document = nullptr;
    // Position and clip are both the host's whole client rectangle.
    const RECT client = ClientRect();
    if (position)
        *position = client;
    if (clip)
        *clip = client;
    if (frameInfo) {
        frameInfo->cb = sizeof(OLEINPLACEFRAMEINFO);
        frameInfo->fMDIApp = FALSE;
        frameInfo->hwndFrame = parent_;
        frameInfo->haccel = nullptr;
        frameInfo->cAccelEntries = 0;
    }
    return S_OK;
}

// ---- IOleInPlaceUIWindow ----

STDMETHODIMP AXClientSite::GetBorder(RECT* border) {
    if (!border)
        return E_POINTER;
    *border = ClientRect();
    return S_OK;
}

STDMETHODIMP AXClientSite::SetActiveObject(IOleInPlaceActiveObject* object, LPCOLESTR) {
    // The new object gains its reference before the old one is released, so passing the same
    // object again cannot free it in between; null clears the slot.
    if (object)
        object->AddRef();
    if (activeObject_)
        activeObject_->Release();
    activeObject_ = object;
    return S_OK;
}

RECT AXClientSite::ClientRect() const {
    // A detached site reports an empty rectangle.
    RECT client{};
    if (host_)
        GetClientRect(host_, &client);
    return client;
}

} // namespace tesvo
