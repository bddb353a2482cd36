// The mesh draws in a real GL context: pixels read back, vertices read
// through GL's feedback mode, and the GL state each draw leaves.
#include <epoxy/gl.h>

#include <array>
#include <functional>
#include <string>

#include "assets/texture_bank.h"
#include "frame/frame_state.h"
#include "mesh_fixtures.h"
#include "meshes/mesh_bank.h"
#include "meshes/triangle_queue.h"
#include "support/gl_test_context.h"
#include "texture_pack_writer.h"
#include "timeline/gl_window.h"

namespace {

using modelpack::Mesh;
using test::Rgb;

// Expected colours as 8-bit RGB triples, compared directly with the pixels read back.
const Rgb kBlack{0, 0, 0}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kYellow{255, 255, 0};

// Replaces the bank texture's GL image with a single pixel and nearest filtering, so any texture
// coordinate samples exactly `colour`; the texture is left bound on the active unit.
void uploadFlat(int bankIndex, const Rgb& colour) {
    const unsigned char rgb[3] = {GLubyte(colour[0]), GLubyte(colour[1]), GLubyte(colour[2])};
    glBindTexture(GL_TEXTURE_2D, textureBank.glName(bankIndex));
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// Centre pixel of square `square` of a squareRow drawn at (x, y).
Rgb squareCentre(float x, float y, int square) {
    // Maps to pixels as 400 + 100x across and 300 - 100y down; a square is 0.8 wide, so +0.4 is
    // its middle. For x = -1.5, y = -0.4 and square 1 this gives (390, 300).
    return test::readPixel(int(400 + 100 * (x + square + 0.4f)), int(300 - 100 * (y + 0.4f)));
}

bool enabledOnUnit(GLenum unit, GLenum capability) {
    // Switches the server-side active unit only for the query, then returns to unit 0, which is
    // the unit the draws are expected to leave active.
    glActiveTextureARB(unit);
    const bool on = glIsEnabled(capability);
    glActiveTextureARB(GL_TEXTURE0_ARB);
    return on;
}

// Reads the unit's current texture coordinates, which hold the last coordinates sent to that unit
// in immediate mode.
std::array<float, 4> currentTexCoords(GLenum unit) {
    std::array<float, 4> coords{};
    glActiveTextureARB(unit);
    glGetFloatv(GL_CURRENT_TEXTURE_COORDS, coords.data());
    glActiveTextureARB(GL_TEXTURE0_ARB);
    return coords;
}

class MeshDrawingTest : public test::GlTest {
protected:
    // Each test starts with the clock held at 0, the four flat textures registered and then given
    // their colours, a cleared screen, a white current colour and texturing on unit 0. uploadFlat
    // binds textures directly with GL, so invalidateBinding is called last, after every direct
    // glBindTexture.
    void SetUp() override {
        test::GlTest::SetUp();
        test::holdDemoTime(0);
        textureBank.reset();
        for (const char* name : {"RED.BMP", "GREEN.BMP", "BLUE.BMP", "WHITE.BMP"}) {
            textureBank.add(name, TextureBank::kAlphaOpaque, 0);
        }
        for (const auto& [name, colour] : {std::pair{"RED.BMP", kRed}, {"GREEN.BMP", kGreen}, {"BLUE.BMP", kBlue},
                                           {"WHITE.BMP", Rgb{255, 255, 255}}}) {
            uploadFlat(textureBank.find(name), colour);
        }
        meshtest::useFlatProjection();
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glColor3ub(255, 255, 255);
        glEnable(GL_TEXTURE_2D);
        textureBank.invalidateBinding();
    }
    void TearDown() override {
        // Restores counter-clockwise winding, which a culled draw leaves as clockwise, and empties
        // the global texture bank.
        glFrontFace(GL_CCW);
        textureBank.reset();
    }

    // Loads the meshes into the global bank; the empty texture name that
    // the pack registers is drawn yellow.
    void load(const std::vector<Mesh>& meshes) {
        const std::vector<uint8_t> pack = meshtest::packOf(meshes);
        ASSERT_EQ(meshBank.loadPackBytes(pack.data(), pack.size()), int(meshes.size()));
        meshBank.resolveTextures();
        // The empty name is only registered when some range uses it.
        if (textureBank.find("") >= 0) uploadFlat(textureBank.find(""), kYellow);
    }
};

Mesh threeRanges() {
    // Three squares make six faces: faces 0..1 are red, 2..3 green and 4..5 blue, so each square
    // has its own texture.
    Mesh mesh = meshtest::squareRow("ROW", 3, "RED.BMP");
    mesh.ranges = {{0, "RED.BMP"}, {2, "GREEN.BMP"}, {4, "BLUE.BMP"}};
    return mesh;
}

// Pairs a label for SCOPED_TRACE with one draw entry point, called on a mesh index.
struct NamedDraw {
    const char* name;
    std::function<void(int mesh)> draw;
};

// Every entry point places the mesh at (-1.5, -0.4, 0) with no rotation and scale 1. drawMorph
// blends the mesh with itself at 0.5, so the shape is the mesh's own.
const NamedDraw kEveryDraw[] = {
    {"draw", [](int m) { meshBank.draw(m, -1.5f, -0.4f, 0, 0, 0, 0, 1); }},
    {"drawMultiUnit", [](int m) { meshBank.drawMultiUnit(m, -1.5f, -0.4f, 0, 0, 0, 0, 1); }},
    {"drawArrays", [](int m) { meshBank.drawArrays(m, -1.5f, -0.4f, 0, 0, 0, 0, 1); }},
    {"drawMorph", [](int m) { meshBank.drawMorph(m, m, -1.5f, -0.4f, 0, 0, 0, 0, 1, 0.5f); }},
};

// With no translucent range nothing is queued. After each draw the modelview is back to identity,
// unit 0 is active on both server and client, the last range's texture (blue) is still bound,
// texturing on unit 1, culling and both client arrays are off, and frameState.multitexture is 0.
TEST_F(MeshDrawingTest, EveryDrawShowsEachRangeWithItsTextureAndLeavesTheRestingState) {
    load({threeRanges()});
    const int row = meshBank.find("ROW");
    for (const NamedDraw& variant : kEveryDraw) {
        SCOPED_TRACE(variant.name);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        textureBank.invalidateBinding();
        variant.draw(row);

        EXPECT_EQ(squareCentre(-1.5f, -0.4f, 0), kRed);
        EXPECT_EQ(squareCentre(-1.5f, -0.4f, 1), kGreen);
        EXPECT_EQ(squareCentre(-1.5f, -0.4f, 2), kBlue);
        EXPECT_EQ(test::readPixel(340, 300), kBlack);  // between squares 0 and 1
        EXPECT_EQ(triangleQueue.triangleCount(), 0);

        float modelview[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
        EXPECT_EQ(modelview[12], 0.0f);
        EXPECT_EQ(modelview[0], 1.0f);
        GLint value = 0;
        glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, &value);
        EXPECT_EQ(value, GL_TEXTURE0_ARB);
        glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE_ARB, &value);
        EXPECT_EQ(value, GL_TEXTURE0_ARB);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
        EXPECT_EQ(GLuint(value), textureBank.glName(textureBank.find("BLUE.BMP")));
        EXPECT_TRUE(enabledOnUnit(GL_TEXTURE0_ARB, GL_TEXTURE_2D));
        EXPECT_FALSE(enabledOnUnit(GL_TEXTURE1_ARB, GL_TEXTURE_2D));
        EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
        EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
        EXPECT_EQ(frameState.multitexture, 0);
        float normal[3];
        glGetFloatv(GL_CURRENT_NORMAL, normal);
        // The current normal is checked for every draw except drawArrays.
        if (std::string(variant.name) != "drawArrays") EXPECT_FLOAT_EQ(normal[2], 1.0f);
    }
}

TEST_F(MeshDrawingTest, DrawsSetTheColourTheyDocumentAndKeyFramesKeepTheCallers) {
    Mesh tinted = meshtest::squareRow("TINTED", 1, "WHITE.BMP");
    tinted.red = 256 + 75, tinted.green = 75, tinted.blue = 150;  // only the low byte counts
    load({tinted});
    const int mesh = meshBank.find("TINTED");
    float colour[4];

    // drawArrays applies the mesh's own colour, with red 331 reduced to its low byte 75, through
    // the white texture; afterwards the current colour is white. Pixel (440, 260) is x 0.4, y 0.4,
    // inside the square at the origin.
    meshBank.drawArrays(mesh, 0, 0, 0, 0, 0, 0, 1);
    const Rgb drawn = test::readPixel(440, 260);
    EXPECT_NEAR(drawn[0], 75, 1);
    EXPECT_NEAR(drawn[1], 75, 1);
    EXPECT_NEAR(drawn[2], 150, 1);
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[1], 1.0f) << "white again after drawArrays";

