// The show's model pack as the engine sees it: built by the same code as
// models.pak, loaded by the mesh bank, then checked for what the scenes and
// draws rely on (names, ranges, key-frame families, sizes, winding).
#include <gtest/gtest.h>

#include <epoxy/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "catalog.h"
#include "meshes/mesh_bank.h"
#include "support/gl_test_context.h"

namespace {

const std::vector<uint8_t>& showPack() {
    static const std::vector<uint8_t> bytes = [] {
        std::vector<modelpack::Mesh> meshes;
        std::vector<uint8_t> pack;
        std::string error;
        EXPECT_TRUE(modelpack::buildShowMeshes(&meshes, &error)) << error;
        EXPECT_TRUE(modelpack::writePack(meshes, &pack, &error)) << error;
        return pack;
    }();
    return bytes;
}

class ShowPack : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        bank = std::make_unique<MeshBank>();
        testing::internal::CaptureStderr();
        loaded = bank->parsePack(showPack().data(), showPack().size());
        warnings = testing::internal::GetCapturedStderr();
    }
    static void TearDownTestSuite() { bank.reset(); }

    static int index(const char* name) {
        int i = bank->find(name);
        EXPECT_GE(i, 0) << name;
        return i;
    }
    static Vec3 position(int mesh, int vertex) { return bank->records[mesh].positions[vertex]; }
    static const MeshBounds& bounds(const char* name) { return bank->bounds[index(name)]; }

    // The volume the faces enclose, counted positive when the loader's face
    // normals point away from it: a closed, outward-facing mesh is positive.
    static float outwardVolume(int mesh) {
        float volume = 0;
        for (int f = 1; f <= bank->faceCount(mesh); ++f) {
            const uint16_t* corner = bank->records[mesh].faces[f];
            Vec3 a = position(mesh, corner[0]), b = position(mesh, corner[1]), c = position(mesh, corner[2]);
            Vec3 n = b.minus(a).cross(b.minus(c));  // the loader's (B - A) x (B - C), area-weighted
            volume += a.dot(n) / 6;
        }
        return volume;
    }

    static std::unique_ptr<MeshBank> bank;
    static int loaded;
    static std::string warnings;
};

std::unique_ptr<MeshBank> ShowPack::bank;
int ShowPack::loaded = 0;
std::string ShowPack::warnings;

TEST_F(ShowPack, LoadsEveryEntryWholeWithoutAWarning) {
    EXPECT_EQ(loaded, 38);
    EXPECT_EQ(warnings, "");
    for (int i = 0; i < loaded; ++i) {
        EXPECT_GT(bank->faceCount(i), 0) << bank->records[i].name;
        EXPECT_GT(bank->vertexCount(i), 0) << bank->records[i].name;
    }
}

TEST_F(ShowPack, BuildsTheSameBytesEveryTime) {
    std::vector<modelpack::Mesh> meshes;
    std::vector<uint8_t> again;
    ASSERT_TRUE(modelpack::buildShowMeshes(&meshes, nullptr));
    ASSERT_TRUE(modelpack::writePack(meshes, &again, nullptr));
    EXPECT_TRUE(again == showPack());
}

TEST_F(ShowPack, HoldsEveryNameInPackOrder) {
    std::vector<std::string> expected{"SOLDIER0", "SOLDIER1", "SOLDIER2", "SOLDIER3", "SOLDIER4", "SNOWSHIP",
                                      "PH00",     "PH01",     "PH02"};
    for (const std::string& word : modelpack::greetingWords()) expected.push_back(word);
    for (const char* name : {"ROTATING", "BASSEIN", "SPHERE2", "SPHERE", "GROT", "HEDGEHOG", "TORUS", "KNOT", "SHIT",
                             "KORVINE", "PPLANT", "SUPPLYC", "VERT1", "VERT2", "HOWKNOW"})
        expected.push_back(name);
    ASSERT_EQ(expected.size(), 38u);
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(bank->find(expected[i].c_str()), static_cast<int>(i));
}

