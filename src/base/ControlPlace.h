#pragma once
// Where a window puts one of its controls, decided by its portable layout or presenter.

namespace tesvo {

// A control's place in the client area, in pixels.
struct ControlPlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ControlPlace& other) const {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
};

} // namespace tesvo
