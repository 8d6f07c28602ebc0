/*
 * Drives the taskbar button's progress through ITaskbarList3. The class calls the interface
 * through a partial declaration, so its calls go by position in the method table. If creation or
 * HrInit fails, taskbar_ stays null, and Set and the destructor then do nothing.
 */
#include "update/TaskbarProgress_win.h"

#include <objbase.h>

namespace tesvo {

// The taskbar list of Windows 7 (ITaskbarList3), declared up to the two methods used
// here; the order of the methods is the interface's.
struct TaskbarProgress::Interface : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE HrInit() = 0;
    virtual HRESULT STDMETHODCALLTYPE AddTab(HWND) = 0;
    virtual HRESULT STDMETHODCALLTYPE DeleteTab(HWND) = 0;
    virtual HRESULT STDMETHODCALLTYPE ActivateTab(HWND) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetActiveAlt(HWND) = 0;
    virtual HRESULT STDMETHODCALLTYPE MarkFullscreenWindow(HWND, BOOL) = 0;
    // SetProgressValue and SetProgressState must keep these slots, because the interface is called
    // by position and not by name.
    virtual HRESULT STDMETHODCALLTYPE SetProgressValue(HWND, ULONGLONG, ULONGLONG) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetProgressState(HWND, int) = 0;
};

namespace {

constexpr CLSID kTaskbarListClass = {
    0x56FDF344, 0xFD6D, 0x11D0, {0x95, 0x8A, 0x00, 0x60, 0x97, 0xC9, 0xA0, 0x90}};
constexpr IID kTaskbarList3 = {
    0xEA1AFB91, 0x9E28, 0x4B86, {0x90, 0xE9, 0x9E, 0x9F, 0x8A, 0x5E, 0xEF, 0xAF}};

constexpr int kNoProgress = 0;
constexpr int kNormal = 2;

} // namespace

TaskbarProgress::TaskbarProgress(HWND window) : window_(window) {
    void* object = nullptr;
    // COM must already be initialised on the calling thread; otherwise creation fails and the
    // class stays inactive.
    if (FAILED(CoCreateInstance(kTaskbarListClass, nullptr, CLSCTX_INPROC_SERVER, kTaskbarList3,
                                &object)) ||
        !object)
        return;
    taskbar_ = static_cast<Interface*>(object);
    if (FAILED(taskbar_->HrInit())) {
        taskbar_->Release();
        taskbar_ = nullptr;
        return;
    }
    taskbar_->SetProgressState(window_, kNormal);
}

TaskbarProgress::~TaskbarProgress() {
    if (!taskbar_)
        return;
    taskbar_->SetProgressState(window_, kNoProgress);
    taskbar_->Release();
}

void TaskbarProgress::Set(uint64_t completed, uint64_t total) {
    if (!taskbar_ || total == 0)
        return;
    // completed is capped at total, so Set(150, 100) shows a full bar. A total of 0 is ignored
    // rather than passed as an empty range.
    taskbar_->SetProgressValue(window_, completed < total ? completed : total, total);
}

} // namespace tesvo
