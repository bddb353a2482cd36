#include <epoxy/gl.h>

#include "scenes/scene_fixture.h"
#include "scenes/scenes.h"

namespace {

using SoldiersFieldTest = test::SceneTest;

// The scene's shot tables have eight rows: a time outside its 14 seconds
// must neither index past them nor touch the GL state.
TEST_F(SoldiersFieldTest, TimesOutsideTheSceneDrawNothingAndChangeNoState) {
    for (int64_t t : {int64_t(-1), int64_t(14000), int64_t(1) << 40}) {
        SCOPED_TRACE(t);
        glDepthFunc(GL_LESS);
        drawSoldiersField(t);
        GLint depthFunc = 0;
        glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
        EXPECT_EQ(depthFunc, GL_LESS);
        EXPECT_FALSE(glIsEnabled(GL_FOG));
        test::expectNear(test::readPixel(400, 300), {0, 0, 0}, 0);
    }
}

}  // namespace
