#include "points/FloatSteps.h"

#include <algorithm>
#include <cmath>

namespace tesvo {

namespace {

float StepOnce(float value, float step) {
    return static_cast<float>(static_cast<double>(value) + static_cast<double>(step));
}

// The binade [low, high) of a positive normal float and the spacing of floats in it.
struct Binade {
    double low = 0;
    double high = 0;
    double spacing = 0;
    bool operator==(const Binade& other) const { return low == other.low; }
};

bool FindBinade(float value, Binade& binade) {
    if (!(value >= std::numeric_limits<float>::min()) || std::isinf(value))
        return false;
    const int exponent = std::ilogb(value);
    binade.low = std::ldexp(1.0, exponent);
    binade.high = std::ldexp(1.0, exponent + 1);
    binade.spacing = std::ldexp(1.0, exponent - (std::numeric_limits<float>::digits - 1));
    return true;
}

// Steps from `value` that certainly add exactly `increment`, once two steps in a row
// have added it without leaving the binade. All values in a binade are multiples of
// its spacing, and rounding value + step then depends only on the parity of
// value / spacing (ties go to even); a tie lands on an even multiple, and from there
// an increment that went on landing on even multiples keeps doing so. The count stays
// on the safe side (it may be one short), so the walk ends with single steps.
uint64_t SteadySteps(float value, float step, double increment, const Binade& binade) {
    double count = 0;
    if (increment > 0) {
        // value + j * increment + max(step, increment) must stay below the binade's top.
        const double room = binade.high - value - std::max<double>(step, increment);
        if (room <= 0)
            return 0;
        count = std::floor(room / increment);
    } else {
        // value + j * increment + min(step, increment) must stay at or above its bottom.
        const double room = value + std::min<double>(step, increment) - binade.low;
        if (room < 0)
            return 0;
        count = std::floor(room / -increment);
    }
    return static_cast<uint64_t>(count);
}

} // namespace

FloatWalk WalkFloat(float start, float step, uint64_t maxSteps, float stopAtOrBelow) {
    FloatWalk walk;
    walk.value = start;
    double lastIncrement = 0;
    Binade lastBinade;
    int steadyInARow = 0; // equal increments in a row within one binade
    while (walk.steps < maxSteps && !(walk.value <= stopAtOrBelow)) {
        Binade binade;
        const bool inBinade = FindBinade(walk.value, binade);
        if (steadyInARow >= 2 && inBinade && binade == lastBinade) {
            uint64_t jump = std::min(SteadySteps(walk.value, step, lastIncrement, binade),
                                     maxSteps - walk.steps);
            if (lastIncrement < 0 && std::isfinite(stopAtOrBelow)) {
                // Every step taken must start above the stop value.
                const double aboveStop =
                    (walk.value - static_cast<double>(stopAtOrBelow)) / -lastIncrement;
                if (aboveStop < static_cast<double>(jump))
                    jump = static_cast<uint64_t>(std::floor(aboveStop));
            }
            if (jump > 0) {
                walk.value =
                    static_cast<float>(walk.value + static_cast<double>(jump) * lastIncrement);
                walk.steps += jump;
                continue;
            }
        }
        const float next = StepOnce(walk.value, step);
        if (next == walk.value) {
            walk.stalled = true;
            break;
        }
        const double increment = static_cast<double>(next) - walk.value;
        Binade nextBinade;
        const bool sameBinade = inBinade && FindBinade(next, nextBinade) && nextBinade == binade;
        if (!sameBinade)
            steadyInARow = 0;
        else if (steadyInARow > 0 && increment == lastIncrement && binade == lastBinade)
            ++steadyInARow;
        else
            steadyInARow = 1;
        lastIncrement = increment;
        lastBinade = binade;
        walk.value = next;
        ++walk.steps;
    }
    return walk;
}

} // namespace tesvo
