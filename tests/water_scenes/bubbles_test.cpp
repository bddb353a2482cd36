#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <cmath>
#include <cstdint>
#include <utility>

#include "math/random_tables.h"
#include "scenes/scenes.h"
#include "shaderlib/shader_library.h"
#include "water_scenes/water_scene_fixture.h"

namespace {

using BubblesTest = test::WaterSceneTest;

// Rows of column 400 brighter than `level` in the red channel: the first and
// last, or (-1, -1).
std::pair<int, int> brightRows(const test::Picture& picture, int level) {
    int first = -1, last = -1;
    for (int y = 0; y < 600; ++y) {
        if (picture.at(400, y)[0] <= level) continue;
        if (first < 0) first = y;
        last = y;
    }
    return {first, last};
}

// One bubble of radius 0.2 near the origin (jitter (0, 0.5, 0)); the other
// 199 get radius 0 (cos(3 pi / 6) = 0). Without a linked bubble program the
// sphere is drawn white by the fixed pipeline, added onto black. Its height
// 2 y with y = 0.0003 t + 0.5 climbs and wraps from 1 to -1: drawn at 1.0
// at t = 0 (the upper part of the screen), at -0.6 at t = 4000 (y = 1.7 - 2).
TEST_F(BubblesTest, BubbleRisesAndWrapsFromTheTopBackToTheBottom) {
    for (int i = 1; i < 200; ++i) jitterVectors[i] = {float(M_PI / 6), 0, 0};
    jitterVectors[0] = {0, 0.5f, 0};
    struct Case {
        int64_t localTime;
        int centreRow;  // 300 - 2 y / (distance * tan 22.5) * 300, the eye at distance 3
    };
    for (const Case& c : {Case{0, 59}, Case{4000, 445}}) {
        SCOPED_TRACE(c.localTime);
        startCase();
        drawBubblesScene(c.localTime);
        const auto [top, bottom] = brightRows(test::Picture(), 128);
        ASSERT_GE(top, 0) << "no bubble on the centre column";
        EXPECT_NEAR((top + bottom) / 2, c.centreRow, 20);
        EXPECT_GT(bottom - top, 60);   // about 2 * 48 pixels tall
        EXPECT_LT(bottom - top, 140);
    }
}

// The film's face-on reflectance per channel, ((1 - eta) / (1 + eta))^2 for
// eta = 1.05, 1.1, 1.15, reaches the bubble program as "r01" (not the zero
// vector a cross product of the vector with itself would give):
// (0.05 / 2.05)^2 = 1/1681, (0.1 / 2.1)^2 = 1/441, (0.15 / 2.15)^2 = 9/1849.
TEST_F(BubblesTest, FaceOnReflectanceReachesTheBubbleProgram) {
    ASSERT_TRUE(shaderLibrary.init()) << "the run folder needs shaders.cfg and its sources";
    const int index = shaderLibrary.find("shaders/bubble");
    const GLhandleARB program = shaderLibrary.recordAt(index)->program;
    ASSERT_NE(program, 0u);
    drawBubblesScene(1500);

    float r01[4] = {};
    glGetUniformfvARB(program, glGetUniformLocationARB(program, "r01"), r01);
    EXPECT_NEAR(r01[0], 0.000594884f, 1e-8f);
    EXPECT_NEAR(r01[1], 0.002267574f, 1e-8f);
    EXPECT_NEAR(r01[2], 0.004867496f, 1e-8f);
    EXPECT_EQ(r01[3], 1.0f);
    float time = 0;
    glGetUniformfvARB(program, glGetUniformLocationARB(program, "time"), &time);
    EXPECT_FLOAT_EQ(time, 1.5f);
    shaderLibrary.deleteAll();  // later tests in this process draw with the fixed pipeline
}

}  // namespace
