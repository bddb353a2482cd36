/*
 * Tests Vec3 arithmetic and checks the Camera's view and projection by reading back the matrices
 * GL holds after each call. GLU's lookAt and perspective serve as the expected values. The Camera
 * tests need a GL test context because the camera loads its matrices into the current GL state.
 */
#include <epoxy/gl.h>
#include <GL/glu.h>

#include "math/camera.h"
#include "support/gl_test_context.h"

namespace {

void expectVec(const Vec3& v, float x, float y, float z) {
    EXPECT_NEAR(v.x, x, 1e-6f);
    EXPECT_NEAR(v.y, y, 1e-6f);
    EXPECT_NEAR(v.z, z, 1e-6f);
}

// GL returns the matrix in column-major order, so indices 12 to 14 hold the translation.
std::array<float, 16> current(GLenum which) {
    std::array<float, 16> m;
    glGetFloatv(which, m.data());
    return m;
}

TEST(Vec3Test, CrossOrderAndNormalize) {
    const Vec3 x(1, 0, 0), y(0, 1, 0);
    expectVec(x.cross(y), 0, 0, 1);
    expectVec(y.cross(x), 0, 0, -1);
    Vec3 v(3, 0, 4);
    v.normalize();
    expectVec(v, 0.6f, 0, 0.8f);
    const Vec3 a(1, 2, 3), b(4, 5, 6);
    expectVec(a.minus(b), -3, -3, -3);
    expectVec(a.plus(b), 5, 7, 9);
    // minus and plus must leave both operands unchanged.
    expectVec(a, 1, 2, 3);
    expectVec(b, 4, 5, 6);
}

class CameraTest : public test::GlTest {};

TEST_F(CameraTest, LookAtBuildsAxesAndLoadsTheView) {
    Camera cam;
    cam.lookAt(0, 0, 4, 0, 0, 0, 0, 1, 0);
    expectVec(cam.rightAxis(), 1, 0, 0);
    expectVec(cam.upAxis(), 0, 1, 0);
    expectVec(cam.backAxis(), 0, 0, 1);
    const auto m = current(GL_MODELVIEW_MATRIX);
    // An eye at z = 4 looking at the origin gives identity axes and a translation of -4 in z.
    const float expected[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -4, 1};
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(m[i], expected[i]) << i;
}

TEST_F(CameraTest, MoveThenYaw) {
    Camera cam;
    cam.lookAt(0, 0, 4, 0, 0, 0, 0, 1, 0);
    cam.move(0, 0, -1);
    EXPECT_FLOAT_EQ(cam.position().z, 3);
    cam.yaw(90);
    expectVec(cam.backAxis(), -1, 0, 0);
    expectVec(cam.rightAxis(), 0, 0, 1);
    // The loaded view's translation is minus each axis dotted with the eye.
    const auto m = current(GL_MODELVIEW_MATRIX);
    // The eye is now at (0, 0, 3). The x translation is -right·eye = -(0, 0, 1)·(0, 0, 3) = -3,
    // and the z translation is -back·eye = -(-1, 0, 0)·(0, 0, 3) = 0.
    EXPECT_NEAR(m[12], -3, 1e-6f);
    EXPECT_NEAR(m[14], 0, 1e-6f);
}

TEST_F(CameraTest, LookAtMatchesGluLookAtForAnObliqueView) {
    Camera cam;
    cam.lookAt(1, 2, 3, -1, 0.5f, 0, 0, 1, 0);
    const auto ours = current(GL_MODELVIEW_MATRIX);
    glLoadIdentity();
    gluLookAt(1, 2, 3, -1, 0.5, 0, 0, 1, 0);
    const auto glu = current(GL_MODELVIEW_MATRIX);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(ours[i], glu[i], 1e-5f) << i;
}

TEST_F(CameraTest, PerspectiveKeepsPlanesAndOrthoLeavesModelview) {
    Camera cam;
    cam.setFarPlane(30);
    // The far plane set beforehand must carry into the projection. The expected matrix uses 45
    // degrees, an aspect of 800/600 and a near plane of 0.1.
    cam.perspective(0);
    const auto ours = current(GL_PROJECTION_MATRIX);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45, 800.0f / 600.0f, 0.1, 30);
    const auto glu = current(GL_PROJECTION_MATRIX);
    glMatrixMode(GL_MODELVIEW);
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(ours[i], glu[i]) << i;

    cam.lookAt(0, 0, 4, 0, 0, 0, 0, 1, 0);
    const auto before = current(GL_MODELVIEW_MATRIX);
    // ortho2D must leave the modelview matrix untouched and return GL to modelview matrix mode.
    cam.ortho2D();
    EXPECT_EQ(current(GL_MODELVIEW_MATRIX), before);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
}

}  // namespace
