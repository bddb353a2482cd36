// A GL fixture for drawing scenes against a small texture pack built in
// memory: flat title pictures and caption card, a strip with one bright
// marker, a 40-frame test sequence and black stand-ins for the show's image
// sequences. Each test starts inside a frame bracket on a black screen, so
// the screen fader's overlays work as in the show.
#pragma once
#include "support/gl_test_context.h"

namespace test {

constexpr int kMarkerTexels = 16;  // STRIP.BMP is white in columns 0 ... 15

class SceneTest : public GlTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Clears the screen to grey `level` and the depth buffer, as a frame starts.
    static void fillGrey(int level);
};

// Test sequence "S_0000.BMP" + k: left half red 10 + 6k and green 200 on
// even frames, right half blue 250 - 6k.
Rgb sequenceLeft(int frame);
Rgb sequenceRight(int frame);

void expectNear(const Rgb& actual, const Rgb& expected, int tolerance = 2);

}  // namespace test
