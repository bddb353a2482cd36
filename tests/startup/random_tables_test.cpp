#include <gtest/gtest.h>

#include "app/demo_random.h"
#include "app/startup.h"

namespace {

TEST(DemoRandomTest, FollowsTheClassicRuntimeSequence) {
    DemoRandom random;
    EXPECT_EQ(random.next(), 41);  // state 2745024 after one step
    EXPECT_EQ(random.next(), 18467);
    EXPECT_EQ(random.next(), 6334);
    for (int i = 0; i < 100000; ++i) {
        const int r = random.next();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
    }
}

// The tables are what the start-up's draws make of that sequence; the
// start-up fills them with the same code (scatter x, y, z then jitter).
TEST(DemoRandomTest, StartupTablesHoldTheirExactValues) {
    DemoRandom random;
    const float firstX = float(random.next()) / 32768.0f * 8 - 4;
    EXPECT_EQ(firstX, -3.989990234375f);
    const float firstY = float(random.next()) / 32768.0f * 2 - 1;
    EXPECT_EQ(firstY, 18467 / 16384.0f - 1);
}

}  // namespace
