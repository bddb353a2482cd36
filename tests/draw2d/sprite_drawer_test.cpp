// The sprite drawer: quad corners and texture coordinates, and the pixels a
// real draw puts on the 800 x 600 screen.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include "assets/test_pack.h"
#include "assets/texture_bank.h"
#include "draw2d/frame_target.h"
#include "draw2d/sprite_drawer.h"
#include "frame/frame_state.h"
#include "math/camera.h"
#include "support/gl_test_context.h"

namespace {

// Clip x is 2 px / 800 - 1, clip y is 1 - 2 py / 600, and the quad spans
// one pixel more than the source rectangle.
TEST(SpriteQuadTest, QuadIsOnePixelLargerThanTheSourceSpan) {
    // 512 texels cover pixels 0 ... 512: right 1026 / 800 - 1, bottom 1 - 1026 / 600.
    SpriteQuad whole = SpriteDrawer::quadFor(0, 0, 0, 0, 512, 512, 512, 512);
    EXPECT_FLOAT_EQ(whole.left, -1.0f);
    EXPECT_FLOAT_EQ(whole.top, 1.0f);
    EXPECT_FLOAT_EQ(whole.right, 0.2825f);
    EXPECT_FLOAT_EQ(whole.bottom, -0.71f);
    EXPECT_FLOAT_EQ(whole.s0, 0.0f);
    EXPECT_FLOAT_EQ(whole.s1, 1.0f);
    EXPECT_FLOAT_EQ(whole.t0, 1.0f);
    EXPECT_FLOAT_EQ(whole.t1, 0.0f);

    // Texels (64, 32)-(128, 96) of 256 x 128 at pixel (100, 50): pixels 100 ... 165
    // across (200 / 800 - 1, 330 / 800 - 1) and 50 ... 115 down
    // (1 - 100 / 600, 1 - 230 / 600).
    SpriteQuad part = SpriteDrawer::quadFor(100, 50, 64, 32, 128, 96, 256, 128);
    EXPECT_FLOAT_EQ(part.left, -0.75f);
    EXPECT_FLOAT_EQ(part.right, -0.5875f);
    EXPECT_FLOAT_EQ(part.top, 0.8333333f);
    EXPECT_FLOAT_EQ(part.bottom, 0.6166667f);
    EXPECT_FLOAT_EQ(part.s0, 0.25f);
    EXPECT_FLOAT_EQ(part.s1, 0.5f);
    EXPECT_FLOAT_EQ(part.t0, 0.75f);
    EXPECT_FLOAT_EQ(part.t1, 0.25f);
    EXPECT_FLOAT_EQ(SpriteDrawer::toClipX(400), 0.0f);
    EXPECT_FLOAT_EQ(SpriteDrawer::toClipY(600), -1.0f);
}

// A 64 x 64 picture in four quadrants: red top-left, green top-right, blue
// bottom-left, white bottom-right.
test::Colour quadrant(int x, int y) {
    if (y < 32) return x < 32 ? test::Colour{255, 0, 0} : test::Colour{0, 255, 0};
    return x < 32 ? test::Colour{0, 0, 255} : test::Colour{255, 255, 255};
}

class SpriteDrawerTest : public test::GlTest {
protected:
    void SetUp() override {
        test::GlTest::SetUp();
        test::PackEntrySpec e;
        e.name = "QUAD.BMP";
        e.payload = test::bmpPayload(64, 64, quadrant);
        test::PackEntrySpec seq = test::plainEntry("SEQ.BMP", 4, 4, {255, 255, 255});
        seq.frameNames = {"QUAD.BMP"};
        pack_ = test::buildPack({e, seq});
        savedHook_ = textureBank.loadingPictureReady;
        textureBank.loadingPictureReady = nullptr;
        textureBank.reset();
        textureBank.loadPackBytes(pack_.data(), pack_.size());
        textureBank.resolveSequences();
        textureBank.invalidateBinding();

        frameTarget::restoreViewport();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glEnable(GL_TEXTURE_2D);
        glColor3f(1, 1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        camera.ortho2D();
    }
    void TearDown() override { textureBank.loadingPictureReady = savedHook_; }

private:
    std::vector<uint8_t> pack_;
    void (*savedHook_)() = nullptr;
};

TEST_F(SpriteDrawerTest, DrawsTheSourceRectangleTopLeftAtTheGivenPixel) {
    // 64 texels to 65 pixels at (100, 200): the picture's top stays on top.
    spriteDrawer.drawNamed(100, 200, 0, 0, 64, 64, "QUAD.BMP");
    EXPECT_EQ(test::readPixel(102, 202), (test::Rgb{255, 0, 0}));
    EXPECT_EQ(test::readPixel(160, 202), (test::Rgb{0, 255, 0}));
    EXPECT_EQ(test::readPixel(102, 260), (test::Rgb{0, 0, 255}));
    EXPECT_EQ(test::readPixel(160, 260), (test::Rgb{255, 255, 255}));
    EXPECT_EQ(test::readPixel(99, 202), (test::Rgb{0, 0, 0}));
    EXPECT_EQ(test::readPixel(102, 199), (test::Rgb{0, 0, 0}));
    EXPECT_EQ(test::readPixel(166, 266), (test::Rgb{0, 0, 0}));
}

TEST_F(SpriteDrawerTest, ASmallerSourceRectangleShowsOnlyThatPart) {
    // The right half of the bottom row of quadrants, 32 x 32 texels.
    spriteDrawer.drawNamed(0, 0, 32, 32, 64, 64, "QUAD.BMP");
    EXPECT_EQ(test::readPixel(4, 4), (test::Rgb{255, 255, 255}));
    EXPECT_EQ(test::readPixel(28, 28), (test::Rgb{255, 255, 255}));
    EXPECT_EQ(test::readPixel(40, 40), (test::Rgb{0, 0, 0}));
}

TEST_F(SpriteDrawerTest, OverlayLayersAreReleasedAfterTheDraw) {
    spriteDrawer.drawNamed(0, 0, 0, 0, 4, 4, "SEQ.BMP");
    EXPECT_EQ(frameState.multitexture, 0);
    glActiveTextureARB(GL_TEXTURE1_ARB);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    glActiveTextureARB(GL_TEXTURE0_ARB);
}

TEST_F(SpriteDrawerTest, AMissingNameDrawsWithTextureZero) {
    spriteDrawer.drawNamed(10, 10, 0, 0, 8, 8, "CLOUDS.BMP");
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
}

}  // namespace
