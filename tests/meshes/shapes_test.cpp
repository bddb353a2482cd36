// The procedural shapes: their texture mappings, the accumulating ribbon
// transforms, the tangent quad's fixed frame and the open cube-mapped box.
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "mesh_fixtures.h"
#include "meshes/shapes.h"
#include "support/gl_test_context.h"

namespace {

class ShapesTest : public test::GlTest {
protected:
    void SetUp() override {
        test::GlTest::SetUp();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-40, 40, -30, 30, -40, 40);  // 10 pixels per unit
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glColor3ub(255, 255, 255);
    }
};

// A view large enough that no ribbon is clipped (clipping would add
// vertices with blended coordinates).
void roomForRibbons() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-200, 200, -150, 150, -200, 200);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// Unit-0 s coordinates of everything `draw` emits, through feedback.
std::vector<float> sCoordinates(void (*draw)(int64_t), int64_t time) {
    std::vector<GLfloat> buffer(1 << 21);
    glFeedbackBuffer(GLsizei(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    glPushMatrix();
    draw(time);
    glPopMatrix();
    const GLint used = glRenderMode(GL_RENDER);
    std::vector<float> s;
    constexpr int kVertexFloats = 3 + 4 + 4;  // window xyz, colour, texture strq
    for (GLint i = 0; i < used;) {
        EXPECT_EQ(GLenum(buffer[i++]), GLenum(GL_POLYGON_TOKEN));
        const int count = int(buffer[i++]);
        for (int k = 0; k < count; ++k, i += kVertexFloats) s.push_back(buffer[i + 7]);
    }
    return s;
}

TEST_F(ShapesTest, RibbonsStretchTheTextureAlongEachRibbonOrRepeatItPerQuad) {
    roomForRibbons();
    const std::vector<float> stretched = sCoordinates(drawRibbons, 1000);
    const std::vector<float> tiled = sCoordinates(drawRibbonsTiled, 1000);
    ASSERT_FALSE(stretched.empty());
    EXPECT_EQ(stretched.size(), tiled.size()) << "the same geometry";
    EXPECT_GE(stretched.size(), 50u * 32 * 3) << "fifty ribbons of 32 quads";
    EXPECT_FLOAT_EQ(*std::max_element(stretched.begin(), stretched.end()), 1.0f);
    EXPECT_TRUE(std::any_of(stretched.begin(), stretched.end(), [](float s) { return std::fabs(s - 0.03125f) < 1e-6f; }));
    EXPECT_TRUE(std::all_of(tiled.begin(), tiled.end(), [](float s) { return s == 0.0f || s == 1.0f; }));
}

TEST_F(ShapesTest, RibbonTransformsAccumulateOnTheCurrentMatrix) {
    roomForRibbons();
    float before[16], after[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, before);
    drawRibbons(0);
    glGetFloatv(GL_MODELVIEW_MATRIX, after);
    // Fifty translations of 0.03 i along the turning x axes add up to a
    // move far from the origin.
    EXPECT_GT(std::hypot(after[12], after[13], after[14]), 1.0f);
    const auto first = meshtest::feedback([] { drawRibbons(0); });
    glLoadIdentity();
    const auto fromIdentity = meshtest::feedback([] { drawRibbons(0); });
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first[0].x, fromIdentity[0].x) << "a second call continues from the fiftieth ribbon";
    glLoadIdentity();
}

std::array<float, 4> floats(GLenum what, GLenum unit = GL_TEXTURE0) {
    std::array<float, 4> v{};
    glActiveTexture(unit);
    glGetFloatv(what, v.data());
    glActiveTexture(GL_TEXTURE0);
    return v;
}

TEST_F(ShapesTest, TangentQuadCarriesItsNormalAndAFixedTangentFrame) {
    drawTangentQuad({0, 0, 0}, {0, 0, -3}, {0, 2, 0});
    const auto normal = floats(GL_CURRENT_NORMAL);
    EXPECT_FLOAT_EQ(normal[0], 1.0f);  // (0, 0, -3) x (0, 2, 0) = (6, 0, 0)
    EXPECT_FLOAT_EQ(normal[1], 0.0f);
    const auto tangent = floats(GL_CURRENT_TEXTURE_COORDS, GL_TEXTURE1);
    const auto binormal = floats(GL_CURRENT_TEXTURE_COORDS, GL_TEXTURE2);
    EXPECT_EQ((std::array<float, 3>{tangent[0], tangent[1], tangent[2]}), (std::array<float, 3>{1, 0, 0}));
    EXPECT_EQ((std::array<float, 3>{binormal[0], binormal[1], binormal[2]}), (std::array<float, 3>{0, 1, 0}));
    const auto last = floats(GL_CURRENT_TEXTURE_COORDS);
    EXPECT_EQ(last[0], 0.0f);  // the fourth corner, O + V, has (0, 2)
    EXPECT_EQ(last[1], 2.0f);

    drawTangentQuad({0, 0, 0}, {1, 1, 0}, {2, 2, 0});  // parallel edges
    const auto fallback = floats(GL_CURRENT_NORMAL);
    EXPECT_EQ((std::array<float, 3>{fallback[0], fallback[1], fallback[2]}), (std::array<float, 3>{0, 0, 1}));

    glLoadIdentity();
    const auto corners = meshtest::feedback([] { drawTangentQuad({-1, -1, 0}, {2, 0, 0}, {0, 3, 0}); });
    ASSERT_GE(corners.size(), 3u);
    float minX = 1e9f, maxY = -1e9f;
    for (const auto& c : corners) minX = std::min(minX, c.x), maxY = std::max(maxY, c.y);
    EXPECT_NEAR(minX, 400 - 10, 0.01);  // 10 pixels per unit in this projection
    EXPECT_NEAR(maxY, 300 + 20, 0.01);
}

// A cube map whose six faces are flat colours: +x red, -x green, +y blue,
// -y yellow, +z magenta, -z cyan.
GLuint makeColourCube() {
    static const unsigned char colours[6][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255},
                                                {255, 255, 0}, {255, 0, 255}, {0, 255, 255}};
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_CUBE_MAP, texture);
    for (int face = 0; face < 6; ++face) {
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_RGB, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, colours[face]);
    }
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return texture;
}

