#include "scenes/scene_fixture.h"
#include "scenes/scrolling_strips.h"

namespace {

using test::Rgb;
using ScrollingStripsTest = test::SceneTest;

// STRIP.BMP is black with a white marker in its first 16 columns. Row 1
// (y 28 ... 92) starts at x = 148 - 300, so its second copy's marker lies
// at x 360 ... 376; row 11 (y 508 ... 572) starts at 16 - 300, marker at 228.
TEST_F(ScrollingStripsTest, MarkersSitAtTheirRowOffsetsAndSlideLeftFiftyPixelsASecond) {
    struct Case {
        int64_t time;
        int x, y;
        int level;  // added grey where the marker is
    } cases[] = {
        {0, 368, 40, 64},   {0, 352, 40, 0},    {0, 384, 40, 0},  {0, 236, 540, 64},
        {19, 368, 40, 64},  // shift still 0
        {1000, 318, 40, 64}, {1000, 368, 40, 0}, {1000, 186, 540, 64},
        {0, 400, 300, 0},   // between the two bands
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        fillGrey(0);
        drawScrollingStrips(c.time, "STRIP.BMP", 2);
        test::expectNear(test::readPixel(c.x, c.y), {c.level, c.level, c.level});
    }
}

TEST_F(ScrollingStripsTest, AddsLevelTimesThirtyTwoToThePicture) {
    fillGrey(50);
    drawScrollingStrips(0, "STRIP.BMP", 4);
    test::expectNear(test::readPixel(368, 40), {178, 178, 178});
    test::expectNear(test::readPixel(300, 40), {50, 50, 50});
}

}  // namespace