    glClear(GL_DEPTH_BUFFER_BIT);
    glColor3ub(0, 255, 0);
    // Only depth was cleared, so this draw at the same place passes the depth test and overwrites
    // the earlier pixel.
    meshBank.draw(mesh, 0, 0, 0, 0, 0, 0, 1);
    EXPECT_EQ(test::readPixel(440, 260), kGreen) << "draw uses the caller's colour";
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[0], 1.0f) << "white again after draw";

    glColor3ub(0, 255, 0);
    meshBank.drawMorph(mesh, mesh, 0, 0, 0, 0, 0, 0, 1, 0);
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[0], 0.0f) << "drawMorph leaves the colour alone";
    // Leaves white current for anything that follows.
    glColor3ub(255, 255, 255);
}

TEST_F(MeshDrawingTest, PlacementTranslatesThenScalesThenRotatesAboutZYX) {
    Mesh dot;
    dot.name = "DOT";
    meshtest::addSquare(&dot, 1, 0, 0.001f, 0);
    dot.ranges = {{0, "RED.BMP"}};
    dot.centreX = dot.centreY = dot.centreZ = 0;
    load({dot});
    // (1, 0, 0) turned 90 degrees about z is (0, 1, 0), which a turn about y
    // keeps; scaled by 2 and moved by (-1, 0, 0) it lands at (-1, 2, 0).
    for (float zero : {0.0f, -0.0f}) {
        // Feedback reports window coordinates with y up, 400 + 100x and 300 + 100y, so (-1, 2, 0)
        // is (300, 500). The dot is 0.001 wide, so every vertex falls within one pixel, and +0 and
        // -0 as the first angle must land in the same place.
        const auto vertices = meshtest::feedback([zero] { meshBank.draw(0, -1, 0, 0, zero, 90, 90, 2); });
        ASSERT_FALSE(vertices.empty());
        for (const auto& v : vertices) {
            EXPECT_NEAR(v.x, 300, 1);
            EXPECT_NEAR(v.y, 500, 1);
        }
    }
}

