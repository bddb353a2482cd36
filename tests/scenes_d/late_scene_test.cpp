// Late scenes against the real show: the offline renderer runs the start-up
// once (packs, shaders, noise volume, render target), then the tests call a
// scene inside a frame bracket of their own and inspect the render texture
// and the camera it leaves.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "draw2d/frame_buffer.h"
#include "frame/demo_random.h"
#include "math/camera.h"
#include "scenes/scenes.h"
#include "support/show_renderer.h"
#include "timeline/gl_window.h"

namespace {

void drainGlErrors() {
    while (glGetError() != GL_NO_ERROR) {
    }
}

void expectNear(const Point3& actual, float x, float y, float z, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, x, tolerance);
    EXPECT_NEAR(actual.y, y, tolerance);
    EXPECT_NEAR(actual.z, z, tolerance);
}

class LateSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::showRenderer();
        drainGlErrors();
    }
};

// The glow pass leaves this frame's ribbons in the render texture.
TEST_F(LateSceneTest, RibbonGlowLeavesTheRibbonsInTheRenderTexture) {
    glWindow.beginFrame();
    drawRibbonGlow(2000, 1);
    std::vector<uint8_t> texels(size_t(renderTarget.width()) * renderTarget.height() * 3);
    glBindTexture(GL_TEXTURE_2D, renderTexture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    size_t lit = 0;
    for (size_t i = 0; i < texels.size(); i += 3) lit += texels[i] + texels[i + 1] + texels[i + 2] > 96;
    EXPECT_GT(lit, texels.size() / 3 / 50) << "ribbons cover at least 2 % of the render texture";
    glWindow.endFrame();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// The eye each orbit gives at a local time, with or without the opening
// shake. The shaken rows start from a fresh random sequence (state 1), whose
// first value is 41 and second 18467, so the shake is
// d = 41 / 32768 * 0.03 - 0.015 = -0.0149625 along right + up + back.
// Worked for t = 0:
//   rotating mesh, eye (2.4, 2.5, 0): back = (2.4, 2.5, 0) / 3.465545,
//   right = (0, 0, -1), up = (-2.5, 2.4, 0) / 3.465545, so
//   right + up + back = (-0.028855, 1.413919, -1) and the eye moves to
//   (2.4 + 0.000432, 2.5 - 0.021156, 0.014962).
//   pool, eye (4, 0, 3): back = (0.8, 0, 0.6), right = (0.6, 0, -0.8),
//   up = (0, 1, 0), so right + up + back = (1.4, 1, -0.2) and the eye moves to
//   (4 - 0.020947, -0.014962, 3 + 0.002992).
// The other rows come from the orbit formulas worked the same way
// (rotating mesh: 2.4 cos(t/1500), 0.5 cos(t/1100) + 2, 2.4 sin(t/1500);
// pool: cos(t/1200)(3 + cos(t/950)), sin(t/1200)(3 + sin(t/950)),
// 3 + sin(t/750)).
struct ShakeCase {
    const char* scene;
    void (*draw)(int64_t, Shake);
    int64_t time;
    Shake flag;
    float x, y, z;
    bool shakes;
};

void PrintTo(const ShakeCase& c, std::ostream* out) { *out << c.scene << " t " << c.time << " flag " << int(c.flag); }

class CameraShakeTest : public LateSceneTest, public ::testing::WithParamInterface<ShakeCase> {};

// The camera's final eye after one draw, and the random values it used:
// one per shaken frame, none otherwise.
TEST_P(CameraShakeTest, EyeFollowsTheOrbitAndShakesOnlyInTheFirstSecondWithTheFlag) {
    const ShakeCase c = GetParam();
    const DemoRandom saved = demoRandom;
    demoRandom = DemoRandom();
    glWindow.beginFrame();
    c.draw(c.time, c.flag);
    glWindow.endFrame();
    expectNear(camera.position(), c.x, c.y, c.z);
    EXPECT_EQ(demoRandom.next(), c.shakes ? 18467 : 41);
    demoRandom = saved;
}

INSTANTIATE_TEST_SUITE_P(
    Orbits, CameraShakeTest,
    ::testing::Values(ShakeCase{"mesh", drawRotatingMesh, 0, Shake::On, 2.400432f, 2.478844f, 0.014962f, true},
                      ShakeCase{"mesh", drawRotatingMesh, 999, Shake::On, 1.877547f, 2.286434f, 1.494338f, true},
                      ShakeCase{"mesh", drawRotatingMesh, 1000, Shake::On, 1.886129f, 2.307232f, 1.484088f, false},
                      ShakeCase{"mesh", drawRotatingMesh, 0, Shake::Off, 2.4f, 2.5f, 0, false},
                      ShakeCase{"mesh", drawRotatingMesh, 2000, Shake::Off, 0.564570f, 1.877565f, 2.332651f, false},
                      ShakeCase{"pool", drawUnderwaterScene, 0, Shake::On, 3.979053f, -0.014962f, 3.002992f, true},
                      ShakeCase{"pool", drawUnderwaterScene, 999, Shake::On, 2.337706f, 2.840389f, 3.975089f, true},
                      ShakeCase{"pool", drawUnderwaterScene, 1000, Shake::On, 2.350274f, 2.863544f, 3.971938f, false},
                      ShakeCase{"pool", drawUnderwaterScene, 0, Shake::Off, 4, 0, 3, false},
                      ShakeCase{"pool", drawUnderwaterScene, 2000, Shake::Off, -0.238411f, 3.842813f, 3.457273f, false}),
    [](const ::testing::TestParamInfo<ShakeCase>& info) {
        return std::string(info.param.scene) + "_t" + std::to_string(info.param.time) + "_flag" +
               std::to_string(int(info.param.flag));
    });

}  // namespace
