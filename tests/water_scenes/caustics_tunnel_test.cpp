#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "assets/texture_bank.h"
#include "math/random_tables.h"
#include "meshes/mesh_bank.h"
#include "scenes/caustics_frames.h"
#include "scenes/scenes.h"
#include "water_scenes/water_scene_fixture.h"

namespace {

using CausticsTunnelTest = test::WaterSceneTest;

constexpr int kGreen = 1, kBlue = 2;

// The tube fills the screen, textured with caustics frame (t / 40) mod 32
// over white fur; the black-and-red ribbons and the green sparkles leave
// the blue channel alone.
TEST_F(CausticsTunnelTest, WallShowsTheCausticsFrameOfTheLocalTime) {
    struct Case {
        int64_t localTime;
        int frame;
    };
    for (const Case& c : {Case{0, 0}, Case{39, 0}, Case{40, 1}, Case{1279, 31}, Case{1280, 0}, Case{12460, 23}}) {
        SCOPED_TRACE(c.localTime);
        startCase();
        drawCausticsTunnel(c.localTime);
        const test::Picture picture;
        for (int x : {40, 400, 760}) EXPECT_NEAR(picture.at(x, 300)[kBlue], test::causticsBlue(c.frame), 2);
    }
}

TEST_F(CausticsTunnelTest, CausticsFramesStayWithinTheThirtyTwoFramesForAnyTime) {
    const int first = textureBank.find("CAUST00.BWL");
    ASSERT_GE(first, 0);
    EXPECT_EQ(causticsFrame(0) - first, 0);
    EXPECT_EQ(causticsFrame(40 * 33) - first, 1);
    EXPECT_EQ(causticsFrame(-40) - first, 31);  // counting back through the loop
    for (int64_t t : {int64_t(-1), std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()}) {
        const int frame = causticsFrame(t) - first;
        EXPECT_GE(frame, 0) << t;
        EXPECT_LT(frame, 32) << t;
    }
}

// Each sparkle lights up while its phase z (from 0.004 t plus its scatter
// point's z, wrapped into (0, 8]) lies strictly between 4 and 5, rising to
// full brightness at 4.5 and falling again; every sparkle of the test's
// title sits at the origin, so the green peak is the brightness.
TEST_F(CausticsTunnelTest, SparklesFlashOnceEveryTwoSecondsButNotOnTheirEdges) {
    struct Case {
        int64_t localTime;
        float z;
        int green;
    };
    const Case cases[] = {
        {0, 0.25f, 127},     // phase 4.25: half way up
        {0, 0.5f, 255},      // 4.5: full
        {0, 0.75f, 127},     // 4.75: half way down
        {0, 0.0f, 0},        // exactly 4: dark
        {0, 1.0f, 0},        // exactly 5: dark
        {2000, 0.25f, 127},  // two seconds later the same flash
        {1000, 0.25f, 0},    // one second later: wrapped to 0.25, dark
        {250, -0.75f, 127},  // 1 - 0.75: 4.25 again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "t " << c.localTime << ", z " << c.z);
        scatterPoints[0].z = c.z;
        startCase();
        drawCausticsTunnel(c.localTime);
        EXPECT_NEAR(test::Picture().maxChannel(kGreen), c.green, 2);
    }
}

// A bank without the title mesh has no vertices to put sparkles on: the
// tunnel is still drawn and nothing divides by the empty vertex count.
TEST_F(CausticsTunnelTest, WithoutTheTitleMeshTheTunnelDrawsWithoutSparkles) {
    const int title = meshBank.find("KORVINE");
    ASSERT_GE(title, 0);
    meshBank.records[title].name[0] = 'X';
    scatterPoints[0].z = 0.5f;
    drawCausticsTunnel(0);
    meshBank.records[title].name[0] = 'K';
    const test::Picture picture;
    EXPECT_EQ(picture.maxChannel(kGreen), 0);
    EXPECT_NEAR(picture.at(400, 300)[kBlue], test::causticsBlue(0), 2);
}

}  // namespace