TEST_F(MeshDrawingTest, CulledMeshesHideFacesTurnedAwayAndLeaveClockwiseWinding) {
    // Each pass reloads the global bank. With cull 1 square 1 disappears, and the draw leaves
    // GL_CW as the front face with GL_CULL_FACE off; with cull 0 both squares show and GL_CCW
    // stays.
    for (int cull : {0, 1}) {
        SCOPED_TRACE(cull);
        Mesh mesh = meshtest::squareRow("TWO", 2, "RED.BMP");
        for (int f = 2; f < 4; ++f) std::swap(mesh.faces[f].b, mesh.faces[f].c);  // square 1 faces away
        mesh.cull = uint16_t(cull);
        load({mesh});
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glFrontFace(GL_CCW);
        meshBank.draw(0, 0, 0, 0, 0, 0, 0, 1);
        EXPECT_EQ(squareCentre(0, 0, 0), kRed);
        EXPECT_EQ(squareCentre(0, 0, 1), cull ? kBlack : kRed);
        GLint front = 0;
        glGetIntegerv(GL_FRONT_FACE, &front);
        EXPECT_EQ(front, cull ? GL_CW : GL_CCW);
        EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    }
}

TEST_F(MeshDrawingTest, MultiUnitDrawFeedsTextureUnitsZeroToTwo) {
    load({threeRanges()});
    // Puts the marker (9, 9) on units 0..2, so a unit that a draw never feeds keeps it.
    for (GLenum unit : {GL_TEXTURE0_ARB, GL_TEXTURE1_ARB, GL_TEXTURE2_ARB}) glMultiTexCoord2fARB(unit, 9, 9);
    meshBank.draw(0, 0, 0, 0, 0, 0, 0, 1);
    EXPECT_EQ(currentTexCoords(GL_TEXTURE1_ARB)[0], 9.0f) << "draw feeds unit 0 only";
    // drawMultiUnit must overwrite the marker on all three units.
    meshBank.drawMultiUnit(0, 0, 0, 0, 0, 0, 0, 1);
    // The last corner sent is the top-right corner of the last square.
    for (GLenum unit : {GL_TEXTURE0_ARB, GL_TEXTURE1_ARB, GL_TEXTURE2_ARB}) {
        const auto coords = currentTexCoords(unit);
        EXPECT_EQ(coords[0], 1.0f);
        EXPECT_EQ(coords[1], 1.0f);
    }
}

