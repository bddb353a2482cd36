// Every scene against the real show, through the offline renderer's
// start-up: whole frames inside every window of the schedule, and each
// scene function called alone in a frame bracket with the GL state and
// camera it leaves for the scenes and overlays after it read back.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "draw2d/frame_target.h"
#include "frame/frame_state.h"
#include "math/camera.h"
#include "scenes/fluted_tunnel.h"
#include "scenes/scenes.h"
#include "support/show_renderer.h"
#include "timeline/gl_window.h"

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

bool enabledOnUnit(int unit, GLenum target) {
    glActiveTextureARB(GLenum(GL_TEXTURE0_ARB + unit));
    const bool on = glIsEnabled(target);
    glActiveTextureARB(GL_TEXTURE0_ARB);
    return on;
}

void textureMatrixOfUnit(int unit, float matrix[16]) {
    glActiveTextureARB(GLenum(GL_TEXTURE0_ARB + unit));
    glGetFloatv(GL_TEXTURE_MATRIX, matrix);
    glActiveTextureARB(GL_TEXTURE0_ARB);
}

class SceneStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        showRenderer();
        drainGlErrors();
    }
};

// A whole frame of the show in every window (the blobs' three cuts and
// their closing repeat, both hedgehog and both underwater windows, the
// recaps among them): no GL error, and the frame bracket finds its own
// matrix level at the end, so the modelview stack is back at its bottom.
struct FrameCase {
    const char* window;
    int64_t time;
};

const FrameCase kFrames[] = {
    {"title", 3000}, {"soldiers-field", 13000}, {"texture-sequence", 30000},
    {"stop-card", 38500}, {"clouds", 45000}, {"bump-tunnel", 55000},
    {"lava-grotto", 64000}, {"hedgehog", 69000}, {"hedgehog", 76900},
    {"cube-reflection", 78000}, {"cube-reflection", 87400}, {"torus-stripes", 92000},
    {"bubbles", 104000}, {"caustics-tunnel", 117000}, {"ribbon-glow", 123600},
    {"ribbon-glow", 126000}, {"rotating-mesh", 134500}, {"underwater-pool", 150000},
    {"ribbon-tree", 160000}, {"blobs-1", 165100}, {"blobs-2", 172000},
    {"blobs-3", 179900}, {"hedgehog-cut", 180200}, {"underwater-pool-cut", 183000},
    {"blobs-cut", 185000}, {"torus-stripes-recap", 186400}, {"cube-reflection-recap", 187100},
    {"rotating-mesh-recap", 187800}, {"clouds-recap", 188600}, {"end-card", 195000},
};

TEST_F(SceneStateTest, EveryWindowsFrameLeavesNoGlErrorAndABalancedMatrixStack) {
    for (const FrameCase& c : kFrames) {
        SCOPED_TRACE(std::string(c.window) + " at " + std::to_string(c.time) + " ms");
        showRenderer().render({c.time}, 0, ignoreFrame, nullptr);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        EXPECT_EQ(integer(GL_MODELVIEW_STACK_DEPTH), 1);
    }
}

enum class Projection { Any, Flat, Wide135 };

// What one scene leaves behind, beyond what every scene leaves (no GL
// error, the frame's matrix level and matrix mode, the fixed pipeline, unit
// 0 active, the window's framebuffer and viewport). Unset fields are
// whatever the scene's own drawing needs them to be.
struct LeftState {
    std::optional<bool> blend, cullFace, depthTest, depthWrites;
    std::optional<GLenum> depthFunc;
    std::optional<bool> unit0Texture2D, unit0CubeMap, unit1Texture2D, unit1Texture3D, unit2Texture2D;
    std::optional<float> nearPlane, farPlane;
    Projection projection = Projection::Any;
    bool modelviewAsFound = false;     // the frame's own modelview matrix
    bool unit0TextureIdentity = false; // no turn left in unit 0's texture matrix
    bool unit2Drift = false;           // equal, non-zero s and t offsets on unit 2
};

struct SceneCase {
    const char* scene;
    int64_t showTime;           // the frame's DemoTime
    std::function<void()> draw; // the scene at its local time
    std::function<void()> before = [] {};
    LeftState left;
};

