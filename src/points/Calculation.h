#pragma once
// The points arithmetic: service points (2.5 per twelve months, scaled by presence)
// and hardship points (the school's points times months over twelve) per unit, per
// period and in total. 32-bit floats with double intermediates, exactly as the
// official figures are computed.
#include <cstdint>
#include <vector>

#include "xml/Xml.h"

namespace tesvo {

struct UnitResult {
    float service = 0;
    float hardship = 0;
};

struct PeriodResult {
    int32_t year = 0; // integer value of the period's name
    float service = 0;
    float hardship = 0;
    std::vector<UnitResult> units;
};

using TeacherResult = std::vector<PeriodResult>;

// Truncates toward zero to hundredths: float(trunc(float(v * 100)) / 100). Replaces v
// and returns it.
float TruncateToHundredths(float& v);

// Appends one period result per child of the teacher, in order. Reads the period's
// `n` and each unit's `m`, `d`, `p`, `tesvo`, creating missing ones with empty text.
void CalculateTeacher(XmlElement* teacher, TeacherResult& result);

// A figure shown as the sum of two others (a unit's truncated service and its
// hardship, a period's service and hardship): added in double precision and shown as
// it is, never rounded to float first, so large figures keep their hundredths.
inline double ShownSum(float a, float b) {
    return static_cast<double>(a) + static_cast<double>(b);
}

// A teacher's totals as the views and the report form them. The running sums are
// floats; what is formed from them is not rounded to float again.
struct TeacherTotals {
    float service = 0;  // float sum of the period services, in order
    float hardship = 0; // float sum of the period hardships
    float extra = 0;    // extra points, converted from the integer
    double Sum() const { return ShownSum(service, hardship); }
    double GrandTotal() const { return Sum() + static_cast<double>(extra); }
};
TeacherTotals SumPeriods(const TeacherResult& result, int32_t extraPoints);

} // namespace tesvo
