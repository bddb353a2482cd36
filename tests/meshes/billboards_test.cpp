// Billboards: the facing frame from known modelview matrices, the quads it
// spans as GL transforms them, and the scrolling layer's time seam.
#include <epoxy/gl.h>

#include <array>
#include <cmath>

#include "mesh_fixtures.h"
#include "gldraw/vertex_arrays.h"
#include "meshes/billboards.h"
#include "support/gl_test_context.h"

namespace {

void expectNear(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5);
    EXPECT_NEAR(actual.y, expected.y, 1e-5);
    EXPECT_NEAR(actual.z, expected.z, 1e-5);
}

// One particle in a pair of its own.
void drawOne(float x, float y, float z, float size) {
    vertexArrays::begin(GL_QUADS);
    billboards.draw(x, y, z, size);
    vertexArrays::end();
}

class BillboardsTest : public test::GlTest {
protected:
    void SetUp() override {
        test::GlTest::SetUp();
        meshtest::useFlatProjection();
    }
};

TEST_F(BillboardsTest, AxesFromAKnownModelview) {
    // Turned 90 degrees about x: the eye's z axis is +y in this space.
    glRotatef(90, 1, 0, 0);
    billboards.update();
    expectNear(billboards.forward, {0, 1, 0});
    expectNear(billboards.right, {1, 0, 0});
    expectNear(billboards.up, {0, 0, -1});

    // Scaling and moving the space changes no direction.
    glLoadIdentity();
    glTranslatef(1, 2, 3);
    glScalef(3, 3, 3);
    glRotatef(90, 0, 1, 0);
    billboards.update();
    expectNear(billboards.forward, {-1, 0, 0});
    expectNear(billboards.right, {0, 1, 0});
    expectNear(billboards.up, {0, 0, -1});
}

TEST_F(BillboardsTest, QuadsFaceTheViewerFromAnObliqueView) {
    glRotatef(35, 1, 0, 0);
    glRotatef(-20, 0, 1, 0);
    glTranslatef(0.5f, -0.25f, 0);
    billboards.update();
    for (float size : {1.0f, -1.0f}) {
        SCOPED_TRACE(size);
        const auto corners = meshtest::feedback([size] { drawOne(0.3f, 0.2f, -0.1f, size); });
        ASSERT_GE(corners.size(), 4u);
        // Every corner lies `size` (100 pixels) from the centre in the
        // window, and they all share the centre's depth: no foreshortening.
        float centreX = 0, centreY = 0;
        for (const auto& c : corners) centreX += c.x / corners.size(), centreY += c.y / corners.size();
        for (const auto& c : corners) {
            EXPECT_NEAR(std::hypot(c.x - centreX, c.y - centreY), 100, 0.05);
            EXPECT_NEAR(c.z, corners[0].z, 1e-5);
        }
    }
    // A negative size puts the first corner on the other side of P.
    const auto positive = meshtest::feedback([] { drawOne(0, 0, 0, 1); });
    const auto negative = meshtest::feedback([] { drawOne(0, 0, 0, -1); });
    ASSERT_EQ(positive.size(), negative.size());
    ASSERT_FALSE(positive.empty());
    float centreX = 0, centreY = 0;
    for (const auto& c : positive) centreX += c.x / positive.size(), centreY += c.y / positive.size();
    EXPECT_NEAR(positive[0].x + negative[0].x, 2 * centreX, 0.05);
    EXPECT_NEAR(positive[0].y + negative[0].y, 2 * centreY, 0.05);
}

TEST_F(BillboardsTest, AViewStraightAlongZStillGivesAProperSquare) {
    billboards.update();  // identity modelview: forward x (0, 0, 1) has no direction
    expectNear(billboards.forward, {0, 0, 1});
    expectNear(billboards.right, {1, 0, 0});
    expectNear(billboards.up, {0, 1, 0});
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor3ub(255, 255, 255);
    glDisable(GL_TEXTURE_2D);
    drawOne(0, 0, 0, 1);
    glEnable(GL_TEXTURE_2D);
    EXPECT_EQ(test::readPixel(400, 300), (test::Rgb{255, 255, 255}));
    EXPECT_EQ(test::readPixel(480, 300), (test::Rgb{255, 255, 255}));  // corner on +x at 100 px
    EXPECT_EQ(test::readPixel(460, 240), (test::Rgb{0, 0, 0}));  // outside the turned square
}

std::array<float, 4> texCoordsOnUnit(GLenum unit) {
    std::array<float, 4> coords{};
    glActiveTextureARB(unit);
    glGetFloatv(GL_CURRENT_TEXTURE_COORDS, coords.data());
    glActiveTextureARB(GL_TEXTURE0_ARB);
    return coords;
}

// A cloud drawn as one pair gives the quads of a pair per particle, in order.
TEST_F(BillboardsTest, ACloudInOnePairIsTheParticlesQuadsInOrder) {
    glRotatef(30, 1, 0, 0);
    billboards.update();
    const auto cloud = [](bool onePair) {
        return meshtest::feedback([onePair] {
            if (onePair) vertexArrays::begin(GL_QUADS);
            for (int k = 0; k < 5; ++k) {
                if (onePair) billboards.draw(0.1f * float(k), -0.1f * float(k), 0, 0.05f + 0.01f * float(k));
                else drawOne(0.1f * float(k), -0.1f * float(k), 0, 0.05f + 0.01f * float(k));
            }
            if (onePair) vertexArrays::end();
        });
    };
    const auto together = cloud(true), apart = cloud(false);
    ASSERT_EQ(together.size(), apart.size());
    ASSERT_FALSE(together.empty());
    for (size_t i = 0; i < together.size(); ++i) {
        EXPECT_EQ(together[i].x, apart[i].x) << i;
        EXPECT_EQ(together[i].y, apart[i].y) << i;
    }
}

TEST_F(BillboardsTest, ScrollingLayerFollowsTheSystemTicksThroughTheClockSeam) {
    glRotatef(30, 1, 0, 0);
    billboards.update();
    for (int64_t ticks : {0, 2500, 2500, 123456}) {
        SCOPED_TRACE(ticks);
        test::holdDemoTime(ticks);
        vertexArrays::begin(GL_QUADS);
        billboards.drawScrolling(0, 0, 0, 1);
        vertexArrays::end();
        // The last corner sent is P - u with (1, 0) on unit 0, (1, s) on unit 1.
        const auto base = texCoordsOnUnit(GL_TEXTURE0_ARB), overlay = texCoordsOnUnit(GL_TEXTURE1_ARB);
        EXPECT_EQ(base[0], 1.0f);
        EXPECT_EQ(base[1], 0.0f);
        EXPECT_EQ(overlay[0], 1.0f);
        EXPECT_FLOAT_EQ(overlay[1], float(ticks * 0.001));
    }
    test::holdDemoTime(0);
}

}  // namespace
