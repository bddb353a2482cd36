// The four late scenes against the real show: the offline renderer runs
// the start-up once (packs, shaders, noise volume, render target), then the
// tests either render whole frames of the timeline or call a scene inside a
// frame bracket of their own and inspect the GL state and camera it leaves.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "app/demo_random.h"
#include "app/gl_window.h"
#include "draw2d/frame_buffer.h"
#include "math/camera.h"
#include "scenes/scenes.h"
#include "support/show_renderer.h"

namespace {

using test::showRenderer;

void ignoreFrame(int64_t, const png::Image&, void*) {}

void drainGlErrors() {
    while (glGetError() != GL_NO_ERROR) {
    }
}

GLint integer(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

void expectNear(const Point3& actual, float x, float y, float z, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, x, tolerance);
    EXPECT_NEAR(actual.y, y, tolerance);
    EXPECT_NEAR(actual.z, z, tolerance);
}

class LateSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        showRenderer();
        drainGlErrors();
    }
};

// Whole frames of the show inside the four scenes' windows (both underwater
// windows and the rotating mesh's recap among them): no GL error, and the
// frame bracket finds its own matrix level at the end, so the modelview
// stack is back at its bottom.
TEST_F(LateSceneTest, FramesLeaveNoGlErrorAndABalancedMatrixStack) {
    for (int64_t time : {123600, 126000, 134500, 150000, 160000, 183000, 187800}) {
        showRenderer().render({time}, 0, ignoreFrame, nullptr);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "at " << time << " ms";
        EXPECT_EQ(integer(GL_MODELVIEW_STACK_DEPTH), 1) << "at " << time << " ms";
    }
}

// The glow pass leaves this frame's ribbons in the render texture, the
// screen viewport, a flat projection, blending and depth testing off and
// the window's framebuffer bound, with the frame's own matrix level intact.
TEST_F(LateSceneTest, RibbonGlowLeavesTheRibbonsInTheRenderTexture) {
    glWindow.beginFrame();
    drawRibbonGlow(2000, 1);
    EXPECT_EQ(integer(GL_MODELVIEW_STACK_DEPTH), 2);
    EXPECT_EQ(integer(GL_FRAMEBUFFER_BINDING_EXT), 0);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 800);
    EXPECT_EQ(viewport[3], 600);
    float projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    EXPECT_FLOAT_EQ(projection[10], -1.0f);  // gluOrtho2D's depth row
    EXPECT_FLOAT_EQ(projection[15], 1.0f);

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

struct ShakeCase {
    int64_t time;
    int flag;
    bool shakes;
};

void PrintTo(const ShakeCase& c, std::ostream* out) { *out << "t " << c.time << " flag " << c.flag; }

class CameraShakeTest : public LateSceneTest, public ::testing::WithParamInterface<ShakeCase> {};

// The eye the scene's orbit asks for, plus the one random offset of a shake
// along the camera's three axes.
Point3 shakenEye(Point3 eye, bool shakes, DemoRandom random) {
    if (!shakes) return eye;
    const float d = float(random.next()) / 32768.0f * 0.03f - 0.015f;
    const Vec3 r = camera.rightAxis(), u = camera.upAxis(), b = camera.backAxis();
    return {eye.x + d * (r.x + u.x + b.x), eye.y + d * (r.y + u.y + b.y), eye.z + d * (r.z + u.z + b.z)};
}

// Runs one scene in a frame bracket and compares the camera's final eye
// with the orbit's eye, shaken or not.
template <typename Scene>
void expectEye(Scene scene, const ShakeCase& c, Point3 orbitEye) {
    const DemoRandom before = demoRandom;
    glWindow.beginFrame();
    scene(c.time, c.flag);
    const Point3 expected = shakenEye(orbitEye, c.shakes, before);
    glWindow.endFrame();
    expectNear(camera.position(), expected.x, expected.y, expected.z);
    DemoRandom afterOneDraw = before;
    if (c.shakes) afterOneDraw.next();
    EXPECT_EQ(demoRandom.next(), afterOneDraw.next()) << "one random value per shaken frame, none otherwise";
}

TEST_P(CameraShakeTest, RotatingMeshShakesOnlyInItsFirstSecondWithTheFlag) {
    const ShakeCase c = GetParam();
    const double t = double(c.time);
    const Point3 orbit(float(2.4 * std::cos(t / 1500)), float(0.5 * std::cos(t / 1100) + 2),
                       float(2.4 * std::sin(t / 1500)));
    expectEye(drawRotatingMesh, c, orbit);
}

TEST_P(CameraShakeTest, UnderwaterPoolShakesOnlyInItsFirstSecondWithTheFlag) {
    const ShakeCase c = GetParam();
    const double t = double(c.time);
    const Point3 orbit(float(std::cos(t / 1200) * (3 + std::cos(t / 950))),
                       float(std::sin(t / 1200) * (3 + std::sin(t / 950))), float(3 + std::sin(t / 750)));
    expectEye(drawUnderwaterScene, c, orbit);
}

INSTANTIATE_TEST_SUITE_P(Windows, CameraShakeTest,
                         ::testing::Values(ShakeCase{0, 1, true}, ShakeCase{999, 1, true},
                                           ShakeCase{1000, 1, false}, ShakeCase{0, 0, false},
                                           ShakeCase{2000, 0, false}),
                         [](const ::testing::TestParamInfo<ShakeCase>& info) {
                             return "t" + std::to_string(info.param.time) + "_flag" + std::to_string(info.param.flag);
                         });

TEST_F(LateSceneTest, OrbitsStartAtTheirFirstEyes) {
    glWindow.beginFrame();
    drawRotatingMesh(0, 0);
    expectNear(camera.position(), 2.4f, 2.5f, 0);
    drawUnderwaterScene(0, 0);
    expectNear(camera.position(), 4, 0, 3);
    glWindow.endFrame();
}

// The pool and everything after it draw with plain 2D texturing on unit 0:
// the sky's texture-matrix turn is undone, the cube map and the noise
// volume are off again, and unit 0 is active. The depth test stays at
// GL_LEQUAL and the planes at 0.1 and 20.
TEST_F(LateSceneTest, UnderwaterPoolLeavesPlainTexturingBehind) {
    glWindow.beginFrame();
    drawUnderwaterScene(5000, 1);
    EXPECT_EQ(integer(GL_ACTIVE_TEXTURE_ARB), GL_TEXTURE0_ARB);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_CUBE_MAP));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    float textureMatrix[16];
    glGetFloatv(GL_TEXTURE_MATRIX, textureMatrix);
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(textureMatrix[i], i % 5 == 0 ? 1.0f : 0.0f) << "element " << i;
    glActiveTextureARB(GL_TEXTURE1_ARB);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_3D));
    glActiveTextureARB(GL_TEXTURE2_ARB);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    glActiveTextureARB(GL_TEXTURE0_ARB);
    EXPECT_EQ(integer(GL_DEPTH_FUNC), GL_LEQUAL);
    EXPECT_FLOAT_EQ(camera.nearPlane(), 0.1f);
    EXPECT_FLOAT_EQ(camera.farPlane(), 20.0f);
    glWindow.endFrame();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace
