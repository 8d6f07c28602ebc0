// What the host does with its control: creating and embedding it, in-place activation,
// the event connection, data advice, fitting it to the window, and letting it go.
#include "axhost/AXClientSite_win.h"

namespace tesvo {
namespace {

// The control's in-place object, null when it has none; the caller releases it.
IOleInPlaceObject* InPlaceObjectOf(IOleObject* object) {
    IOleInPlaceObject* inPlace = nullptr;
    if (!object ||
        FAILED(object->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace))))
        return nullptr;
    return inPlace;
}

template <class Interface> void ReleaseAndClear(Interface*& pointer) {
    if (pointer) {
        Interface* held = pointer;
        pointer = nullptr;
        held->Release();
    }
}

} // namespace

// ---- Creation ----

// A temporary compound file holds the control's persistent state; it is deleted when
// released.
bool AXClientSite::EmbedNew() {
    StgCreateDocfile(nullptr,
                     STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE | STGM_DELETEONRELEASE, 0,
                     &storage_);
    IOleClientSite* site = this;
    void* object = nullptr;
    // Controls that cannot draw through a cache are created without one.
    HRESULT result =
        OleCreate(classId_, IID_IOleObject, OLERENDER_DRAW, nullptr, site, storage_, &object);
    if (FAILED(result)) {
        object = nullptr;
        result =
            OleCreate(classId_, IID_IOleObject, OLERENDER_NONE, nullptr, site, storage_, &object);
    }
    if (FAILED(result) || !object)
        return false;
    object_ = static_cast<IOleObject*>(object);
    return SetUpControl();
}

bool AXClientSite::EmbedExisting(IUnknown* existing) {
    StgCreateDocfile(nullptr,
                     STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE | STGM_DELETEONRELEASE, 0,
                     &storage_);
    if (!existing ||
        FAILED(existing->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&object_))) ||
        !object_) {
        object_ = nullptr;
        return false;
    }
    return SetUpControl();
}

// The control knows its site, is told it is embedded, and tells the site of changes.
bool AXClientSite::SetUpControl() {
    IAdviseSink* sink = this;
    object_->SetClientSite(this);
    OleSetContainedObject(object_, TRUE);
    if (FAILED(object_->Advise(sink, &adviseCookie_)))
        adviseCookie_ = 0;
    if (FAILED(object_->QueryInterface(IID_IViewObject, reinterpret_cast<void**>(&view_))))
        view_ = nullptr;
    if (FAILED(object_->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(&data_))))
        data_ = nullptr;
    if (view_)
        view_->SetAdvise(DVASPECT_CONTENT, 0, sink);
    return true;
}

HRESULT AXClientSite::Query(const IID* iid, void** out) {
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!iid)
        return E_POINTER;
    if (!object_)
        return E_NOINTERFACE;
    return object_->QueryInterface(*iid, out);
}

// ---- Activation ----

LRESULT AXClientSite::Activate(WPARAM activate, LPARAM withoutInPlace) {
    if (!object_)
        return 0;
    if (!activationRequested_ && activate == 1) {
        noInPlaceInterfaces_ = withoutInPlace != 0;
        activationRequested_ = true;
        RECT client = ClientRect();
        object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, this, 0, host_, &client);
        InvalidateRect(host_, nullptr, TRUE);
        return 1;
    }
    if (activationRequested_ && activate == 0) {
        DeactivateInPlace();
        InvalidateRect(host_, nullptr, TRUE);
        return 1;
    }
    return 0;
}

void AXClientSite::DeactivateInPlace() {
    activationRequested_ = false;
    inPlaceActive_ = false;
    if (IOleInPlaceObject* inPlace = InPlaceObjectOf(object_)) {
        inPlace->UIDeactivate();
        inPlace->InPlaceDeactivate();
        inPlace->Release();
    }
}

void AXClientSite::FitControl() {
    if (IOleInPlaceObject* inPlace = InPlaceObjectOf(object_)) {
        const RECT client = ClientRect();
        inPlace->SetObjectRects(&client, &client);
        inPlace->Release();
    }
}

bool AXClientSite::PreTranslateKey(MSG& message) {
    return activeObject_ && activeObject_->TranslateAccelerator(&message) == S_OK;
}

// ---- Events ----

