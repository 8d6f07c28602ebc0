/*
 * A fake web browser control for tests that answers as IWebBrowser2 through TestControl's COM
 * plumbing and writes each Navigate call to the shared log. When BrowserOptions carries a
 * navigateError and the control has a window, Navigate posts WM_APP to that window. Later,
 * OnPosted builds the NavigateError arguments and fires them as a DWebBrowserEvents2 event, the
 * event interface that RegisterFakeBrowser sets. The members declared through NOT_USED return
 * E_NOTIMPL. RegisterFakeBrowser ties the class to kBrowserClass and makes a new FakeBrowser for
 * each creation, all sharing the captured options.
 */
#include "stats/FakeBrowser_win.h"

#include <exdispid.h>

#include "win/WinText_win.h"

namespace tesvo::test {
namespace {

// The members of IWebBrowser2 the maps window does not use.
#define NOT_USED(name, ...)                                                                        \
    STDMETHODIMP name(__VA_ARGS__) override {                                                      \
        return E_NOTIMPL;                                                                          \
    }

class FakeBrowser final : public TestControl, public IWebBrowser2 {
public:
    FakeBrowser(std::shared_ptr<ControlLog> log, const ControlOptions& control,
                BrowserOptions options)
        : TestControl(std::move(log), control), options_(options) {}

    // QueryInterface, AddRef and Release all go to TestControl, so one reference count serves both
    // bases, and the browser interfaces are reached through MoreInterfaces.
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
        return TestControl::QueryInterface(iid, out);
    }
    STDMETHODIMP_(ULONG) AddRef() override { return TestControl::AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return TestControl::Release(); }

    // The address, and whether the four optional arguments were all null.
    STDMETHODIMP Navigate(BSTR url, VARIANT* flags, VARIANT* frame, VARIANT* post,
                          VARIANT* headers) override {
        // Navigate(L"a", nullptr, nullptr, nullptr, nullptr) logs "Navigate:a". A non-null value
        // in any one of the four adds ":with arguments".
        const bool plain = !flags && !frame && !post && !headers;
        // A null url is logged as an empty address, "Navigate:".
        Record("Navigate:" + Narrow(url ? url : L"") + (plain ? "" : ":with arguments"));
        // Posting rather than firing here makes the error come after Navigate has already returned
        // S_OK. Without a window, no error is sent.
        if (options_.navigateError && Window())
            PostMessageW(Window(), WM_APP, 0, 0);
        return S_OK;
    }

    // The error arrives later, as DWebBrowserEvents2::NavigateError(pDisp, URL,
    // TargetFrameName, StatusCode, Cancel), arguments last to first.
    void OnPosted(WPARAM) override {
        VARIANT status;
        V_VT(&status) = VT_I4;
        // The navigateError option itself becomes the reported status code.
        V_I4(&status) = static_cast<LONG>(options_.navigateError);
        VARIANT_BOOL cancel = VARIANT_FALSE;
        // DISPPARAMS lists arguments last to first, so index 0 is Cancel, 1 is StatusCode and 4 is
        // pDisp. Indexes 2 and 3, TargetFrameName and URL, stay VT_EMPTY from VariantInit.
        VARIANT arguments[5];
        for (VARIANT& argument : arguments)
            VariantInit(&argument);
        // Cancel is passed by reference to a local, so a handler may write it, though the value is
        // never read back.
        V_VT(&arguments[0]) = VT_BOOL | VT_BYREF;
        V_BOOLREF(&arguments[0]) = &cancel;
        V_VT(&arguments[1]) = VT_VARIANT | VT_BYREF;
        V_VARIANTREF(&arguments[1]) = &status;
        V_VT(&arguments[4]) = VT_DISPATCH;
        // The control's own pointer goes out without an AddRef and is only used during the Fire
        // call below.
        V_DISPATCH(&arguments[4]) = static_cast<IWebBrowser2*>(this);
        DISPPARAMS parameters{arguments, nullptr, 5, 0};
        // Fire's result chooses the log entry, so a test can tell an event nobody received from
        // one that was handled.
        Record(Fire(DISPID_NAVIGATEERROR, parameters) ? "NavigateError" : "NavigateError:unheard");
    }