// The overlays after a scene draw flat and textured on unit 0 over the
// frame's modelview matrix, with blending and culling off and depth writes on.
LeftState overlayReady() {
    LeftState s;
    s.blend = false;
    s.cullFace = false;
    s.depthWrites = true;
    s.unit0Texture2D = true;
    s.unit1Texture2D = false;
    s.modelviewAsFound = true;
    return s;
}

LeftState torusStripes() {
    LeftState s = overlayReady();
    s.unit2Texture2D = false;
    s.unit2Drift = true;
    return s;
}

LeftState cubeReflection() {
    LeftState s;
    s.nearPlane = 0.1f;
    s.farPlane = 10;
    s.unit0Texture2D = true;
    s.unit0CubeMap = false;
    s.unit1Texture2D = false;
    s.unit1Texture3D = false;
    return s;
}

LeftState underwaterPool() {
    LeftState s;
    s.nearPlane = 0.1f;
    s.farPlane = 20;
    s.depthFunc = GL_LEQUAL;
    s.unit0Texture2D = true;
    s.unit0CubeMap = false;
    s.unit0TextureIdentity = true;
    s.unit1Texture3D = false;
    s.unit2Texture2D = false;
    return s;
}

LeftState ribbonGlow() {
    LeftState s;
    s.blend = false;
    s.depthTest = false;
    s.projection = Projection::Flat;
    return s;
}

LeftState blendingOff() {
    LeftState s;
    s.blend = false;
    return s;
}

LeftState lavaGrotto() {
    LeftState s = blendingOff();
    s.depthTest = true;
    return s;
}

// The fluted tunnel keeps its 135-degree projection and switches off the
// blending it found on.
LeftState flutedTunnel() {
    LeftState s = lavaGrotto();
    s.unit0Texture2D = true;
    s.unit1Texture2D = false;
    s.projection = Projection::Wide135;
    return s;
}

