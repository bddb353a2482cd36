#include <epoxy/gl.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

class GlWindowTest : public test::WindowTest {
protected:
    void SetUp() override {
        test::WindowTest::SetUp();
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
        const ScopedBeforeSwap check(
            [](void*) {
                const test::Rgb centre = test::readPixel(400, 300);
                EXPECT_EQ(centre, (test::Rgb{0, 255, 0})) << "the near green triangle must be drawn last";
            },
            nullptr);
        glWindow.endFrame();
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
// to its off-screen framebuffer, and the window's buffers are left alone; a
// framebuffer the show scales into the window is shown, and the next frame
// goes to it again; a hidden frame (a jump's lead-in) is finished but not
// shown, wherever it goes.
TEST_F(GlWindowTest, OnlyShownFramesAreSwapped) {
    const auto drawGreenFrame = [] {
        glWindow.beginFrame();
        queueCentreTriangle(-2, 1);
        glWindow.endFrame();
    };
    GLuint framebuffer = 0;
    glGenFramebuffersEXT(1, &framebuffer);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
    const GLuint colour = attachNewRenderbuffer(GL_RGBA8, GL_COLOR_ATTACHMENT0_EXT, 160, 120);
    ASSERT_EQ(glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT), GLenum(GL_FRAMEBUFFER_COMPLETE_EXT));
    const struct {
        const char* target;
        bool offScreen, shownOffScreen, hidden;
        int64_t swaps;
    } cases[] = {
        {"the window", false, false, false, 2},
        {"a capture's framebuffer", true, false, false, 0},
        {"a framebuffer shown in the window", true, true, false, 2},
        {"the window, hidden", false, false, true, 0},
        {"a framebuffer shown in the window, hidden", true, true, true, 0},
    };
    for (const auto& c : cases) {
        if (!c.offScreen)
            frameTarget::useWindow();
        else if (c.shownOffScreen)
            frameTarget::useShownFramebuffer(framebuffer, 0, 160, 120);
        else
            frameTarget::useFramebuffer(framebuffer, 160, 120);
        frameTarget::bind();
        frameTarget::restoreViewport();
        const int64_t swaps = platform::swapCount();
        {
            std::optional<frameTarget::ScopedHiddenFrames> hidden;
            if (c.hidden) hidden.emplace();
            drawGreenFrame();
            drawGreenFrame();
        }
        EXPECT_EQ(platform::swapCount(), swaps + c.swaps) << c.target;
        if (!c.offScreen) continue;
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &bound);
        if (c.shownOffScreen && !c.hidden) EXPECT_EQ(GLuint(bound), framebuffer) << "after a frame on " << c.target;
        unsigned char centre[4] = {};
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
        glReadBuffer(GL_COLOR_ATTACHMENT0_EXT);
        glReadPixels(80, 60, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, centre);
        EXPECT_EQ((test::Rgb{centre[0], centre[1], centre[2]}), (test::Rgb{0, 255, 0})) << "the frame reaches " << c.target;
    }
    frameTarget::useWindow();
    frameTarget::bind();
    frameTarget::restoreViewport();
    glDeleteRenderbuffersEXT(1, &colour);
    glDeleteFramebuffersEXT(1, &framebuffer);
}

// Before-swap steps: each gets its own pointer, they run in the order they
// were added, a step may remove itself (or another) while the steps run
// without upsetting that frame's round, and a scoped one goes with its scope.
struct StepLog {
    std::vector<std::string> calls;
    std::function<void()> then;  // what the step does after logging
};

struct NamedStep {
    StepLog* log;
    std::string name;
};

void logStep(void* user) {
    NamedStep& step = *static_cast<NamedStep*>(user);
    step.log->calls.push_back(step.name);
    if (step.log->then) step.log->then();
}

std::vector<std::string> oneFrame(StepLog& log) {
    log.calls.clear();
    glWindow.beginFrame();
    glWindow.endFrame();
    return log.calls;
}

TEST_F(GlWindowTest, BeforeSwapStepsRunInOrderWithTheirOwnPointers) {
    using Calls = std::vector<std::string>;
    StepLog log;
    NamedStep a{&log, "a"}, b{&log, "b"}, c{&log, "c"};
    ASSERT_TRUE(glWindow.addBeforeSwap(logStep, &a));
    ASSERT_TRUE(glWindow.addBeforeSwap(logStep, &b));
    {
        const ScopedBeforeSwap scoped(logStep, &c);
        EXPECT_EQ(oneFrame(log), (Calls{"a", "b", "c"}));
    }
    EXPECT_EQ(oneFrame(log), (Calls{"a", "b"})) << "the scoped step left with its scope";

    glWindow.removeBeforeSwap(logStep, &c);  // not there: nothing happens
    glWindow.removeBeforeSwap(logStep, &a);
    EXPECT_EQ(oneFrame(log), (Calls{"b"}));

    // b removes itself and adds a during its own round: the round runs as it
    // stood when the frame finished, the next frame as it stands then.
    log.then = [&] {
        glWindow.removeBeforeSwap(logStep, &b);
        glWindow.addBeforeSwap(logStep, &a);
        log.then = nullptr;
    };
    EXPECT_EQ(oneFrame(log), (Calls{"b"}));
    EXPECT_EQ(oneFrame(log), (Calls{"a"}));
    glWindow.removeBeforeSwap(logStep, &a);
    EXPECT_EQ(oneFrame(log), Calls{});
}

TEST_F(GlWindowTest, BeforeSwapStepsBeyondTheCapacityAreRefused) {
    StepLog log;
    std::vector<NamedStep> steps;
    for (int i = 0; i <= GlWindow::kBeforeSwapCapacity; ++i) steps.push_back({&log, std::to_string(i)});
    std::vector<std::unique_ptr<ScopedBeforeSwap>> scoped;
    for (NamedStep& step : steps) scoped.push_back(std::make_unique<ScopedBeforeSwap>(logStep, &step));
    int added = 0;
    for (const auto& s : scoped) added += s->added();
    // The test fixture's own renderer may hold steps too; the window is full either way.
    EXPECT_LT(added, int(scoped.size()));
    EXPECT_FALSE(scoped.back()->added());
    EXPECT_FALSE(glWindow.addBeforeSwap(logStep, &steps[0]));
    EXPECT_EQ(int(oneFrame(log).size()), added);
    scoped.clear();
    EXPECT_TRUE(oneFrame(log).empty()) << "a refused step removes nothing when it goes";
}

}  // namespace
