#pragma once
// The update window's taskbar button as a progress bar, where the system has one
// (Windows 7 and later). Used from the worker thread, which owns the COM object.
#include <windows.h>

#include <cstdint>

namespace tesvo {

class TaskbarProgress {
public:
    // Creates the taskbar object for `window` and shows the normal (running) state.
    explicit TaskbarProgress(HWND window);
    // Clears the button's progress and releases the object.
    ~TaskbarProgress();
    TaskbarProgress(const TaskbarProgress&) = delete;
    TaskbarProgress& operator=(const TaskbarProgress&) = delete;

    void Set(uint64_t completed, uint64_t total);
    bool Available() const { return taskbar_ != nullptr; }

private:
    struct Interface;
    HWND window_;
    Interface* taskbar_ = nullptr;
};

} // namespace tesvo