void expectLeft(const LeftState& s, const float modelviewFound[16]) {
    auto expectFlag = [](const std::optional<bool>& expected, bool actual, const char* what) {
        if (expected) EXPECT_EQ(actual, *expected) << what;
    };
    expectFlag(s.blend, glIsEnabled(GL_BLEND), "blending");
    expectFlag(s.cullFace, glIsEnabled(GL_CULL_FACE), "culling");
    expectFlag(s.depthTest, glIsEnabled(GL_DEPTH_TEST), "depth test");
    GLboolean depthWrites = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    expectFlag(s.depthWrites, depthWrites == GL_TRUE, "depth writes");
    if (s.depthFunc) EXPECT_EQ(integer(GL_DEPTH_FUNC), GLint(*s.depthFunc));
    expectFlag(s.unit0Texture2D, enabledOnUnit(0, GL_TEXTURE_2D), "2D texturing on unit 0");
    expectFlag(s.unit0CubeMap, enabledOnUnit(0, GL_TEXTURE_CUBE_MAP), "cube map on unit 0");
    expectFlag(s.unit1Texture2D, enabledOnUnit(1, GL_TEXTURE_2D), "2D texturing on unit 1");
    expectFlag(s.unit1Texture3D, enabledOnUnit(1, GL_TEXTURE_3D), "volume on unit 1");
    expectFlag(s.unit2Texture2D, enabledOnUnit(2, GL_TEXTURE_2D), "2D texturing on unit 2");
    if (s.nearPlane) EXPECT_FLOAT_EQ(camera.nearPlane(), *s.nearPlane);
    if (s.farPlane) EXPECT_FLOAT_EQ(camera.farPlane(), *s.farPlane);

    float projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    if (s.projection == Projection::Flat) {
        EXPECT_FLOAT_EQ(projection[10], -1.0f);  // gluOrtho2D's depth row
        EXPECT_FLOAT_EQ(projection[15], 1.0f);
    }
    if (s.projection == Projection::Wide135) {
        const float focal = 0.41421356f;  // cot(135 / 2 degrees)
        EXPECT_NEAR(projection[5], focal, 1e-4f);
        EXPECT_NEAR(projection[0], focal * 600 / 800, 1e-4f);
    }
    if (s.modelviewAsFound) {
        float modelview[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
        for (int i = 0; i < 16; ++i) EXPECT_EQ(modelview[i], modelviewFound[i]) << "modelview entry " << i;
    }
    float texture[16];
    if (s.unit0TextureIdentity) {
        textureMatrixOfUnit(0, texture);
        for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(texture[i], i % 5 == 0 ? 1.0f : 0.0f) << "element " << i;
    }
    if (s.unit2Drift) {
        textureMatrixOfUnit(2, texture);
        EXPECT_NE(texture[12], 0.0f);
        EXPECT_EQ(texture[12], texture[13]);
    }
}

void setPlanes(float nearPlane, float farPlane) {
    camera.setNearPlane(nearPlane);
    camera.setFarPlane(farPlane);
}

// Each scene in turn, as the show would draw it after the one before.
const SceneCase kScenes[] = {
    {"old_film", 10000, [] { OldFilm::begin(); OldFilm::end(10000); }},
    {"title", 3000, [] { drawTitle(3000); }},
    {"soldiers_field", 13000, [] { drawSoldiersField(7000); }},
    {"texture_sequence", 30000, [] { drawTextureSequence(8000); }},
    {"stop_card", 38500, [] { drawStopCard(1500); }},
    {"clouds", 45000, [] { drawCloudsScene(5000); }},
    {"bump_tunnel", 50000, [] { drawBumpTunnelScene(0); }, [] {}, blendingOff()},
    {"fluted_tunnel", 50000, [] { drawFlutedTunnel(0); }, [] { glEnable(GL_BLEND); },
     flutedTunnel()},
    {"lava_grotto", 61000, [] { drawLavaGrottoScene(1000); }, [] {}, lavaGrotto()},
    {"hedgehog", 72000, [] { drawHedgehogScene(3500); }},
    {"cube_reflection", 82000, [] { drawCubeReflectionScene(5000); }, [] { setPlanes(0.5f, 30); },
     cubeReflection()},
    {"torus_stripes", 91000, [] { drawTorusStripes(3500); }, [] {}, torusStripes()},
    {"bubbles", 100500, [] { drawBubblesScene(2500); }, [] {}, overlayReady()},
    {"caustics_tunnel", 113500, [] { drawCausticsTunnel(2500); }, [] {}, overlayReady()},
    {"ribbon_glow", 125500, [] { drawRibbonGlow(2000, 1); }, [] {}, ribbonGlow()},
    {"rotating_mesh", 135000, [] { drawRotatingMesh(2000, Shake::On); }},
    {"underwater_pool", 148000, [] { drawUnderwaterScene(5000, Shake::On); }, [] {}, underwaterPool()},
    {"ribbon_tree", 160000, [] { drawRibbonTree(4000); }},
    {"blobs", 172000, [] { drawBlobsScene(25000, 7000); }},
    {"end_card", 195000, [] { drawEndCard(6000); }},
};

void expectSceneLeavesWhatTheScenesAfterItNeed(const SceneCase& c) {
    c.before();
    glWindow.beginFrame();
    frameState.frameTime = c.showTime;
    const GLint frameDepth = integer(GL_MODELVIEW_STACK_DEPTH);
    GLint viewportFound[4];
    glGetIntegerv(GL_VIEWPORT, viewportFound);
    float modelviewFound[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelviewFound);

    c.draw();

    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(integer(GL_MODELVIEW_STACK_DEPTH), frameDepth);
    EXPECT_EQ(integer(GL_MATRIX_MODE), GL_MODELVIEW);
    EXPECT_EQ(glGetHandleARB(GL_PROGRAM_OBJECT_ARB), GLhandleARB(0));
    EXPECT_EQ(integer(GL_ACTIVE_TEXTURE_ARB), GL_TEXTURE0_ARB);
    EXPECT_EQ(GLuint(integer(GL_FRAMEBUFFER_BINDING_EXT)), frameTarget::framebuffer());
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(viewport[k], viewportFound[k]) << "viewport " << k;
    expectLeft(c.left, modelviewFound);
    glWindow.endFrame();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(SceneStateTest, EverySceneLeavesWhatTheScenesAfterItNeed) {
    for (const SceneCase& c : kScenes) {
        SCOPED_TRACE(c.scene);
        expectSceneLeavesWhatTheScenesAfterItNeed(c);
    }
}

}  // namespace