    // IDispatch
    NOT_USED(GetTypeInfoCount, UINT*)
    NOT_USED(GetTypeInfo, UINT, LCID, ITypeInfo**)
    NOT_USED(GetIDsOfNames, REFIID, LPOLESTR*, UINT, LCID, DISPID*)
    NOT_USED(Invoke, DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*)
    // IWebBrowser
    NOT_USED(GoBack)
    NOT_USED(GoForward)
    NOT_USED(GoHome)
    NOT_USED(GoSearch)
    NOT_USED(Refresh)
    NOT_USED(Refresh2, VARIANT*)
    NOT_USED(Stop)
    NOT_USED(get_Application, IDispatch**)
    NOT_USED(get_Parent, IDispatch**)
    NOT_USED(get_Container, IDispatch**)
    NOT_USED(get_Document, IDispatch**)
    NOT_USED(get_TopLevelContainer, VARIANT_BOOL*)
    NOT_USED(get_Type, BSTR*)
    NOT_USED(get_Left, LONG*)
    NOT_USED(put_Left, LONG)
    NOT_USED(get_Top, LONG*)
    NOT_USED(put_Top, LONG)
    NOT_USED(get_Width, LONG*)
    NOT_USED(put_Width, LONG)
    NOT_USED(get_Height, LONG*)
    NOT_USED(put_Height, LONG)
    NOT_USED(get_LocationName, BSTR*)
    NOT_USED(get_LocationURL, BSTR*)
    NOT_USED(get_Busy, VARIANT_BOOL*)
    // IWebBrowserApp
    NOT_USED(Quit)
    NOT_USED(ClientToWindow, int*, int*)
    NOT_USED(PutProperty, BSTR, VARIANT)
    NOT_USED(GetProperty, BSTR, VARIANT*)
    NOT_USED(get_Name, BSTR*)
    NOT_USED(get_HWND, SHANDLE_PTR*)
    NOT_USED(get_FullName, BSTR*)
    NOT_USED(get_Path, BSTR*)
    NOT_USED(get_Visible, VARIANT_BOOL*)
    NOT_USED(put_Visible, VARIANT_BOOL)
    NOT_USED(get_StatusBar, VARIANT_BOOL*)
    NOT_USED(put_StatusBar, VARIANT_BOOL)
    NOT_USED(get_StatusText, BSTR*)
    NOT_USED(put_StatusText, BSTR)
    NOT_USED(get_ToolBar, int*)
    NOT_USED(put_ToolBar, int)
    NOT_USED(get_MenuBar, VARIANT_BOOL*)
    NOT_USED(put_MenuBar, VARIANT_BOOL)
    NOT_USED(get_FullScreen, VARIANT_BOOL*)
    NOT_USED(put_FullScreen, VARIANT_BOOL)
    // IWebBrowser2
    NOT_USED(Navigate2, VARIANT*, VARIANT*, VARIANT*, VARIANT*, VARIANT*)
    NOT_USED(QueryStatusWB, OLECMDID, OLECMDF*)
    NOT_USED(ExecWB, OLECMDID, OLECMDEXECOPT, VARIANT*, VARIANT*)
    NOT_USED(ShowBrowserBar, VARIANT*, VARIANT*, VARIANT*)
    NOT_USED(get_ReadyState, READYSTATE*)
    NOT_USED(get_Offline, VARIANT_BOOL*)
    NOT_USED(put_Offline, VARIANT_BOOL)
    NOT_USED(get_Silent, VARIANT_BOOL*)
    NOT_USED(put_Silent, VARIANT_BOOL)
    NOT_USED(get_RegisterAsBrowser, VARIANT_BOOL*)
    NOT_USED(put_RegisterAsBrowser, VARIANT_BOOL)
    NOT_USED(get_RegisterAsDropTarget, VARIANT_BOOL*)
    NOT_USED(put_RegisterAsDropTarget, VARIANT_BOOL)
    NOT_USED(get_TheaterMode, VARIANT_BOOL*)
    NOT_USED(put_TheaterMode, VARIANT_BOOL)
    NOT_USED(get_AddressBar, VARIANT_BOOL*)
    NOT_USED(put_AddressBar, VARIANT_BOOL)
    NOT_USED(get_Resizable, VARIANT_BOOL*)
    NOT_USED(put_Resizable, VARIANT_BOOL)

protected:
    void* MoreInterfaces(REFIID iid) override {
        // IWebBrowser2 derives from IWebBrowserApp, IWebBrowser and IDispatch, so one cast pointer
        // serves all four IIDs. Any other IID gets null here.
        if (IsEqualIID(iid, IID_IWebBrowser2) || IsEqualIID(iid, IID_IWebBrowserApp) ||
            IsEqualIID(iid, IID_IWebBrowser) || IsEqualIID(iid, IID_IDispatch))
            return static_cast<IWebBrowser2*>(this);
        return nullptr;
    }

private:
    BrowserOptions options_;
};

#undef NOT_USED

} // namespace

std::unique_ptr<ControlRegistration> RegisterFakeBrowser(BrowserOptions options,
                                                         ControlOptions control) {
    // Any events value the caller gave is replaced with DWebBrowserEvents2, the interface that
    // DISPID_NAVIGATEERROR belongs to.
    control.events = DIID_DWebBrowserEvents2;
    return std::make_unique<ControlRegistration>(
        kBrowserClass, control,
        [options](std::shared_ptr<ControlLog> log, const ControlOptions& o) -> TestControl* {
            // The lambda holds its own copy of options from registration time. Each control it
            // makes also gets the registration's log and control options.
            return new FakeBrowser(std::move(log), o, options);
        });
}

} // namespace tesvo::test
