// The water torus display list against the real show: the list is compiled
// by the start-up with texturing on, so calling it with a disabled unit
// active must leave that unit off.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "scenes/scenes.h"
#include "support/show_renderer.h"
#include "timeline/gl_window.h"

namespace {

bool texturingOn(GLenum unit) {
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, &active);
    glActiveTextureARB(unit);
    const bool on = glIsEnabled(GL_TEXTURE_2D);
    glActiveTextureARB(GLenum(active));
    return on;
}

class WaterTorusTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::showRenderer();
        while (glGetError() != GL_NO_ERROR) {
        }
        glWindow.beginFrame();
    }
    void TearDown() override {
        glActiveTextureARB(GL_TEXTURE0_ARB);
        glWindow.endFrame();
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
};

TEST_F(WaterTorusTest, ListKeepsTheActiveUnitsTexturingAsItFindsIt) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "unit 2 on" : "unit 2 off");
        glActiveTextureARB(GL_TEXTURE2_ARB);
        on ? glEnable(GL_TEXTURE_2D) : glDisable(GL_TEXTURE_2D);
        glCallList(1000);
        EXPECT_EQ(texturingOn(GL_TEXTURE2_ARB), on);
        EXPECT_TRUE(texturingOn(GL_TEXTURE0_ARB));
        GLint active = 0;
        glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, &active);
        EXPECT_EQ(active, GL_TEXTURE2_ARB);
    }
    glActiveTextureARB(GL_TEXTURE2_ARB);
    glDisable(GL_TEXTURE_2D);
}

}  // namespace
