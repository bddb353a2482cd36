#include <gtest/gtest.h>

#include <limits>

#include "frame/demo_clock.h"

namespace {

struct Conversion {
    int64_t ticks, frequency, milliseconds;
};

TEST(DemoClockTest, ConvertsTicksWithTruncation) {
    const int64_t f = 1'000'000'000;  // SDL counts nanoseconds on Linux
    const Conversion cases[] = {
        {0, f, 0},
        {f, f, 1000},
        {f - 1, f, 999},
        {f / 1000 - 1, f, 0},
        {-(f - 1), f, -999},               // truncation toward zero
        {3579545, 3579545, 1000},          // an odd frequency
        {7, 1, 7000},                      // uncalibrated: raw ticks x 1000
        {400LL * 24 * 3600 * f, f, 400LL * 24 * 3600 * 1000},  // a long uptime stays exact
    };
    for (const Conversion& c : cases)
        EXPECT_EQ(DemoClock::ticksToMilliseconds(c.ticks, c.frequency), c.milliseconds) << c.ticks;
}

TEST(DemoClockTest, UncalibratedHugeCounterSaturatesInsteadOfWrapping) {
    const int64_t huge = std::numeric_limits<int64_t>::max() / 10;
    EXPECT_EQ(DemoClock::ticksToMilliseconds(huge, 1), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(DemoClock::ticksToMilliseconds(-huge, 1), std::numeric_limits<int64_t>::min());
}

int64_t fakeCounter = 0;

TEST(DemoClockTest, NowCountsFromStartAndIsRawBeforeCalibration) {
    DemoClock clock;
    clock.setSource({[] { return fakeCounter; }, [] { return int64_t(2000); }, [] { return 0u; }});
    fakeCounter = 5;
    EXPECT_EQ(clock.now(), 5000);  // frequency forced to 1 before calibrate()
    clock.calibrate();
    fakeCounter = 123456;
    clock.start();
    EXPECT_EQ(clock.now(), 0);
    fakeCounter += 1999;
    EXPECT_EQ(clock.now(), 999);
    fakeCounter += 1;
    EXPECT_EQ(clock.now(), 1000);
}

int64_t fakeFrequency = 0;

// A jump restarts the clock at a DemoTime: it reads exactly that time at
// once, with counters whose ticks do not divide into milliseconds too.
TEST(DemoClockTest, StartAtReadsTheTargetAndRunsOn) {
    DemoClock clock;
    clock.setSource({[] { return fakeCounter; }, [] { return fakeFrequency; }, [] { return 0u; }});
    for (int64_t frequency : {int64_t(1000), int64_t(3579545), int64_t(1'000'000'000)}) {
        fakeFrequency = frequency;
        clock.calibrate();
        for (int64_t target : {int64_t(0), int64_t(1), int64_t(65250), int64_t(203000)}) {
            fakeCounter = 987654321;
            clock.startAt(target);
            EXPECT_EQ(clock.now(), target) << frequency << " " << target;
            fakeCounter += frequency;
            EXPECT_EQ(clock.now(), target + 1000) << frequency << " " << target;
        }
    }
}

}  // namespace