TEST_F(ShowPack, RangesCullFlagsAndColoursAreThoseTheDrawsExpect) {
    int rotating = index("ROTATING");
    ASSERT_EQ(bank->rangeCount(rotating), 2);
    EXPECT_EQ(bank->rangeStart(rotating, 2), 1042);
    EXPECT_EQ(bank->rangeEnd(rotating, 2) - bank->rangeStart(rotating, 2), 2);
    EXPECT_STREQ(bank->rangeTextureName(rotating, 2), "01.BMP");

    for (const char* name : {"VERT1", "VERT2"}) {
        int vert = index(name);
        ASSERT_EQ(bank->rangeCount(vert), 2);
        EXPECT_STREQ(bank->rangeTextureName(vert, 2), "");
        EXPECT_EQ(bank->faceCount(vert) - bank->rangeStart(vert, 2), 10) << name;
    }
    int depot = index("SUPPLYC");
    ASSERT_EQ(bank->rangeCount(depot), 4);
    EXPECT_EQ(bank->rangeStart(depot, 4), 236);
    EXPECT_EQ(bank->rangeStart(index("PPLANT"), 2), 690);
    EXPECT_EQ(bank->rangeStart(index("SNOWSHIP"), 2), 4336);

    for (int i = 0; i < loaded; ++i) {
        const MeshRecord& mesh = bank->records[i];
        bool isSoldier2 = std::string(mesh.name) == "SOLDIER2";
        EXPECT_EQ(mesh.cullBackFaces, i == 0 ? 1 : 0) << mesh.name;
        EXPECT_EQ(mesh.colorR, isSoldier2 ? 75 : 255) << mesh.name;
        EXPECT_EQ(mesh.colorB, isSoldier2 ? 150 : 255) << mesh.name;
        EXPECT_EQ(mesh.centreModeX + mesh.centreModeY + mesh.centreModeZ, 3) << mesh.name;
    }
}

TEST_F(ShowPack, KeyFrameFamiliesShareFacesTexturesAndBounds) {
    for (auto family : {std::vector<const char*>{"SOLDIER0", "SOLDIER1", "SOLDIER2", "SOLDIER3", "SOLDIER4"},
                        std::vector<const char*>{"VERT1", "VERT2"}}) {
        int first = index(family[0]);
        for (const char* name : family) {
            int other = index(name);
            ASSERT_EQ(bank->faceCount(other), bank->faceCount(first)) << name;
            ASSERT_EQ(bank->vertexCount(other), bank->vertexCount(first)) << name;
            const size_t faceBytes = sizeof(uint16_t) * 3 * (bank->faceCount(first) + 1);
            EXPECT_EQ(std::memcmp(bank->records[other].faces, bank->records[first].faces, faceBytes), 0) << name;
            const size_t uvBytes = sizeof(float) * 2 * bank->vertexCount(first);
            EXPECT_EQ(std::memcmp(bank->records[other].texCoords, bank->records[first].texCoords, uvBytes), 0) << name;
            EXPECT_EQ(std::memcmp(&bank->bounds[other], &bank->bounds[first], sizeof(MeshBounds)), 0) << name;
        }
    }
}

TEST_F(ShowPack, WalkCycleLoopsWithoutAJump) {
    // The blend from frame 4 back to frame 0 moves the body no further than
    // the steps inside the cycle do.
    int first = index("SOLDIER0");
    std::vector<float> steps;
    for (int k = 0; k < 5; ++k) {
        int from = first + k, to = first + (k + 1) % 5;
        float largest = 0;
        for (int v = 0; v < bank->vertexCount(from); ++v) {
            Vec3 d = position(from, v).minus(position(to, v));
            largest = std::max(largest, std::sqrt(d.dot(d)));
        }
        steps.push_back(largest);
    }
    EXPECT_GT(*std::min_element(steps.begin(), steps.end()), 0.2f);  // the figure does walk
    EXPECT_LE(steps[4], *std::max_element(steps.begin(), steps.begin() + 4));
}

TEST_F(ShowPack, SizesFitThePlacesTheScenesGiveThem) {
    // Soldiers: display lists at scale 0.08 and y 0, feet on the grass at -0.17.
    EXPECT_NEAR(bounds("SOLDIER0").minY * 0.08f, -0.17f, 0.002f);
    // The side buildings stand on the grass at scale 0.5.
    EXPECT_NEAR(0.5f + 0.5f * bounds("PPLANT").minY, -0.17f, 0.002f);
    EXPECT_NEAR(0.5f * bounds("SUPPLYC").minY, -0.17f, 0.002f);
    EXPECT_NEAR(bounds("PPLANT").maxY - bounds("PPLANT").minY, 2.7f, 0.05f);
    EXPECT_NEAR(bounds("SUPPLYC").maxY - bounds("SUPPLYC").minY, 0.7f, 0.05f);
    for (const char* name : {"SPHERE", "SPHERE2"}) EXPECT_NEAR(bounds(name).maxY, 1.0f, 0.02f) << name;
    EXPECT_NEAR(bounds("HEDGEHOG").maxX, 0.5f, 0.02f);
    // The grotto at scale 2 keeps its floor ledge just above the lava at y -1.
    EXPECT_NEAR(bounds("GROT").minY * 2, -2.0f, 0.002f);
    // The rotating arm's hub sits at the centre, the arm reaching out along +x.
    int arm = index("ROTATING");
    float reach = 0;
    for (int f = 1; f <= bank->faceCount(arm); ++f)
        for (int k = 0; k < 3; ++k) reach = std::max(reach, position(arm, bank->records[arm].faces[f][k]).x);
    EXPECT_GT(reach, 1.5f);
    EXPECT_NEAR(bounds("ROTATING").minX, -bounds("ROTATING").maxX, 0.001f);
}

