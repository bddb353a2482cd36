// The three water scenes at a local time far beyond their windows, drawn
// against the small packs of the water-scene fixture.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <cstdint>
#include <functional>

#include "frame/frame_state.h"
#include "scenes/scenes.h"
#include "water_scenes/water_scene_fixture.h"

namespace {

using FarTimeTest = test::WaterSceneTest;

struct Scene {
    const char* name;
    std::function<void(int64_t)> draw;
};

const Scene kScenes[] = {
    {"torus and stripes", drawTorusStripes},
    {"bubbles", drawBubblesScene},
    {"caustics tunnel", drawCausticsTunnel},
};

// Rising bubbles and flashing sparkles wrap their phase in one step, so a
// local time far beyond the scene's window still finishes the frame: no GL
// error, the frame's modelview matrix back, and a picture drawn.
TEST_F(FarTimeTest, FarTimesStillFinishTheFrame) {
    const int64_t far = int64_t(1) << 40;
    for (const Scene& scene : kScenes) {
        SCOPED_TRACE(scene.name);
        startCase();
        while (glGetError() != GL_NO_ERROR) {
        }
        float before[16], after[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, before);
        frameState.frameTime = far;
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