TEST_F(ShapesTest, CubeMappedBoxShowsFiveFacesOpenTowardsTheViewer) {
    meshtest::useFlatProjection();
    const GLuint cube = makeColourCube();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_TEXTURE_2D);
    // Seen from a little above and to the right, the inside of the box shows
    // its back (-z), left (-x) and bottom (-y) walls; nothing closes +z.
    glRotatef(20, 1, 0, 0);
    glRotatef(-20, 0, 1, 0);
    drawCubeMappedBox(1.5f, 1.5f, 1.5f, cube, 0);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_CUBE_MAP));
    EXPECT_EQ(test::readPixel(400, 300), (test::Rgb{0, 255, 255})) << "back wall, through the open front";

    glLoadIdentity();
    const auto near = meshtest::feedback([cube] { drawCubeMappedBox(1, 1, 1, cube, 0); });
    const auto pushed = meshtest::feedback([cube] { drawCubeMappedBox(1, 1, 1, cube, 1); });
    auto deepest = [](const std::vector<meshtest::FeedbackVertex>& vs) {
        float z = 0;
        for (const auto& v : vs) z = std::max(z, v.z);
        return z;
    };
    ASSERT_FALSE(near.empty());
    // Window depth 0..1 spans 20 units: pushing back by 2 adds 0.1.
    EXPECT_NEAR(deepest(pushed) - deepest(near), 0.1, 1e-4);
    float after[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, after);
    EXPECT_EQ(after[14], 0.0f) << "the push-back is undone";

    glDisable(GL_TEXTURE_CUBE_MAP);
    glEnable(GL_TEXTURE_2D);
    glDeleteTextures(1, &cube);
}

}  // namespace
