// The lava grotto: which caustics frames lie over the lava, the picture's
// way from the render target to the screen.
// With the black fire ramp the lava shader draws black, so the render
// target shows the caustics alone: only "CAUST00.BWL" is white.
#include <epoxy/gl.h>

#include <vector>

#include "draw2d/frame_buffer.h"
#include "scenes/scenes.h"
#include "tunnel_grotto_fixture.h"

namespace {

using LavaGrottoTest = test::TunnelGrottoTest;

// The render target's centre texel.
test::Rgb targetCentre() {
    std::vector<unsigned char> texels(size_t(renderTarget.width()) * renderTarget.height() * 3);
    glBindTexture(GL_TEXTURE_2D, renderTexture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    const size_t centre = (size_t(renderTarget.height() / 2) * renderTarget.width() + renderTarget.width() / 2) * 3;
    return {texels[centre], texels[centre + 1], texels[centre + 2]};
}

// Each caustics layer blends as source squared plus destination squared, in
// the tint (128, 64, 64). The white frame on the upper layer alone leaves
// red 64 (blue 16); on the lower layer, squared again by the upper one,
// red 16 (blue 1).
// Frames advance every 40 ms and the upper layer runs 16 frames ahead.
TEST_F(LavaGrottoTest, CausticsLayersShowFramesSixteenApart) {
    struct Case {
        int64_t localTime;
        int red, blue;  // of the render target's centre
    };
    for (const Case& c : {Case{1280, 16, 1}, Case{1240, 0, 0}, Case{640, 64, 16}, Case{2560, 16, 1},
                          Case{-640, 64, 16}}) {
        SCOPED_TRACE(c.localTime);
        drawLavaGrottoScene(c.localTime);
        const test::Rgb centre = targetCentre();
        EXPECT_NEAR(centre[0], c.red, 2);
        EXPECT_NEAR(centre[2], c.blue, 2);
    }
}

// The target reaches the screen twice in the tint (128, 64, 64), added: red
// as in the target and green and blue at half. The ripple scales positions
// about the screen's centre, so the centre shows the target's centre.
TEST_F(LavaGrottoTest, CentreOfTheScreenShowsTheTargetsCentreTintedRed) {
    drawLavaGrottoScene(640);
    const test::Rgb target = targetCentre();
    ASSERT_GT(target[0], 40);
    const test::Rgb screen = test::readPixel(400, 300);
    EXPECT_NEAR(screen[0], target[0], 3);
    EXPECT_NEAR(screen[1], target[1] / 2, 3);
    EXPECT_NEAR(screen[2], target[2] / 2, 3);
}

}  // namespace