// The sink is the caller's, or the site itself answering under the events' interface.
// Whatever fails on the way is let go again, and the record then says "not connected".
void AXClientSite::ConnectEvents(const IID& eventsIid, AXEventConnection& record) {
    DisconnectEvents();
    record.container = nullptr;
    record.point = nullptr;
    record.cookie = 0;
    if (!object_)
        return;
    IUnknown* sink = record.sink;
    if (!sink) {
        eventInterface_ = record.eventInterface;
        sink = Identity();
    }
    IConnectionPointContainer* container = nullptr;
    if (FAILED(object_->QueryInterface(IID_IConnectionPointContainer,
                                       reinterpret_cast<void**>(&container))) ||
        !container)
        return;
    IConnectionPoint* point = nullptr;
    if (FAILED(container->FindConnectionPoint(eventsIid, &point)) || !point) {
        container->Release();
        return;
    }
    DWORD cookie = 0;
    if (FAILED(point->Advise(sink, &cookie))) {
        point->Release();
        container->Release();
        return;
    }
    record.container = container;
    record.point = point;
    record.cookie = cookie;
    connection_ = record;
    connected_ = true;
}

void AXClientSite::DisconnectEvents() {
    if (!connected_)
        return;
    const AXEventConnection connection = connection_;
    connected_ = false;
    connection_ = AXEventConnection{};
    connection.point->Unadvise(connection.cookie);
    connection.point->Release();
    connection.container->Release();
}

// ---- Data advice ----

// Walks the offered formats up to the one asked for (or to the end, when counting).
LRESULT AXClientSite::DataAdvise(WPARAM index, LPARAM direction) {
    if (!data_)
        return 0;
    const bool counting = index == static_cast<WPARAM>(-1);
    if (!counting && index >= kAxDataAdviseSlots)
        return 0;
    IEnumFORMATETC* formats = nullptr;
    if (FAILED(data_->EnumFormatEtc(static_cast<DWORD>(direction), &formats)) || !formats)
        return 0;
    FORMATETC format{};
    WPARAM position = 0;
    bool found = false;
    ULONG fetched = 0;
    while (formats->Next(1, &format, &fetched) == S_OK && fetched == 1) {
        if (!counting && position == index) {
            found = true;
            break;
        }
        if (format.ptd)
            CoTaskMemFree(format.ptd);
        ++position;
    }
    formats->Release();
    if (counting)
        return static_cast<LRESULT>(position);
    if (!found)
        return 0;
    DWORD cookie = 0;
    const HRESULT advised = data_->DAdvise(&format, 0, static_cast<IAdviseSink*>(this), &cookie);
    if (format.ptd)
        CoTaskMemFree(format.ptd);
    if (FAILED(advised))
        return 0;
    // Advising the same slot again replaces the earlier advice instead of losing it.
    if (dataAdviseCookies_[index])
        data_->DUnadvise(dataAdviseCookies_[index]);
    dataAdviseCookies_[index] = cookie;
    return 1;
}

// ---- The end ----

// The control stops calling the program's sink, leaves in-place activation, stops
// advising the site, lets go of the site, and is released with everything it gave.
void AXClientSite::ReleaseControl() {
    DisconnectEvents();
    if (activationRequested_)
        DeactivateInPlace();
    if (adviseCookie_ && object_)
        object_->Unadvise(adviseCookie_);
    adviseCookie_ = 0;
    if (data_) {
        for (DWORD& cookie : dataAdviseCookies_) {
            if (cookie)
                data_->DUnadvise(cookie);
            cookie = 0;
        }
    }
    if (view_)
        view_->SetAdvise(DVASPECT_CONTENT, 0, nullptr);
    if (object_) {
        object_->Close(OLECLOSE_NOSAVE);
        object_->SetClientSite(nullptr);
    }
    ReleaseAndClear(activeObject_);
    ReleaseAndClear(data_);
    ReleaseAndClear(view_);
    ReleaseAndClear(storage_);
    ReleaseAndClear(object_);
}

void AXClientSite::Detach() {
    host_ = nullptr;
    parent_ = nullptr;
    commandTarget_ = nullptr;
    eventWindow_ = nullptr;
    eventCallback_ = nullptr;
    SetServiceProvider(nullptr);
}

void AXClientSite::SetServiceProvider(IServiceProvider* provider) {
    if (provider)
        provider->AddRef();
    IServiceProvider* previous = serviceProvider_;
    serviceProvider_ = provider;
    if (previous)
        previous->Release();
}

} // namespace tesvo
