#pragma once
// Loops of the form "value = float(value + step)" run a great many times (a month
// count near the 32-bit limit means hundreds of millions of years to take off).
// These walks give exactly the value such a loop ends with, in a few dozen steps:
// within one binade of the float format the rounding of value + step settles into
// a constant increment, so whole runs of steps can be taken at once.
#include <cstdint>
#include <limits>

namespace tesvo {

struct FloatWalk {
    float value = 0;
    uint64_t steps = 0;   // steps taken
    bool stalled = false; // the value stopped changing before the walk ended
};

// Repeats value = float(value + step) until `maxSteps` steps are taken, or until the
// value is at or below `stopAtOrBelow` (checked before every step, as in a while loop),
// or until a step no longer changes the value (then stalled is set and the remaining
// steps would change nothing). Values stay positive: either start >= 0 and step > 0,
// or step < 0 and stopAtOrBelow > 0.
FloatWalk WalkFloat(float start, float step, uint64_t maxSteps,
                    float stopAtOrBelow = -std::numeric_limits<float>::infinity());

// float accumulation of `step` onto `start`, `times` times.
inline float AddRepeatedly(float start, float step, uint64_t times) {
    return WalkFloat(start, step, times).value;
}

} // namespace tesvo
