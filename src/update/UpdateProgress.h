#pragma once
// What an update run shows while it works: the update window's texts and bars and
// the taskbar button. Called from the worker thread.
#include <cstddef>
#include <cstdint>
#include <string>

namespace tesvo {

class UpdateProgress {
public:
    virtual ~UpdateProgress() = default;
    // The overall bar: `done` files of `count`.
    virtual void SetOverall(size_t done, size_t count) = 0;
    // The current file's bar, 0 to 100.
    virtual void SetFilePercent(unsigned percent) = 0;
    // The download text above the bars.
    virtual void SetDownloadText(const std::string& text) = 0;
    // The bytes received of every download so far, of the lengths announced so far.
    virtual void SetTaskbarProgress(uint64_t completed, uint64_t total) = 0;
};

} // namespace tesvo
