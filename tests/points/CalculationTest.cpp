#include "points/Calculation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "PointsFixtures.h"
#include "base/Text.h"
#include "points/FloatSteps.h"

namespace tesvo {
namespace {

using test::PeriodUnits;
using test::TeacherDocument;
using test::UnitTexts;

TeacherResult Calculate(XmlDocument& doc) {
    TeacherResult result;
    CalculateTeacher(doc.GetRoot()->Child(0), result);
    return result;
}

std::string Shown(float value) {
    return FormatPoints(value);
}

float Sum(float a, float b) {
    return static_cast<float>(static_cast<double>(a) + b);
}

// ---------------------------------------------------------------- truncation

TEST(TruncateToHundredths, TruncatesTowardZeroInPlace) {
    const std::pair<float, float> cases[] = {
        {0.625f, 0.62f},    {1.1666666f, 1.16f},   {-0.625f, -0.62f},
        {2.5f, 2.5f},       {0.0f, 0.0f},          {1.4583333f, 1.45f},
        {0.2083333f, 0.2f}, {-1.1666666f, -1.16f}, {12.999f, 12.99f}};
    for (const auto& [value, expected] : cases) {
        float v = value;
        EXPECT_EQ(TruncateToHundredths(v), expected) << value;
        EXPECT_EQ(v, expected) << value;
    }
}

TEST(TruncateToHundredths, AHairBelowZeroIsPositiveZero) {
    for (float value : {-0.004f, -2.98e-8f, -0.0f}) {
        EXPECT_FALSE(std::signbit(TruncateToHundredths(value))) << value;
        EXPECT_EQ(Shown(value), "0.00");
    }
}

TEST(TruncateToHundredths, ValuesBeyondTheIntegerRangeDoNotOverflow) {
    // The hundredfold lies beyond 2^31 and is already a whole float; it is truncated as
    // it is instead of through an integer. Its rounding to float (spacing 2048 and
    // 32768 here) moves the result to a neighbouring float, never to a wrapped value.
    float big = 178956976.0f;
    EXPECT_EQ(TruncateToHundredths(big), 178956992.0f);
    float negative = -3.0e9f;
    EXPECT_EQ(TruncateToHundredths(negative), -2999999744.0f);
}

// ---------------------------------------------------------------- worked examples

struct ShownUnit {
    const char* service; // truncated to hundredths
    const char* hardship;
    const char* total; // truncated service + hardship
};

struct WorkedExample {
    const char* name;
    PeriodUnits units;
    std::vector<ShownUnit> shownUnits;
    const char* periodService;
    const char* periodHardship;
    const char* periodTotal;
};

TEST(CalculateTeacher, WorkedExamples) {
    const WorkedExample examples[] = {
        {"days from 15 make a month",
         {{"2", "24", "5", "1"}},
         {{"0.62", "0.25", "0.87"}},
         "0.62",
         "0.25",
         "0.87"},
        {"split between two schools",
         {{"10", "0", "3", "4"}, {"10", "0", "2", "6"}},
         {{"1.25", "2.00", "3.25"}, {"0.83", "2.00", "2.83"}},
         "2.08",
         "4.00",
         "6.08"},
        {"whole year taken off the total",
         {{"12", "0", "5", "3"}, {"5", "20", "5", "10"}},
         {{"2.50", "3.00", "5.50"}, {"1.25", "5.00", "6.25"}},
         "3.75",
         "8.00",
         "11.75"},
        {"unit hardship rounded, period hardship truncated",
         {{"7", "14", "5", "2"}},
         {{"1.45", "1.17", "2.62"}},
         "1.45",
         "1.16",
         "2.61"},
        {"presence truncates the months",
         {{"7", "15", "4", "2"}},
         {{"1.25", "1.00", "2.25"}},
         "1.25",
         "1.00",
         "2.25"},
    };
    for (const WorkedExample& example : examples) {
        SCOPED_TRACE(example.name);
        auto doc = TeacherDocument({example.units});
        const TeacherResult result = Calculate(*doc);
        ASSERT_EQ(result.size(), 1u);
        const PeriodResult& period = result[0];
        EXPECT_EQ(period.year, 2001);
        ASSERT_EQ(period.units.size(), example.shownUnits.size());
        for (size_t i = 0; i < period.units.size(); ++i) {
            float service = period.units[i].service;
            TruncateToHundredths(service);
            EXPECT_EQ(Shown(service), example.shownUnits[i].service) << "unit " << i;
            EXPECT_EQ(Shown(period.units[i].hardship), example.shownUnits[i].hardship);
            EXPECT_EQ(Shown(Sum(service, period.units[i].hardship)), example.shownUnits[i].total);
        }
        EXPECT_EQ(Shown(period.service), example.periodService);
        EXPECT_EQ(Shown(period.hardship), example.periodHardship);
        EXPECT_EQ(Shown(Sum(period.service, period.hardship)), example.periodTotal);
    }
}

TEST(CalculateTeacher, UnitServiceIsKeptUntruncatedInTheResult) {
    auto doc = TeacherDocument({{{"10", "0", "2", "6"}}, {{"2", "24", "5", "1"}}});
    const TeacherResult result = Calculate(*doc);
    EXPECT_EQ(result[0].units[0].service, static_cast<float>(2.5 * 4 / 12.0)); // 0.8333
    EXPECT_EQ(result[1].units[0].service, 0.625f);
    EXPECT_EQ(result[0].units[0].hardship, 2.0f);
}

TEST(SumPeriods, TeacherTotalsWithExtraPoints) {
    // The split year of the second example, twice, and the extra points of a married
    // teacher with two children.
    const PeriodUnits split = {{"10", "0", "3", "4"}, {"10", "0", "2", "6"}};
    auto doc = TeacherDocument({split});
    TeacherTotals totals = SumPeriods(Calculate(*doc), 12);
    EXPECT_EQ(Shown(totals.Sum()), "6.08");
    EXPECT_EQ(Shown(totals.extra), "12.00");
    EXPECT_EQ(Shown(totals.GrandTotal()), "18.08");

    auto twice = TeacherDocument({split, split, {}});
    totals = SumPeriods(Calculate(*twice), 0);
    EXPECT_EQ(Shown(totals.service), "4.16");
    EXPECT_EQ(Shown(totals.hardship), "8.00");
    EXPECT_EQ(Shown(totals.GrandTotal()), "12.16");
}

// ---------------------------------------------------------------- the period step

// Units of full presence whose months add up to `months`, at most 12 each.
PeriodUnits UnitsTotalling(int months) {
    PeriodUnits units;
    for (; months > 12; months -= 12)
        units.push_back({"12", "0", "5", "1"});
    units.push_back({std::to_string(months), "0", "5", "1"});
    return units;
}

TEST(CalculateTeacher, PeriodServiceByTotalAdjustedMonths) {
    const std::pair<int, const char*> cases[] = {
        {0, "0.00"},  {1, "0.20"},  {2, "0.41"},  {3, "0.62"},  {4, "0.83"},  {5, "1.04"},
        {6, "1.25"},  {7, "1.45"},  {8, "1.66"},  {9, "1.87"},  {10, "2.08"}, {11, "2.29"},
        {12, "2.50"}, {13, "2.70"}, {24, "5.00"}, {25, "5.20"}, {36, "7.50"}, {37, "7.70"}};
    for (const auto& [months, expected] : cases) {
        auto doc = TeacherDocument({UnitsTotalling(months)});
        EXPECT_EQ(Shown(Calculate(*doc)[0].service), expected) << months << " months";
    }
}

TEST(CalculateTeacher, PeriodServiceComesFromTheMonthTotalNotTheUnits) {
    auto doc = TeacherDocument({{{"7", "0", "5", "0"}, {"7", "0", "5", "0"}}});
    const PeriodResult period = Calculate(*doc)[0];
    EXPECT_EQ(Shown(period.service), "2.91"); // 14 months: 2.5 + 0.41
    for (UnitResult unit : period.units)
        EXPECT_EQ(Shown(TruncateToHundredths(unit.service)), "1.45");
}

TEST(CalculateTeacher, PeriodWithoutUnitsIsPartOfTheResult) {
    auto doc = TeacherDocument({{}, {{"3", "0", "5", "1"}}});
    const TeacherResult result = Calculate(*doc);
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result[0].service, 0.0f);
    EXPECT_EQ(result[0].hardship, 0.0f);
    EXPECT_TRUE(result[0].units.empty());
    EXPECT_EQ(result[1].year, 2002);
}

TEST(CalculateTeacher, YearIsTheLeadingNumberOfThePeriodName) {
    XmlDocument doc("<root><u n=\"A\"><y n=\"2005-2006\"/><y n=\"  -7x\"/><y/></u></root>",
                    XmlDocument::FromText);
    const TeacherResult result = Calculate(doc);
    ASSERT_EQ(result.size(), 3u);
    EXPECT_EQ(result[0].year, 2005);
    EXPECT_EQ(result[1].year, -7);
    EXPECT_EQ(result[2].year, 0);
}

// ---------------------------------------------------------------- the unit step

struct UnitCase {
    const char* name;
    UnitTexts unit;
    int adjustedMonths; // seen through the hardship with 12 points: 12 x m / 12
    float service;      // untruncated unit service
};

TEST(CalculateTeacher, UnitStepEdgeCases) {
    const UnitCase cases[] = {
        {"14 days add nothing", {"7", "14", "5", "12"}, 7, static_cast<float>(2.5 * 7 / 12)},
        {"15 days add a month", {"7", "15", "5", "12"}, 8, static_cast<float>(2.5 * 8 / 12)},
        {"12 months and 15 days", {"12", "15", "5", "12"}, 13, static_cast<float>(2.5 / 12 + 2.5)},
        {"full presence keeps the months",
         {"11", "0", "5", "12"},
         11,
         static_cast<float>(2.5 * 11 / 12)},
        {"four days of five", {"5", "0", "4", "12"}, 4, static_cast<float>(2.5 * 4 / 12)},
        {"one day of five truncates to nothing", {"4", "0", "1", "12"}, 0, 0.0f},
        {"presence 3 of 7 months", {"7", "0", "3", "12"}, 4, static_cast<float>(2.5 * 4 / 12)},
        {"presence 0", {"7", "0", "0", "12"}, 0, 0.0f},
        {"no presence given", {"7", "0", "", "12"}, 0, 0.0f},
        {"negative months", {"-7", "0", "5", "12"}, -7, static_cast<float>(2.5 * -7 / 12)},
        {"negative months, partial presence",
         {"-7", "0", "3", "12"},
         -4,
         static_cast<float>(2.5 * -4 / 12)},
        {"negative days", {"3", "-20", "5", "12"}, 3, static_cast<float>(2.5 * 3 / 12)},
        {"leading blanks and trailing text",
         {"  07abc", " +15", "5", "12"},
         8,
         static_cast<float>(2.5 * 8 / 12)},
        {"months over a year", {"30", "0", "5", "12"}, 30, static_cast<float>(2.5 * 6 / 12 + 5.0)},
        {"exactly two years", {"24", "0", "5", "12"}, 24, static_cast<float>(2.5 * 12 / 12 + 2.5)},
    };
    for (const UnitCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = TeacherDocument({{c.unit}});
        const UnitResult unit = Calculate(*doc)[0].units.at(0);
        EXPECT_EQ(unit.hardship, static_cast<float>(c.adjustedMonths));
        EXPECT_EQ(unit.service, c.service);
    }
}

TEST(CalculateTeacher, NegativeFiguresTruncateTowardZero) {
    auto doc = TeacherDocument({{{"-7", "0", "5", "2"}}});
    const PeriodResult period = Calculate(*doc)[0];
    EXPECT_EQ(Shown(period.service), "-1.45");
    EXPECT_EQ(Shown(period.hardship), "-1.16");
}

// ---------------------------------------------------------------- hand-edited extremes

// The loops as written, one step at a time, to check the quick walks against.
float AddOneByOne(float value, float step, uint64_t times) {
    for (uint64_t i = 0; i < times; ++i)
        value = static_cast<float>(static_cast<double>(value) + step);
    return value;
}

std::pair<float, uint64_t> TakeOffYearsOneByOne(float months) {
    uint64_t steps = 0;
    while (months > 12.0f) {
        months = static_cast<float>(static_cast<double>(months) - 12.0);
        ++steps;
    }
    return {months, steps};
}

float PeriodServiceOneByOne(float months) {
    const auto [rest, years] = TakeOffYearsOneByOne(months);
    float fraction = static_cast<float>(2.5 * rest / 12.0);
    TruncateToHundredths(fraction);
    return static_cast<float>(static_cast<double>(fraction) + AddOneByOne(0.0f, 2.5f, years));
}

TEST(CalculateTeacher, LargeMonthTotalsMatchTheStepByStepLoop) {
    // Month values the loop still ends for, up to just below 2^28, where it stops
    // ending; the sums exercise every rounding regime of the float steps.
    const int64_t monthValues[] = {1000003,   16777217,  33554431, 67108870,
                                   100000001, 134217731, 268435440};
    for (const int64_t months : monthValues) {
        SCOPED_TRACE(months);
        auto doc = TeacherDocument({{{std::to_string(months), "0", "5", "0"}}});
        const PeriodResult period = Calculate(*doc)[0];
        EXPECT_EQ(period.service, PeriodServiceOneByOne(static_cast<float>(months)));
    }
}

TEST(CalculateTeacher, UnitWholeYearsMatchTheStepByStepLoop) {
    for (const int32_t months : {13, 25, 1000000, 40000013, 100000000}) {
        SCOPED_TRACE(months);
        auto doc = TeacherDocument({{{std::to_string(months), "0", "5", "0"}}});
        const float service = Calculate(*doc)[0].units[0].service;
        int32_t rest = months;
        uint64_t years = 0;
        for (; rest > 12; rest -= 12)
            ++years;
        EXPECT_EQ(service, static_cast<float>(2.5 * rest / 12 + AddOneByOne(0.0f, 2.5f, years)));
    }
}

TEST(CalculateTeacher, MonthsNearTheIntegerLimitEndWithSaturatedFigures) {
    // 2147483647 months (saturated from a longer number): the whole years are worth
    // more than a float accumulator of 2.5 steps can reach; it stops growing at 2^26,
    // where 2.5 is below half the float spacing. The period total is 2^31 as a float,
    // far beyond the point where taking 12 off changes it; 2^31 mod 12 = 8 months remain.
    auto doc = TeacherDocument({{{"99999999999", "0", "5", "1"}}});
    const PeriodResult period = Calculate(*doc)[0];
    EXPECT_EQ(Shown(period.service), "67108864.00");
    EXPECT_EQ(Shown(period.units[0].service), "67108864.00");
    EXPECT_EQ(period.units[0].hardship, static_cast<float>(2147483647.0 / 12));
}

TEST(CalculateTeacher, PeriodTotalBeyondTheLoopsReachKeepsCountingYears) {
    // 280000000 months: the loop would stall at once, so the years are counted exactly
    // (23333333 of them, 4 months remain) and accumulated as the loop accumulates them.
    auto doc = TeacherDocument({{{"280000000", "0", "5", "0"}},
                                {{"2147483647", "0", "5", "0"}, {"2147483647", "0", "5", "0"}}});
    const TeacherResult result = Calculate(*doc);
    const float fourMonths = 0.83f;
    EXPECT_EQ(result[0].service, static_cast<float>(static_cast<double>(fourMonths) +
                                                    AddOneByOne(0.0f, 2.5f, 23333333)));
    // A total of 2^32 months: the accumulator has long stopped at 2^26.
    EXPECT_EQ(result[1].service, 67108864.0f);
}

TEST(CalculateTeacher, HugeSchoolPointsDoNotOverflowTheTruncation) {
    // ΚΕΡΚΥΡΑ Β - ΠΑΞΩΝ: 2147483647 points; 7 months give the 32-bit product
    // 2147483641, whose hundredfold hardship is far beyond the integer range.
    auto doc = TeacherDocument({{{"7", "0", "5", "2147483647"}}});
    const PeriodResult period = Calculate(*doc)[0];
    EXPECT_EQ(Shown(period.units[0].hardship), "178956976.00");
    EXPECT_EQ(Shown(period.hardship), "178956992.00");
}

TEST(CalculateTeacher, IntegerArithmeticWrapsAs32BitArithmetic) {
    // The hardship k x m / 12 shows either the wrapped product k x m or, with one
    // point, the months after the days and presence steps.
    struct Case {
        UnitTexts unit;
        double hardship;
    };
    const Case cases[] = {
        {{"8", "0", "5", "2147483647"}, -8.0 / 12},           // k x m = 2^34 - 8
        {{"3", "0", "5", "-2147483648"}, -2147483648.0 / 12}, // -3 x 2^31 wraps to -2^31
        {{"1073741824", "0", "4", "1"}, 0.0},                 // p x m = 2^32 wraps to 0
        {{"1073741825", "0", "3", "1"}, -214748364.0 / 12},   // p x m wraps to -1073741821
        {{"2147483647", "15", "5", "1"}, -2147483648.0 / 12}, // the extra month wraps
    };
    for (const Case& c : cases) {
        auto doc = TeacherDocument({{c.unit}});
        const UnitResult unit = Calculate(*doc)[0].units.at(0);
        EXPECT_EQ(unit.hardship, static_cast<float>(c.hardship)) << c.unit.months;
    }
}

// ---------------------------------------------------------------- float walks

TEST(WalkFloat, MatchesRepeatedAddition) {
    const std::tuple<float, float, uint64_t> cases[] = {
        {0.0f, 2.5f, 0},
        {0.0f, 2.5f, 7},
        {0.0f, 2.5f, 3355443},
        {0.0f, 2.5f, 3355444},
        {0.0f, 2.5f, 5000001},
        {0.0f, 2.5f, 20000000},
        {0.0f, 2.5f, 30000000},
        {8388609.0f, 2.5f, 1001},
        {8388610.0f, 2.5f, 1001},
        {0.0f, 0.1f, 10000000},
        {1.0f, 3.0f, 20000000},
        {16777216.0f, 1.0f, 100},
        {33554428.0f, 6.0f, 12345},
    };
    for (const auto& [start, step, times] : cases) {
        EXPECT_EQ(AddRepeatedly(start, step, times), AddOneByOne(start, step, times))
            << start << " + " << step << " x " << times;
    }
}

TEST(WalkFloat, StopsWhereTheWhileLoopStops) {
    for (const float start : {12.0f, 12.5f, 13.0f, 100.0f, 16777215.0f, 16777219.0f, 67108868.0f,
                              134217744.0f, 268435440.0f, 268435456.0f, -50.0f}) {
        const FloatWalk walk = WalkFloat(start, -12.0f, UINT64_MAX, 12.0f);
        const auto [value, steps] = TakeOffYearsOneByOne(start);
        EXPECT_FALSE(walk.stalled) << start;
        EXPECT_EQ(walk.value, value) << start;
        EXPECT_EQ(walk.steps, steps) << start;
    }
}

TEST(WalkFloat, ReportsALoopThatWouldNeverEnd) {
    // Above 2^28 floats are 32 apart and taking 12 off rounds back to the same value.
    const FloatWalk walk = WalkFloat(268435488.0f, -12.0f, UINT64_MAX, 12.0f);
    EXPECT_TRUE(walk.stalled);
    EXPECT_EQ(walk.value, 268435488.0f);
    EXPECT_EQ(walk.steps, 0u);
    // 2.5 steps stop changing an accumulator at 2^26.
    const FloatWalk years = WalkFloat(0.0f, 2.5f, UINT64_MAX);
    EXPECT_TRUE(years.stalled);
    EXPECT_EQ(years.value, 67108864.0f);
}

} // namespace
} // namespace tesvo
