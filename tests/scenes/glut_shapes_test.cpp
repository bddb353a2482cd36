// The solid sphere and dodecahedron drawn on the engine's context and read
// back: their size, their winding, their normals, and what a draw leaves.
#include <epoxy/gl.h>

#include <cmath>
#include <utility>
#include <vector>

#include "scenes/glut_shapes.h"
#include "support/gl_test_context.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;

// Flat red shapes on black, seen from +z along -z through an orthographic
// view of -1 ... 1 on every axis (x and y as on screen, nearer is smaller
// depth). Every state the tests change is put back afterwards.
class GlutShapesTest : public test::GlTest {
protected:
    void SetUp() override {
        test::GlTest::SetUp();
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
        glViewport(0, 0, kWidth, kHeight);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glOrtho(-1, 1, -1, 1, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glClearColor(0, 0, 0, 1);
        glClearDepth(1);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glColor3ub(255, 0, 0);
    }
    void TearDown() override {
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glPopClientAttrib();
        glPopAttrib();
    }
};

// The whole depth buffer, rows from the bottom.
std::vector<float> readDepths() {
    std::vector<float> depths(size_t(kWidth) * kHeight);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, kWidth, kHeight, GL_DEPTH_COMPONENT, GL_FLOAT, depths.data());
    return depths;
}

void drawSphereOfRadiusHalf() { drawSolidSphere(0.5, 20, 20); }
void drawDodecahedronAFifthOfItsSize() {
    glScalef(0.2f, 0.2f, 0.2f);
    drawSolidDodecahedron();
}

struct ShapeCase {
    const char* name;
    void (*draw)();
    float nearZ;  // the surface's z at the centre of the picture
};

const ShapeCase kShapes[] = {
    {"sphere", drawSphereOfRadiusHalf, 0.5f},
    // An edge between two faces crosses the z axis at the golden ratio.
    {"dodecahedron", drawDodecahedronAFifthOfItsSize, 0.2f * 1.618034f},
};

TEST_F(GlutShapesTest, SphereHasItsRadius) {
    drawSolidSphere(0.5, 20, 20);
    EXPECT_EQ(test::readPixel(400, 300), (test::Rgb{255, 0, 0}));
    EXPECT_EQ(test::readPixel(400, 300 - 140), (test::Rgb{255, 0, 0})) << "radius 0.5 reaches 150 px up";
    EXPECT_EQ(test::readPixel(400, 300 - 160), (test::Rgb{0, 0, 0}));
    EXPECT_EQ(test::readPixel(5, 5), (test::Rgb{0, 0, 0}));
}

// Circumradius sqrt(3): two corners at (+-p, +-q, 0) put an edge at x = p.
TEST_F(GlutShapesTest, DodecahedronHasItsSize) {
    drawDodecahedronAFifthOfItsSize();
    EXPECT_EQ(test::readPixel(400, 300), (test::Rgb{255, 0, 0}));
    EXPECT_EQ(test::readPixel(400 + 127, 300), (test::Rgb{255, 0, 0})) << "x = 0.2 p is 129.4 px right";
    EXPECT_EQ(test::readPixel(400 + 132, 300), (test::Rgb{0, 0, 0}));
}

// Seen from outside every triangle is counter-clockwise: with back faces
// culled the near side alone covers the whole outline, with front faces
// culled the far side alone does.
TEST_F(GlutShapesTest, ShapesWindCounterClockwiseSeenFromOutside) {
    for (const ShapeCase& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        glDisable(GL_CULL_FACE);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glPushMatrix();
        shape.draw();
        glPopMatrix();
        const std::vector<float> whole = readDepths();
        for (GLenum culled : {GLenum(GL_BACK), GLenum(GL_FRONT)}) {
            glEnable(GL_CULL_FACE);
            glCullFace(culled);
            glFrontFace(GL_CCW);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glPushMatrix();
            shape.draw();
            glPopMatrix();
            const std::vector<float> half = readDepths();
            // Near is depth below 0.5 (z above 0); the outline lies at 0.5.
            const float sign = culled == GL_BACK ? 1.0f : -1.0f;
            int covered = 0, uncovered = 0, wrongSide = 0;
            for (size_t k = 0; k < whole.size(); ++k) {
                if (whole[k] == 1.0f) continue;
                ++covered;
                uncovered += half[k] == 1.0f;
                wrongSide += half[k] != 1.0f && sign * (half[k] - 0.5f) > 1e-3f;
            }
            const char* const which = culled == GL_BACK ? "back faces culled" : "front faces culled";
            EXPECT_GT(covered, 10000);
            EXPECT_EQ(uncovered, 0) << which;
            EXPECT_EQ(wrongSide, 0) << which;
            const float centre = half[size_t(kHeight / 2) * kWidth + kWidth / 2];
            const float expected = (1 + (culled == GL_BACK ? -shape.nearZ : shape.nearZ)) / 2;
            EXPECT_NEAR(centre, expected, 0.01f);
        }
    }
}

// Lit from straight ahead with no ambient light, a unit normal facing the
// viewer gives full brightness: the sphere's (smooth) fall off towards its
// outline as the cosine of their angle, the dodecahedron's (flat) stay one
// value on each face, here the two faces whose normals are (0, +-a, b).
TEST_F(GlutShapesTest, NormalsAreUnitAndPointOutwards) {
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    const GLfloat none[] = {0, 0, 0, 1}, white[] = {1, 1, 1, 1}, ahead[] = {0, 0, 1, 0};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
    glLightfv(GL_LIGHT0, GL_AMBIENT, none);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glLightfv(GL_LIGHT0, GL_POSITION, ahead);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, none);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);

    drawSolidSphere(0.5, 40, 40);
    EXPECT_NEAR(test::readPixel(400, 300)[0], 255, 3);
    EXPECT_NEAR(test::readPixel(400 + 160, 300)[0], 255 * 0.6, 8) << "at 0.8 of the radius";

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_RESCALE_NORMAL);  // undoes the scale's stretching of the normals, not theirs
    glScalef(0.2f, 0.2f, 0.2f);
    drawSolidDodecahedron();
    const int faceValue = int(std::lround(255 * 0.850650808));
    for (int x : {370, 400, 430})
        for (int y : {280, 290, 310, 320}) EXPECT_NEAR(test::readPixel(x, y)[0], faceValue, 1) << x << ", " << y;
}

// Like GLUT, a draw switches the vertex and normal arrays off again.
TEST_F(GlutShapesTest, DrawsLeaveTheVertexAndNormalArraysOff) {
    for (const ShapeCase& shape : kShapes) {
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glPushMatrix();
        shape.draw();
        glPopMatrix();
        EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY)) << shape.name;
        EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY)) << shape.name;
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << shape.name;
    }
}

TEST_F(GlutShapesTest, TooFewSlicesOrStacksDrawNothing) {
    for (auto [slices, stacks] : {std::pair{0, 20}, std::pair{-4, 20}, std::pair{20, 1}, std::pair{20, 0}}) {
        drawSolidSphere(0.5, slices, stacks);
        EXPECT_EQ(test::readPixel(400, 300), (test::Rgb{0, 0, 0})) << slices << " slices, " << stacks << " stacks";
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

}  // namespace
