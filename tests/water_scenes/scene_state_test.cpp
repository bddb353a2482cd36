#include <gtest/gtest.h>

#include <GL/glew.h>

#include <cstdint>
#include <functional>

#include "app/gl_window.h"
#include "scenes/scenes.h"
#include "water_scenes/water_scene_fixture.h"

namespace {

using WaterSceneStateTest = test::WaterSceneTest;

struct Scene {
    const char* name;
    std::function<void(int64_t)> draw;
};

const Scene kScenes[] = {
    {"torus and stripes", drawTorusStripes},
    {"bubbles", drawBubblesScene},
    {"caustics tunnel", drawCausticsTunnel},
};

// What the scenes leave for the overlays after them: blending, culling and
// texture unit 1 off, depth writes on, unit 0 active and textured, the
// fixed pipeline, the modelview matrix of the frame.
TEST_F(WaterSceneStateTest, ScenesLeaveTheOverlaysAWorkingState) {
    for (const Scene& scene : kScenes) {
        SCOPED_TRACE(scene.name);
        glWindow.frameTime = 90000;
        float before[16], after[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, before);
        startCase();
        scene.draw(2500);
        glGetFloatv(GL_MODELVIEW_MATRIX, after);
        for (int i = 0; i < 16; ++i) EXPECT_EQ(after[i], before[i]) << "modelview entry " << i;
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
        GLint unit = 0, program = -1, matrixMode = 0;
        GLboolean depthWrites = GL_FALSE;
        glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, &unit);
        EXPECT_EQ(unit, GL_TEXTURE0_ARB);
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        EXPECT_EQ(program, 0);
        glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
        EXPECT_EQ(matrixMode, GL_MODELVIEW);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
        EXPECT_EQ(depthWrites, GL_TRUE);
        glActiveTextureARB(GL_TEXTURE1_ARB);
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
        glActiveTextureARB(GL_TEXTURE0_ARB);
    }
}

// Rising bubbles and flashing sparkles wrap their phase in one step, so a
// local time far beyond the scene's window still finishes the frame: no GL
// error, the frame's modelview matrix back, and a picture drawn.
TEST_F(WaterSceneStateTest, FarTimesStillFinishTheFrame) {
    const int64_t far = int64_t(1) << 40;
    for (const Scene& scene : kScenes) {
        SCOPED_TRACE(scene.name);
        startCase();
        while (glGetError() != GL_NO_ERROR) {
        }
        float before[16], after[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, before);
        glWindow.frameTime = far;
        scene.draw(far);
        glFinish();
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        glGetFloatv(GL_MODELVIEW_MATRIX, after);
        for (int i = 0; i < 16; ++i) EXPECT_EQ(after[i], before[i]) << "modelview entry " << i;
        const test::Picture picture;
        EXPECT_GT(picture.maxChannel(0) + picture.maxChannel(1) + picture.maxChannel(2), 0) << "nothing drawn";
    }
}

}  // namespace
