// A GL fixture for the tunnel and grotto scenes: a small texture pack built
// in memory with marked stand-ins for the textures they bind, the show's
// real shader programs from the run folder, and every test inside a frame
// bracket on a black screen, as the show draws them.
//
// Stand-ins: "BUMP.BWL" is red 200 over one half of its t range and
// green 40 everywhere; "1.BMP" is blue 200 over the same half; "CAUST00.BWL"
// is white and the other 31 caustics frames, "FIRE.BMP" and both caption
// strips are black.
#pragma once
#include <vector>

#include "support/gl_test_context.h"

namespace test {

class TunnelGrottoTest : public GlTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

// The whole 800 x 600 picture, rows from the top, three bytes a pixel.
std::vector<Rgb> readScreen();

}  // namespace test
