#include "scenes/scene_fixture.h"
#include "scenes/scenes.h"
#include "scenes/texture_sequence.h"

namespace {

using test::Rgb;
using TextureSequenceTest = test::SceneTest;

Rgb mix(const Rgb& a, const Rgb& b, double f) {
    Rgb out;
    for (int c = 0; c < 3; ++c) out[c] = int(a[c] * (1 - f) + b[c] * f);
    return out;
}

// Frames are 50 ms; frame k fades into frame k + 1, and 39 into 0.
TEST_F(TextureSequenceTest, CrossFadesConsecutiveFramesAndWraps) {
    struct Case {
        int64_t time;
        bool mirror;
        Rgb left;
    } cases[] = {
        {0, false, test::sequenceLeft(0)},
        {10, false, mix(test::sequenceLeft(0), test::sequenceLeft(1), 0.2)},
        {1010, false, mix(test::sequenceLeft(20), test::sequenceLeft(21), 0.2)},
        {1990, false, mix(test::sequenceLeft(39), test::sequenceLeft(0), 0.8)},
        {2000, false, test::sequenceLeft(0)},
        {0, true, test::sequenceRight(0)},  // mirrored: the right half shows on the left
        {1010, true, mix(test::sequenceRight(20), test::sequenceRight(21), 0.2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        fillGrey(0);
        drawImageSequence(c.time, "S_0000.BMP", 50, c.mirror);
        test::expectNear(test::readPixel(100, 300), c.left);
    }
}

// The caption rises over 8000 ... 9000 and sinks over 11000 ... 12000, in
// whole steps of 255 / 1000; the test sequences are black.
TEST_F(TextureSequenceTest, CaptionBrightnessFollowsTheMiddleSection) {
    struct Case {
        int64_t t;
        int brightness;
    } cases[] = {{8500, 127}, {10500, 255}, {11500, 128}, {12500, 0}, {7500, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        fillGrey(0);
        drawTextureSequence(c.t);
        test::expectNear(test::readPixel(400, 300), {c.brightness, c.brightness, c.brightness});
        test::expectNear(test::readPixel(400, 100), {0, 0, 0});
    }
}

}  // namespace
