#include <GL/glew.h>

#include "assets/texture_bank.h"
#include "draw2d/frame_buffer.h"
#include "draw2d/frame_target.h"
#include "math/camera.h"
#include "meshes/triangle_queue.h"
#include "support/gl_test_context.h"
#include "timeline/gl_window.h"

namespace {

// Bank indices 0 and 1 as flat red and green textures (GL names 2000, 2001).
void makeFlatTextures() {
    textureBank.reset();
    textureBank.add("RED.BMP", TextureBank::kAlphaOpaque, 0);
    textureBank.add("GREEN.BMP", TextureBank::kAlphaOpaque, 0);
    const unsigned char colours[2][3] = {{255, 0, 0}, {0, 255, 0}};
    for (int i = 0; i < 2; ++i) {
        glBindTexture(GL_TEXTURE_2D, 2000 + i);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, colours[i]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    }
}

// A triangle over the screen's centre at eye depth z.
void queueCentreTriangle(float z, int texture) {
    triangleQueue.queueTriangle(-1, -1, z, 0, 0, 1, -1, z, 0, 0, 0, 1, z, 0, 0, texture);
}

class GlWindowTest : public test::GlTest {
protected:
    void SetUp() override {
        test::GlTest::SetUp();
        makeFlatTextures();
        test::holdDemoTime(0);
        camera.setNearPlane(0.1f);
        camera.setFarPlane(10);
        camera.perspective(0);
        glDisable(GL_DEPTH_TEST);  // only the drawing order decides the colour
    }
};

// A far red and a near green triangle, queued in either order.
void queuePair(bool nearFirst) {
    if (nearFirst) {
        queueCentreTriangle(-2, 1);
        queueCentreTriangle(-5, 0);
    } else {
        queueCentreTriangle(-5, 0);
        queueCentreTriangle(-2, 1);
    }
}

TEST_F(GlWindowTest, QueuedTrianglesDrawFarthestFirstWhateverTheQueueOrder) {
    for (bool nearFirst : {false, true}) {
        glWindow.beginFrame();
        queuePair(nearFirst);
        glWindow.beginFrame();  // a new frame starts with an empty queue
        EXPECT_EQ(triangleQueue.triangleCount(), 0);
        queuePair(nearFirst);
        glWindow.beforeSwap = [] {
            const test::Rgb centre = test::readPixel(400, 300);
            EXPECT_EQ(centre, (test::Rgb{0, 255, 0})) << "the near green triangle must be drawn last";
        };
        glWindow.endFrame();
        glWindow.beforeSwap = nullptr;
        glPopMatrix();  // the extra beginFrame's push
    }
}

TEST_F(GlWindowTest, QueueDropsTrianglesBeyondItsCapacity) {
    glWindow.beginFrame();
    for (int i = 0; i < TriangleQueue::kTriangleCapacity; ++i)
        ASSERT_TRUE(triangleQueue.queueTriangle(0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0));
    EXPECT_FALSE(triangleQueue.queueTriangle(0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0));
    EXPECT_EQ(triangleQueue.triangleCount(), TriangleQueue::kTriangleCapacity);
    glWindow.endFrame();
}

TEST_F(GlWindowTest, FrameBracketRestoresTheModelviewMatrix) {
    float before[16], after[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, before);
    glWindow.beginFrame();
    glTranslatef(1, 2, 3);
    queueCentreTriangle(-3, 0);
    glWindow.endFrame();
    glGetFloatv(GL_MODELVIEW_MATRIX, after);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(before[i], after[i]) << i;
}

// The show's frames go to the window, which shows each one; a capture's go
// to its off-screen framebuffer, and the window's buffers are left alone.
TEST_F(GlWindowTest, OnlyFramesDrawnForTheWindowAreSwapped) {
    const auto drawGreenFrame = [] {
        glWindow.beginFrame();
        queueCentreTriangle(-2, 1);
        glWindow.endFrame();
    };
    int64_t swaps = platform::swapCount();
    drawGreenFrame();
    EXPECT_EQ(platform::swapCount(), swaps + 1);

    GLuint framebuffer = 0;
    glGenFramebuffersEXT(1, &framebuffer);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
    const GLuint colour = attachNewRenderbuffer(GL_RGBA8, GL_COLOR_ATTACHMENT0_EXT, 160, 120);
    ASSERT_EQ(glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT), GLenum(GL_FRAMEBUFFER_COMPLETE_EXT));
    frameTarget::useFramebuffer(framebuffer, 160, 120);
    frameTarget::bind();
    frameTarget::restoreViewport();
    swaps = platform::swapCount();
    drawGreenFrame();
    drawGreenFrame();
    EXPECT_EQ(platform::swapCount(), swaps);
    unsigned char centre[4] = {};
    glReadBuffer(GL_COLOR_ATTACHMENT0_EXT);
    glReadPixels(80, 60, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, centre);
    EXPECT_EQ((test::Rgb{centre[0], centre[1], centre[2]}), (test::Rgb{0, 255, 0})) << "the frame reaches the framebuffer";

    frameTarget::useWindow();
    frameTarget::bind();
    frameTarget::restoreViewport();
    glDeleteRenderbuffersEXT(1, &colour);
    glDeleteFramebuffersEXT(1, &framebuffer);
    drawGreenFrame();
    EXPECT_EQ(platform::swapCount(), swaps + 1) << "back on the window, frames are shown again";
}

}  // namespace