// Six squares (faces 1..12) drawn at x = -3 .. 2.2; the ranges decide which
// squares are drawn at once, which are queued and drawn at frame end, and
// which are never drawn.
struct ArrayLayout {
    const char* name;
    std::vector<modelpack::TextureRange> ranges;
    // Triangles in triangleQueue right after drawArrays.
    int queued;
    // Colour at each square's centre right after the draw, and again just before the frame is
    // swapped.
    std::array<Rgb, 6> atOnce, atFrameEnd;
};

// Faces 2..11 translucent queue 10 triangles that turn yellow only at frame end. A leading
// translucent range is neither drawn nor queued. A translucent range over faces 4..7 between
// opaque ones queues 4.
const ArrayLayout kArrayLayouts[] = {
    {"opaque, then the last 10 faces translucent (a helicopter's rotor)",
     {{0, "RED.BMP"}, {2, ""}},
     10,
     {kRed, kBlack, kBlack, kBlack, kBlack, kBlack},
     {kRed, kYellow, kYellow, kYellow, kYellow, kYellow}},
    {"leading translucent range is never drawn",
     {{0, ""}, {4, "RED.BMP"}},
     0,
     {kBlack, kBlack, kRed, kRed, kRed, kRed},
     {kBlack, kBlack, kRed, kRed, kRed, kRed}},
    {"translucent between two opaque ranges",
     {{0, "RED.BMP"}, {2, "GREEN.BMP"}, {4, ""}, {8, "BLUE.BMP"}},
     4,
     {kRed, kGreen, kBlack, kBlack, kBlue, kBlue},
     {kRed, kGreen, kYellow, kYellow, kBlue, kBlue}},
};

// Each layout runs in its own frame. The before-swap callback captures nothing and gets the layout
// through the user pointer, a copy that lives until endFrame returns, and it checks the frame-end
// colours before the swap.
TEST_F(MeshDrawingTest, VertexArrayDrawDefersExactlyTheTranslucentFaces) {
    for (const ArrayLayout& layout : kArrayLayouts) {
        SCOPED_TRACE(layout.name);
        Mesh mesh = meshtest::squareRow("HELI", 6, "RED.BMP");
        mesh.ranges = layout.ranges;
        load({mesh});
        glWindow.beginFrame();
        meshBank.drawArrays(0, -3, -0.4f, 0, 0, 0, 0, 1);
        EXPECT_EQ(triangleQueue.triangleCount(), layout.queued);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(squareCentre(-3, -0.4f, i), layout.atOnce[i]) << "square " << i;
        ArrayLayout expected = layout;
        const ScopedBeforeSwap check(
            [](void* user) {
                const ArrayLayout& current = *static_cast<const ArrayLayout*>(user);
                for (int i = 0; i < 6; ++i) EXPECT_EQ(squareCentre(-3, -0.4f, i), current.atFrameEnd[i]) << "square " << i;
            },
            &expected);
        glWindow.endFrame();
    }
}

// Faces 0..3 are red, faces 4..10 translucent (7 queued), and face 11 alone is green.
TEST_F(MeshDrawingTest, VertexArrayDrawQueuesInEyeSpaceAndDrawsAFinalOneFaceRange) {
    Mesh mesh = meshtest::squareRow("HELI", 6, "RED.BMP");
    mesh.ranges = {{0, "RED.BMP"}, {4, ""}, {11, "GREEN.BMP"}};
    load({mesh});
    glWindow.beginFrame();
    glTranslatef(0.5f, 0, 0);  // the queued faces must carry the whole modelview
    // Drawn at -3.5 after a 0.5 shift, the row lands where a draw at -3 would, and the frame-end
    // checks rely on that.
    meshBank.drawArrays(0, -3.5f, -0.4f, 0, 0, 0, 0, 1);
    EXPECT_EQ(triangleQueue.triangleCount(), 7);
    // Square 5: face 11 (lower left half) queued, face 12 (upper right) drawn.
    EXPECT_EQ(test::readPixel(670, 270), kGreen);
    EXPECT_EQ(test::readPixel(610, 330), kBlack);
    // At frame end the queued half of square 5 and all of square 3 are yellow, and square 1 is
    // still red.
    const ScopedBeforeSwap check(
        [](void*) {
            EXPECT_EQ(test::readPixel(610, 330), kYellow);
            EXPECT_EQ(squareCentre(-3, -0.4f, 3), kYellow);
            EXPECT_EQ(squareCentre(-3, -0.4f, 1), kRed);
        },
        nullptr);
    glWindow.endFrame();
}

