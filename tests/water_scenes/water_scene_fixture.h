// A GL fixture for the torus, bubble and caustics-tunnel scenes, drawn
// against small packs built in memory where every feature has a colour
// channel of its own: the 32 caustics frames are flat blue 8 k + 4 (k the
// frame), the fur map is white, the stripes map is black with a red marker
// in its first 16 columns, the sparkle is flat green and the caption strip
// black. The title mesh "KORVINE" is one degenerate triangle at the origin,
// so it draws nothing and every title sparkle sits at the origin. Scatter
// points all start dark (z = -2) and are restored after each test, as are
// the jitter vectors and the GL state.
#pragma once
#include <array>
#include <vector>

#include "support/gl_test_context.h"

namespace test {

constexpr int kStripeMarkerTexels = 16;

// Blue level of caustics frame k.
constexpr int causticsBlue(int frame) { return 8 * frame + 4; }

// The whole 800 x 600 picture read back at once, y counted from the top.
class Picture {
public:
    Picture();
    Rgb at(int x, int y) const;
    // Largest value of one channel (0 red, 1 green, 2 blue) over the picture.
    int maxChannel(int channel) const;

private:
    std::vector<unsigned char> rgb_;
};

class WaterSceneTest : public GlTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Black picture, far depth, no texture bound on units 0 ... 2 and the
    // bank's binding cache empty: each case of a table starts afresh.
    static void startCase();
};

}  // namespace test
