// The fades, flashes and beat pulses over a known background, read back.
#include <epoxy/gl.h>

#include <functional>

#include "draw2d/screen_fader.h"
#include "support/gl_test_context.h"
#include "timeline/beat_pulses.h"

namespace {

// Each test draws one overlay over a cleared grey and reads back the centre pixel.
class OverlayTest : public test::GlTest {
protected:
    // Clears to `background` grey, runs the overlay inside the frame's
    // matrix level and returns the grey value at the centre.
    int greyAfter(int background, const std::function<void()>& overlay) {
        // The push and pop keep an overlay's matrix changes from carrying into the next case.
        glPushMatrix();
        glClearColor(background / 255.0f, background / 255.0f, background / 255.0f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        overlay();
        glPopMatrix();
        const test::Rgb pixel = test::readPixel(400, 300);
        // The overlays are black or white over grey, so all three channels must stay equal.
        EXPECT_EQ(pixel[0], pixel[1]);
        EXPECT_EQ(pixel[1], pixel[2]);
        return pixel[0];
    }
};

struct Case {
    const char* what;
    int background;
    std::function<void()> overlay;
    int expected;
};

// Worked values: flashUp at 149 of 900 adds 149 * 255 / 900 = 42.2, so 42. flashDown at 750 gives
// 212 and alpha 255 - 212 = 43. fadeFromBlack half way keeps 255 * 127 / 255 = 127. T = 88649 is
// 67500 + 21 * 1000 + 149, so pulse 21 at 149 ms.
TEST_F(OverlayTest, OverlaysGiveTheirExactValues) {
    const Case cases[] = {
        {"fadeToBlack at its end is opaque", 255, [] { screenFader.fadeToBlack(1000, 1000); }, 0},
        {"fadeToBlack after its end draws nothing", 255, [] { screenFader.fadeToBlack(1001, 1000); }, 255},
        {"fadeToBlack before its start draws nothing", 255, [] { screenFader.fadeToBlack(-1, 1000); }, 255},
        {"fadeFromBlack at its start is opaque", 255, [] { screenFader.fadeFromBlack(0, 2000); }, 0},
        {"fadeFromBlack half way leaves 127", 255, [] { screenFader.fadeFromBlack(1000, 2000); }, 127},
        {"flashUp adds trunc(t*255/d)", 0, [] { screenFader.flashUp(149, 900); }, 42},
        {"flashDown draws white with alpha 255-k", 0, [] { screenFader.flashDown(750, 900); }, 43},
        {"strong pulse at 149 adds 151", 0, [] { pulseStrong(149); }, 151},
        {"soft pulse at 150 leaves grey 43", 0, [] { pulseSoft(150); }, 43},
        {"pulses end at 300", 0, [] { pulseStrong(300); pulseSoft(300); }, 0},
        {"pulse 21 (strong) at T = 88649", 0, [] { drawBeatPulses(88649); }, 151},
        {"pulse 1 (soft) at T = 68650", 0, [] { drawBeatPulses(68650); }, 43},
        {"no pulse before 68500", 0, [] { drawBeatPulses(68499); }, 0},
        {"no pulse from 179800", 0, [] { drawBeatPulses(179800); }, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(greyAfter(c.background, c.overlay), c.expected) << c.what;
}

TEST_F(OverlayTest, OverlaysLeaveTheRestingState) {
    // Sets odd values on purpose, so the checks show the overlay leaves a fixed state of its own
    // rather than restoring the one it found.
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_TEXTURE_2D);
    glColor4f(0.2f, 0.3f, 0.4f, 0.5f);
    greyAfter(0, [] { screenFader.flashUp(10, 100); });

    GLint source = 0, destination = 0;
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &destination);
    EXPECT_EQ(source, GL_SRC_COLOR);
    EXPECT_EQ(destination, GL_DST_COLOR);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    GLboolean depthMask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    EXPECT_TRUE(depthMask);
    float colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    for (float c : colour) EXPECT_EQ(c, 1.0f);
}

TEST_F(OverlayTest, StrengthTruncates) {
    // The result is cut, not rounded: 149 * 255 / 900 = 42.2 gives 42, and 1 * 255 / 1000 gives 0.
    EXPECT_EQ(ScreenFader::strength(149, 900), 42);
    EXPECT_EQ(ScreenFader::strength(1000, 1000), 255);
    EXPECT_EQ(ScreenFader::strength(1, 1000), 0);
}

}  // namespace