Mesh squareAt(const std::string& name, float x, float y, const std::string& texture) {
    // One 0.8-wide square at (x, y) with every centre mode 0, so it stays where it is placed.
    Mesh mesh;
    mesh.name = name;
    meshtest::addSquare(&mesh, x, y, 0.8f);
    mesh.ranges = {{0, texture}};
    mesh.centreX = mesh.centreY = mesh.centreZ = 0;
    return mesh;
}

TEST_F(MeshDrawingTest, MorphDrawsTheFirstShapeAtZeroAndTheSecondAtOne) {
    load({squareAt("FROM", 0, 0, "RED.BMP"), squareAt("TO", 2, 1, "GREEN.BMP")});
    // Reference vertices from plain draws of each mesh at the same placement.
    const auto from = meshtest::feedback([] { meshBank.draw(0, -2, -1, 0, 0, 0, 0, 1); });
    const auto to = meshtest::feedback([] { meshBank.draw(1, -2, -1, 0, 0, 0, 0, 1); });
    const auto atZero = meshtest::feedback([] { meshBank.drawMorph(0, 1, -2, -1, 0, 0, 0, 0, 1, 0); });
    const auto atOne = meshtest::feedback([] { meshBank.drawMorph(0, 1, -2, -1, 0, 0, 0, 0, 1, 1); });
    ASSERT_EQ(atZero.size(), from.size());
    ASSERT_EQ(atOne.size(), to.size());
    for (size_t i = 0; i < from.size(); ++i) {
        EXPECT_FLOAT_EQ(atZero[i].x, from[i].x);
        EXPECT_FLOAT_EQ(atZero[i].y, from[i].y);
        EXPECT_FLOAT_EQ(atOne[i].x, to[i].x);
        EXPECT_FLOAT_EQ(atOne[i].y, to[i].y);
    }
    // At blend 1 the square sits at TO's place, (0, 0) after the offset, but in FROM's red; FROM's
    // place, around (-1.6, -0.6), stays black.
    meshBank.drawMorph(0, 1, -2, -1, 0, 0, 0, 0, 1, 1);
    EXPECT_EQ(test::readPixel(440, 260), kRed) << "the first mesh's texture at the second's place";
    EXPECT_EQ(test::readPixel(240, 360), kBlack);
}

TEST_F(MeshDrawingTest, MorphLeavesOutTranslucentRangesOnlyWhenThereAreSeveral) {
    // Square 1 of TWO uses the empty name and is left out of the morph without being queued; ONE's
    // only range also uses the empty name and is still drawn, in yellow.
    Mesh twoRanges = meshtest::squareRow("TWO", 2, "RED.BMP");
    twoRanges.ranges = {{0, "RED.BMP"}, {2, ""}};
    Mesh oneRange = meshtest::squareRow("ONE", 1, "");
    load({twoRanges, oneRange});
    glWindow.beginFrame();
    meshBank.drawMorph(0, 0, 0, 0, 0, 0, 0, 0, 1, 0);
    EXPECT_EQ(squareCentre(0, 0, 0), kRed);
    EXPECT_EQ(squareCentre(0, 0, 1), kBlack);
    meshBank.drawMorph(1, 1, -2, 0, 0, 0, 0, 0, 1, 0);
    EXPECT_EQ(squareCentre(-2, 0, 0), kYellow);
    EXPECT_EQ(triangleQueue.triangleCount(), 0);
    glWindow.endFrame();
}

TEST_F(MeshDrawingTest, SoldierWalkCycleBlendsKeyFramesAndLoopsEvery5000Ms) {
    std::vector<Mesh> frames;
    for (int k = 0; k < 5; ++k) frames.push_back(squareAt("SOLDIER" + std::to_string(k), float(k), 0, "RED.BMP"));
    load(frames);
    // ms -> x of the first corner: key frame k sits at x = k.
    const std::pair<int64_t, float> kPoses[] = {{0, 0}, {1500, 1.5f}, {4900, 0.4f}, {4999, 0.004f}, {5000, 0}, {6250, 1.25f}};
    // One key frame every 1000 ms, looping from frame 4 back to frame 0. At 4900 ms the pose is
    // 0.9 of the way from x 4 to x 0, 4 - 3.6 = 0.4, and 6250 ms wraps to 1250 ms, which gives x
    // 1.25.
    for (const auto& [ms, x] : kPoses) {
        SCOPED_TRACE(ms);
        const int64_t time = ms;
        // Feedback x is 400 plus 100 times the first corner's x.
        const auto vertices = meshtest::feedback([time] { drawSoldier(0, 0, 0, 0, 0, 0, 0, 1, time); });
        ASSERT_FALSE(vertices.empty());
        EXPECT_NEAR(vertices[0].x, 400 + 100 * x, 0.02);
    }
}

// An 8 x 8 BMP entry: flat, or split into a left and a right colour.
texpack::PackEntry bmpEntry(const std::string& name, const Rgb& left, const Rgb& right) {
    std::vector<uint8_t> rgb;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Three bytes per pixel, with the left colour in columns 0..3 and the right colour in
            // 4..7.
            for (int c : x < 4 ? left : right) rgb.push_back(uint8_t(c));
        }
    }
    texpack::PackEntry entry;
    entry.name = name;
    entry.payload = texpack::bmpPayload(rgb.data(), 8, 8);
    return entry;
}

// A red texture whose one-frame overlay (green on the left half, blue on
// the right) is added on texture unit 1: yellow left, magenta right, but
// only where each corner's coordinates reach unit 1 as well.
TEST_F(MeshDrawingTest, EveryDrawFeedsTheSecondUnitWhenTheTextureCarriesAnOverlay) {
    texpack::PackEntry base = bmpEntry("BASE.BMP", kRed, kRed);
    // A 100 ms frame period with one frame name gives BASE.BMP the overlay; resolveSequences links
    // the names after the pack is loaded.
    base.framePeriodMs = 100;
    base.frameNames = {"OVERLAY.BMP"};
    std::vector<uint8_t> texturePack;
    std::string error;
    ASSERT_TRUE(texpack::writePack({base, bmpEntry("OVERLAY.BMP", kGreen, kBlue)}, &texturePack, &error)) << error;
    textureBank.reset();
    textureBank.loadPackBytes(texturePack.data(), texturePack.size());
    textureBank.resolveSequences();
    load({meshtest::squareRow("PANEL", 1, "BASE.BMP")});
    meshtest::useFlatProjection();

    for (const NamedDraw& variant : kEveryDraw) {
        SCOPED_TRACE(variant.name);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        textureBank.invalidateBinding();
        glMultiTexCoord2fARB(GL_TEXTURE1_ARB, 0.75f, 0.5f);  // what unit 1 would use if left without coordinates
        variant.draw(0);
        // The square spans x -1.5 .. -0.7: u = 0.25 at x = -1.3, u = 0.75 at x = -0.9.
        EXPECT_EQ(test::readPixel(270, 300), kYellow);
        // Had unit 1 kept the stale (0.75, 0.5), the left pixel would be magenta as well; yellow
        // there shows that each draw sent unit 1 the corner coordinates.
        EXPECT_EQ(test::readPixel(310, 300), (Rgb{255, 0, 255}));
        // Afterwards the overlay must be switched off again: unit 1 disabled, unit 0 active, and
        // unit 1's coordinate array off.
        EXPECT_EQ(frameState.multitexture, 0);
        EXPECT_FALSE(enabledOnUnit(GL_TEXTURE1_ARB, GL_TEXTURE_2D));
        GLint active = 0;
        glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, &active);
        EXPECT_EQ(active, GL_TEXTURE0_ARB);
        glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE_ARB, &active);
        EXPECT_EQ(active, GL_TEXTURE0_ARB);
        glClientActiveTextureARB(GL_TEXTURE1_ARB);
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
        glClientActiveTextureARB(GL_TEXTURE0_ARB);
    }
    // Puts unit 1's environment mode back to GL_MODULATE, GL's default, for later tests.
    glActiveTextureARB(GL_TEXTURE1_ARB);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glActiveTextureARB(GL_TEXTURE0_ARB);
}

// Only one mesh is loaded, so -1, 1 and 50 are all out of range, and none of the three draws may
// emit a vertex.
TEST_F(MeshDrawingTest, InvalidMeshIndicesDrawNothing) {
    load({threeRanges()});
    for (int index : {-1, 1, 50}) {
        const auto vertices = meshtest::feedback([index] {
            meshBank.draw(index, 0, 0, 0, 0, 0, 0, 1);
            meshBank.drawArrays(index, 0, 0, 0, 0, 0, 0, 1);
            meshBank.drawMorph(index, 0, 0, 0, 0, 0, 0, 0, 1, 0);
        });
        EXPECT_TRUE(vertices.empty()) << index;
    }
}

}  // namespace