// The caustics tunnel lights sparkles on the title's vertices k mod the
// vertex count for even k up to 1498: with 1450 vertices, 0 ... 1448 each
// carry one, and they spread over all seven letters (the word reads along z).
TEST_F(ShowPack, TitleGivesEverySparkleAVertexOfItsOwnAcrossTheWord) {
    const int title = index("KORVINE");
    ASSERT_EQ(bank->vertexCount(title), 1450);
    const MeshBounds& word = bounds("KORVINE");
    int perLetter[7] = {};
    for (int k = 0; k < 1450; k += 2) {
        const float along = (position(title, k).z - word.minZ) / (word.maxZ - word.minZ);
        ++perLetter[std::min(6, int(along * 7))];
    }
    for (int letter = 0; letter < 7; ++letter) EXPECT_GT(perLetter[letter], 40) << "letter " << letter;
}

TEST_F(ShowPack, SolidMeshesFaceOutwardsAndTheGrottoInwards) {
    for (const char* name : {"SOLDIER0", "SOLDIER3", "VERT1", "SPHERE", "SPHERE2", "TORUS", "KNOT", "SHIT", "HEDGEHOG",
                             "KORVINE", "QUORVEL", "SUPPLYC", "SNOWSHIP", "PH01", "HOWKNOW"})
        EXPECT_GT(outwardVolume(index(name)), 0) << name;
    EXPECT_LT(outwardVolume(index("GROT")), 0);
}

// Drawing the real meshes: the clockwise winding that the scenes cull with.
class ShowPackDrawing : public test::GlTest {
protected:
    void SetUp() override {
        test::GlTest::SetUp();
        meshBank.loadPackBytes(showPack().data(), showPack().size());
        meshBank.resolveTextures();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(60, 800.0 / 600.0, 0.05, 100);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_TEXTURE_2D);
        glEnable(GL_DEPTH_TEST);
    }
    void TearDown() override { glEnable(GL_TEXTURE_2D); }

    // Draws the mesh at the given distance in front of the eye with culling
    // on and the given front winding; the depth at the screen's centre, 1
    // where nothing was drawn.
    float centreDepth(const char* name, float distance, float scale, GLenum frontFace) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_CULL_FACE);
        glFrontFace(frontFace);
        glPushMatrix();
        glTranslatef(0, 0, -distance);
        glScalef(scale, scale, scale);
        glColor3ub(255, 255, 255);
        glBegin(GL_TRIANGLES);
        int mesh = meshBank.find(name);
        for (int f = 1; f <= meshBank.faceCount(mesh); ++f)
            for (int k = 0; k < 3; ++k) {
                const Vec3& p = meshBank.records[mesh].positions[meshBank.records[mesh].faces[f][k]];
                glVertex3f(p.x, p.y, p.z);
            }
        glEnd();
        glPopMatrix();
        glDisable(GL_CULL_FACE);
        glFinish();
        float depth = 1;
        glReadPixels(400, 300, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
        return depth;
    }
};

TEST_F(ShowPackDrawing, SpheresShowTheirOutsideClockwiseAndTheirInsideCounterClockwise) {
    // From outside, clockwise front faces are the near side (the blobs).
    EXPECT_LT(centreDepth("SPHERE", 4, 1, GL_CW), centreDepth("SPHERE", 4, 1, GL_CCW));
    // From inside, only counter-clockwise front faces show (the bubble backdrop).
    EXPECT_LT(centreDepth("SPHERE2", 0, 4, GL_CCW), 1.0f);
    EXPECT_EQ(centreDepth("SPHERE2", 0, 4, GL_CW), 1.0f);
    // The marching column culls clockwise and still sees the soldier's body.
    EXPECT_LT(centreDepth("SOLDIER0", 10, 1, GL_CW), 1.0f);
}

}  // namespace
