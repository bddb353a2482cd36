// The hedgehog, the blobs and the cube-map reflection against the real show:
// the offline renderer runs the start-up once (packs, shaders, noise
// volume), then the tests render whole frames of the timeline or call a
// scene inside a frame bracket of their own and inspect what it leaves.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "assets/texture_bank.h"
#include "math/camera.h"
#include "meshes/mesh_bank.h"
#include "scenes/scenes.h"
#include "shaderlib/shader_library.h"
#include "support/show_renderer.h"
#include "timeline/gl_window.h"

namespace {

using test::showRenderer;

void keepFrame(int64_t, const png::Image& frame, void* user) { *static_cast<png::Image*>(user) = frame; }

png::Image renderShowFrame(int64_t time) {
    png::Image frame;
    showRenderer().render({time}, 0, keepFrame, &frame);
    return frame;
}

// Mean luma of a rectangle of the frame, y counted from the top.
double meanLuma(const png::Image& frame, int left, int top, int width, int height) {
    double sum = 0;
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x) {
            const uint8_t* p = &frame.pixels[(size_t(y) * frame.width + x) * frame.channels];
            sum += 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
        }
    return sum / (double(width) * height);
}

class BlobSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        showRenderer();
        while (glGetError() != GL_NO_ERROR) {
        }
    }
};

// The caustic sphere lies up to 14.5 units below the eye, beyond the far
// plane of 10 that the scenes before the hedgehog leave: it must still show
// around the hedgehog (the left edge between the caption rows), and the
// camera must keep the far plane it had for the scenes that follow.
TEST_F(BlobSceneTest, HedgehogShowsItsSphereBeyondTheSharedFarPlane) {
    camera.setFarPlane(10);
    const png::Image frame = renderShowFrame(72000);
    EXPECT_GT(meanLuma(frame, 0, 250, 60, 100), 1.0) << "the sphere behind the hedgehog is drawn";
    EXPECT_FLOAT_EQ(camera.farPlane(), 10.0f);
}

// Two blobs of the show's size (radius 1.5) whose spheres are 0.4 apart,
// side by side 3 units above the origin, drawn with the blob program and
// seen from the front: the number of black pixels between them on the row
// through their centres. With the other centres far away nothing pulls;
// with each other as a neighbour, each reaches across towards the other's
// centre (not towards where the other lies as seen from the origin) and the
// gap narrows or closes.
int gapBetweenTwoBlobs(bool neighbours) {
    const Vec4 left(-1.7f, 3, 0, 1), right(1.7f, 3, 0, 1), far(100, 100, 100, 1);
    glWindow.beginFrame();
    glPushMatrix();
    camera.perspective(0);
    camera.lookAt(0, 3, 8, 0, 3, 0, 0, 1, 0);
    const int program = shaderLibrary.find("shaders/blobs");
    shaderLibrary.use(program);
    shaderLibrary.setUniform1i(program, "textureMap", 0);
    shaderLibrary.setUniform1i(program, "textureMap2", 1);
    const int sphere = meshBank.find("SPHERE");
    meshBank.setRangeTexture(sphere, 1, textureBank.find("8.BWL"));
    for (const auto& [self, other] : {std::pair{left, right}, std::pair{right, left}}) {
        shaderLibrary.setUniform4f(program, "centre", self);
        shaderLibrary.setUniform4f(program, "pos1", neighbours ? other : far);
        shaderLibrary.setUniform4f(program, "pos2", far);
        shaderLibrary.setUniform4f(program, "pos3", far);
        meshBank.draw(sphere, self.x, self.y, self.z, 0, 0, 0, 1.5f);
    }
    shaderLibrary.useFixed();
    glPopMatrix();
    std::vector<unsigned char> row(800 * 3);
    GLint drawn = GL_BACK;  // the window's back buffer, or the framebuffer standing in for it
    glGetIntegerv(GL_DRAW_BUFFER, &drawn);
    glReadBuffer(GLenum(drawn));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 300, 800, 1, GL_RGB, GL_UNSIGNED_BYTE, row.data());
    glWindow.endFrame();
    int gap = 0;
    for (int x = 300; x < 500; ++x) gap += row[3 * x] + row[3 * x + 1] + row[3 * x + 2] < 6;
    return gap;
}

TEST_F(BlobSceneTest, CloseBlobsReachAcrossTheGapBetweenThem) {
    const int apart = gapBetweenTwoBlobs(false);
    const int reaching = gapBetweenTwoBlobs(true);
    EXPECT_GT(apart, 25) << "0.4 units of gap at about 90 pixels a unit";
    EXPECT_LT(reaching, apart * 2 / 3);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace
