#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <cstdint>

#include "frame/frame_state.h"
#include "scenes/scenes.h"
#include "water_scenes/water_scene_fixture.h"

namespace {

using TorusStripesTest = test::WaterSceneTest;

constexpr int kRed = 0;

// First pixel of the stripes' red marker in [from, to) on row y, or -1.
int markerStart(const test::Picture& picture, int y, int from, int to) {
    for (int x = from; x < to; ++x)
        if (picture.at(x, y)[kRed] >= 32) return x;
    return -1;
}

// Row j starts at trunc(150 cos 25 j) - 300 - t / 20: the second copy's
// marker lies at 362 on row 0 (offset 150) and 360 on row 1 (offset 148),
// whatever the frame time, so the recap starts from the unscrolled
// backdrop; every 20 ms of local time move the stripes a pixel left.
TEST_F(TorusStripesTest, StripesStartUnscrolledAndSlideLeftAPixelEvery20Ms) {
    struct Case {
        int64_t frameTime, localTime;
        int row0, row1;
    };
    for (const Case& c : {Case{87500, 0, 362, 360}, Case{186000, 0, 362, 360}, Case{88500, 1000, 312, 310},
                          Case{88519, 1019, 312, 310}}) {
        SCOPED_TRACE(c.localTime);
        frameState.frameTime = c.frameTime;
        startCase();
        drawTorusStripes(c.localTime);
        const test::Picture picture;
        EXPECT_NEAR(markerStart(picture, 10, 250, 450), c.row0, 1);
        EXPECT_NEAR(markerStart(picture, 74, 250, 450), c.row1, 1);
        // Grey 64 times the red marker: the backdrop is drawn dim.
        EXPECT_NEAR(picture.at(c.row0 + 4, 10)[kRed], 64, 2);
    }
}

}  // namespace
