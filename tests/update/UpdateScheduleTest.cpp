// The start counter in "up.ini": the check is offered every 21st start.
#include <gtest/gtest.h>

#include <climits>

#include "TestSupport.h"
#include "base/Files.h"
#include "update/UpdateSchedule.h"

namespace tesvo {
namespace {

// NextScheduleStep maps a stored counter to whether to offer the check and the value to store
// next. A counter of zero or below offers and restarts at 20, 1 to 21 count down by one without
// offering, and anything above 21 is cut to 20. The int32 extremes show both ends of the range
// land in those rules.
TEST(UpdateSchedule, EachStepOfTheCounter) {
    const struct {
        int32_t counter;
        bool offer;
        uint32_t next;
    } cases[] = {
        {INT32_MIN, true, 20}, {-1, true, 20},         {0, true, 20},   {1, false, 0},
        {2, false, 1},         {20, false, 19},        {21, false, 20}, {22, false, 20},
        {1000, false, 20},     {INT32_MAX, false, 20},
    };
    for (const auto& c : cases) {
        const ScheduleStep step = NextScheduleStep(c.counter);
        EXPECT_EQ(step.offerCheck, c.offer) << c.counter;
        EXPECT_EQ(step.next, c.next) << c.counter;
    }
}

class UpdateScheduleFile : public ::testing::Test {
protected:
    test::ScratchFolder folder;
    std::filesystem::path settings = folder / kUpdateSettingsFile;

    std::string Stored() const { return ReadFileBytes(settings).value_or("<none>"); }
};

// A missing file behaves like a zero counter: the first start offers and stores 20. The 20
// following starts store 19 down to 0 without offering, and the 22nd start offers again and stores
// 20.
TEST_F(UpdateScheduleFile, FirstStartAsksThenTwentyOneStartsDoNotThenItAsksAgain) {
    EXPECT_TRUE(AdvanceUpdateSchedule(settings));
    EXPECT_EQ(Stored(), "[General]\r\nUpdate=20\r\n");
    for (int expected = 19; expected >= 0; --expected) {
        EXPECT_FALSE(AdvanceUpdateSchedule(settings));
        EXPECT_EQ(Stored(), "[General]\r\nUpdate=" + std::to_string(expected) + "\r\n");
    }
    EXPECT_TRUE(AdvanceUpdateSchedule(settings));
    EXPECT_EQ(Stored(), "[General]\r\nUpdate=20\r\n");
}

// 500 is cut to 20 without an offer, and the rewrite keeps the [Other] section and the order of
// the lines.
TEST_F(UpdateScheduleFile, ValuesAboveTwentyAreCutAndOtherSettingsStay) {
    ASSERT_TRUE(WriteFileBytes(settings, "[Other]\r\nkey=1\r\n[General]\r\nUpdate=500\r\n"));
    EXPECT_FALSE(AdvanceUpdateSchedule(settings));
    EXPECT_EQ(Stored(), "[Other]\r\nkey=1\r\n[General]\r\nUpdate=20\r\n");
}

// Text that is not a number counts as zero, so this start offers and restarts the counter at 20.
TEST_F(UpdateScheduleFile, AValueThatIsNoNumberCountsAsZero) {
    ASSERT_TRUE(WriteFileBytes(settings, "[General]\r\nUpdate=soon\r\n"));
    EXPECT_TRUE(AdvanceUpdateSchedule(settings));
    EXPECT_EQ(Stored(), "[General]\r\nUpdate=20\r\n");
}

} // namespace
} // namespace tesvo
