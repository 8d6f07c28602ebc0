#include "points/Calculation.h"

#include <cmath>

#include "points/FloatSteps.h"
#include "points/Schema.h"

namespace tesvo {

namespace {

constexpr double kPointsPerYear = 2.5;
constexpr float kPointsPerYearF = 2.5f;
constexpr double kMonthsPerYear = 12.0;
constexpr float kMonthsPerYearF = 12.0f;
constexpr float kFullPresence = 5.0f;
constexpr int32_t kDaysMakingAMonth = 15;

// The 32-bit two's complement result of an integer sum or product, as the 32-bit
// arithmetic the figures are defined by gives it (computed without overflow).
int32_t Wrap32(int64_t value) {
    const uint32_t low = static_cast<uint32_t>(value);
    return low <= static_cast<uint32_t>(INT32_MAX)
               ? static_cast<int32_t>(low)
               : static_cast<int32_t>(static_cast<int64_t>(low) - (int64_t{1} << 32));
}

struct UnitFigures {
    int32_t months = 0;
    int32_t days = 0;
    int32_t presence = 0;
    int32_t points = 0;
};

UnitFigures ReadUnit(XmlElement* unit) {
    UnitFigures figures;
    figures.months = ReadIntCreating(unit, kMonths);
    figures.days = ReadIntCreating(unit, kDays);
    figures.presence = ReadIntCreating(unit, kPresence);
    figures.points = ReadIntCreating(unit, kUnitPoints);
    return figures;
}

// Months that count: days from 15 on make one more month, and partial presence
// scales the months down (p x m / 5, toward zero).
int32_t AdjustedMonths(const UnitFigures& unit) {
    int32_t months = unit.months;
    if (unit.days >= kDaysMakingAMonth)
        months = Wrap32(int64_t{months} + 1);
    if (static_cast<float>(unit.presence) != kFullPresence) {
        const int32_t product = Wrap32(int64_t{unit.presence} * months);
        months = static_cast<int32_t>(std::trunc(product / static_cast<double>(kFullPresence)));
    }
    return months;
}

// 2.5 points per twelve months; whole years beyond the first are taken off first and
// added as 2.5 each into a float accumulator.
float UnitService(int32_t months) {
    float wholeYears = 0;
    if (months > 12) {
        const int32_t years = (months - 13) / 12 + 1;
        months -= 12 * years;
        wholeYears = AddRepeatedly(0.0f, kPointsPerYearF, static_cast<uint64_t>(years));
    }
    return static_cast<float>(kPointsPerYear * months / kMonthsPerYear + wholeYears);
}

// The school's points times the months, over twelve.
float UnitHardship(int32_t months, int32_t points) {
    const int32_t product = Wrap32(int64_t{points} * months);
    return static_cast<float>(product / kMonthsPerYear);
}

// Takes whole years of twelve months off the period's month total: the float loop
// "while (T > 12) { Y += 2.5; T -= 12; }". From about 2^28 months on, T - 12 rounds
// back to T and such a loop never ends; the years are then taken off exactly.
struct YearsAndRest {
    float years = 0; // points of the whole years
    float rest = 0;  // months left, at most 12
};

YearsAndRest TakeOffWholeYears(float months) {
    FloatWalk down = WalkFloat(months, -kMonthsPerYearF, UINT64_MAX, kMonthsPerYearF);
    uint64_t steps = down.steps;
    double rest = down.value;
    if (down.stalled) {
        // A stalled value is far above 2^24, hence a whole number.
        double left = std::fmod(rest, kMonthsPerYear);
        if (left == 0)
            left = kMonthsPerYear;
        const double more = (rest - left) / kMonthsPerYear;
        steps = more >= 0x1p63 ? UINT64_MAX : steps + static_cast<uint64_t>(more);
        rest = left;
    }
    YearsAndRest result;
    result.years = AddRepeatedly(0.0f, kPointsPerYearF, steps);
    result.rest = static_cast<float>(rest);
    return result;
}

PeriodResult CalculatePeriod(XmlElement* period) {
    PeriodResult result;
    result.year = ReadIntCreating(period, kName);
    float monthTotal = 0;
    float hardshipTotal = 0;
    for (XmlElement* unit : period->Children()) {
        const UnitFigures figures = ReadUnit(unit);
        const int32_t months = AdjustedMonths(figures);
        monthTotal =
            static_cast<float>(monthTotal + static_cast<double>(static_cast<float>(months)));
        UnitResult unitResult;
        unitResult.hardship = UnitHardship(months, figures.points);
        hardshipTotal =
            static_cast<float>(hardshipTotal + static_cast<double>(unitResult.hardship));
        unitResult.service = UnitService(months);
        result.units.push_back(unitResult);
    }
    // The period's service comes from its total of adjusted months, not from the
    // unit services.
    const YearsAndRest years = TakeOffWholeYears(monthTotal);
    float fraction = static_cast<float>(kPointsPerYear * years.rest / kMonthsPerYear);
    TruncateToHundredths(fraction);
    result.service = static_cast<float>(static_cast<double>(fraction) + years.years);
    result.hardship = hardshipTotal;
    TruncateToHundredths(result.hardship);
    return result;
}

} // namespace

float TruncateToHundredths(float& v) {
    const float scaled = static_cast<float>(static_cast<double>(v) * 100.0);
    // Truncating the float itself rather than converting it to an integer keeps values
    // beyond the integer range (a school's points near the 32-bit limit times the
    // months) from overflowing; within the range both give the same.
    // Adding 0.0 turns the -0.0 of a value a hair below zero into 0, so it never
    // shows as "-0.00".
    v = static_cast<float>((std::trunc(static_cast<double>(scaled)) + 0.0) / 100.0);
    return v;
}

void CalculateTeacher(XmlElement* teacher, TeacherResult& result) {
    if (!teacher)
        return;
    for (XmlElement* period : teacher->Children())
        result.push_back(CalculatePeriod(period));
}

TeacherTotals SumPeriods(const TeacherResult& result, int32_t extraPoints) {
    TeacherTotals totals;
    for (const PeriodResult& period : result) {
        totals.service = static_cast<float>(totals.service + static_cast<double>(period.service));
        totals.hardship =
            static_cast<float>(totals.hardship + static_cast<double>(period.hardship));
    }
    totals.extra = static_cast<float>(extraPoints);
    return totals;
}

} // namespace tesvo
