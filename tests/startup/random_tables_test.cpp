#include <gtest/gtest.h>

#include "frame/demo_random.h"
#include "math/random_tables.h"

namespace {

TEST(DemoRandomTest, FollowsTheClassicRuntimeSequence) {
    DemoRandom random;
    EXPECT_EQ(random.next(), 41);  // state 2745024 after one step
    EXPECT_EQ(random.next(), 18467);
    EXPECT_EQ(random.next(), 6334);
    for (int i = 3; i < 51000; ++i) random.next();
    EXPECT_EQ(random.next(), 31931) << "value 51001, the first a scene draws";
}

// A jump puts the sequence at a count of draws directly: it must stand
// exactly where that many steps leave it, count included, also past the
// generator's period of 2^32 steps (where it starts over).
TEST(DemoRandomTest, SeekStandsWhereThatManyDrawsLeaveTheSequence) {
    DemoRandom stepped;
    for (uint64_t position : {0, 1, 2, 3, 1000, 51000, 51059, 51118}) {
        while (stepped.position() < position) stepped.next();
        DemoRandom sought;
        sought.next();  // from anywhere, not only from the start
        sought.seek(position);
        EXPECT_EQ(sought.position(), position);
        DemoRandom copy = stepped;
        EXPECT_EQ(sought.next(), copy.next()) << "after " << position << " draws";
    }
    DemoRandom wrapped, start;
    wrapped.seek((uint64_t(1) << 32) + 51000);
    start.seek(51000);
    EXPECT_EQ(wrapped.next(), start.next());
    EXPECT_EQ(wrapped.position(), (uint64_t(1) << 32) + 51001);
}

// The start-up's own tables, read after its fill step. Every value is exact
// (r / 4096 - 4 or r / 16384 - 1), from the draws 41, 18467, 6334 at the
// start, the scatter table's last three 21793, 29788, 1446, the jitter
// table's first three 13133, 14966, 5773 and last three 4276, 23701, 30120;
// the scenes then go on from the 51001st draw, 31931.
TEST(DemoRandomTest, StartupTablesHoldTheirExactValues) {
    demoRandom = DemoRandom();  // from state 1, as at the start-up
    fillRandomTables();
    const struct {
        const char* what;
        Vec3 actual, expected;
    } cases[] = {
        {"scatterPoints[0]", scatterPoints[0], {-3.989990234375f, 0.12713623046875f, -2.45361328125f}},
        {"scatterPoints[15999]", scatterPoints[15999], {1.320556640625f, 0.818115234375f, -3.64697265625f}},
        {"jitterVectors[0]", jitterVectors[0], {-0.19842529296875f, -0.0865478515625f, -0.64764404296875f}},
        {"jitterVectors[999]", jitterVectors[999], {-0.739013671875f, 0.44659423828125f, 0.83837890625f}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.actual.x, c.expected.x) << c.what;
        EXPECT_EQ(c.actual.y, c.expected.y) << c.what;
        EXPECT_EQ(c.actual.z, c.expected.z) << c.what;
    }
    EXPECT_EQ(demoRandom.position(), uint64_t(kRandomTableDraws));
    EXPECT_EQ(demoRandom.next(), 31931);
}

}  // namespace
