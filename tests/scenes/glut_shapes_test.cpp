#include <epoxy/gl.h>

#include "scenes/glut_shapes.h"
#include "support/gl_test_context.h"

namespace {

// Flat red shapes on black under an identity projection.
class GlutShapesTest : public test::GlTest {
protected:
    void SetUp() override {
        test::GlTest::SetUp();
        glViewport(0, 0, 800, 600);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_DEPTH_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor3ub(255, 0, 0);
    }
    void TearDown() override { glColor3ub(255, 255, 255); }
};

// GLUT has no window of its own here: the first shape call initialises it
// and draws on the engine's context.
TEST_F(GlutShapesTest, SphereDrawsOnTheEnginesContextWithoutAGlutWindow) {
    drawSolidSphere(0.5, 20, 20);
    EXPECT_EQ(test::readPixel(400, 300), (test::Rgb{255, 0, 0}));
    EXPECT_EQ(test::readPixel(400, 300 - 140), (test::Rgb{255, 0, 0})) << "radius 0.5 reaches 150 px up";
    EXPECT_EQ(test::readPixel(400, 300 - 160), (test::Rgb{0, 0, 0}));
    EXPECT_EQ(test::readPixel(5, 5), (test::Rgb{0, 0, 0}));
}

TEST_F(GlutShapesTest, DodecahedronCoversTheCentre) {
    glScalef(0.2f, 0.2f, 0.2f);
    drawSolidDodecahedron();
    EXPECT_EQ(test::readPixel(400, 300), (test::Rgb{255, 0, 0}));
    EXPECT_EQ(test::readPixel(5, 5), (test::Rgb{0, 0, 0}));
}

}  // namespace
