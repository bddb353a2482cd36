// The model pack parser and the bank's geometry, without GL.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "assets/texture_bank.h"
#include "mesh_fixtures.h"
#include "meshes/mesh_bank.h"

namespace {

using modelpack::Mesh;

// Packs the meshes with the fixture writer and parses them into a new bank; the return value of
// parsePack is not checked here, so tests assert on count() and the bank's arrays instead.
std::unique_ptr<MeshBank> parsed(const std::vector<Mesh>& meshes) {
    auto bank = std::make_unique<MeshBank>();
    const std::vector<uint8_t> pack = meshtest::packOf(meshes);
    bank->parsePack(pack.data(), pack.size());
    return bank;
}

// Checks each axis on its own against one tolerance; the default 1e-5 suits unit normals, while
// positions after centring are checked with 1e-4.
void expectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A box 2 wide (x), 4 high (y) and 6 deep (z), away from the origin.
Mesh offsetBox(const std::string& name) {
    Mesh mesh;
    mesh.name = name;
    // Bounds are x 3..5, y 5..9 and z 7..13, so centring each axis on its midpoint (4, 7, 10)
    // gives -1..1, -2..2 and -3..3. Face {0, 2, 1} lies in the plane z = 7 and face {0, 1, 3} in
    // the plane y = 5.
    mesh.positions = {{3, 5, 7}, {5, 5, 7}, {3, 9, 7}, {3, 5, 13}};
    mesh.texCoords = {{0, 0}, {1, 0}, {0, 1}, {0.5f, 0.25f}};
    mesh.faces = {{0, 2, 1}, {0, 1, 3}};
    // One range starting at face 0 covers both faces.
    mesh.ranges = {{0, "BOX.BMP"}};
    return mesh;
}

// A fan of triangles around vertex 0 at the origin, each with vertices of
// its own: the first `flat` faces face +z, the rest face +x.
Mesh fanAroundOrigin(int flat, int sideways) {
    Mesh mesh;
    mesh.name = "FAN";
    mesh.positions.push_back({0, 0, 0});
    auto addFace = [&](modelpack::Position a, modelpack::Position b) {
        // Index of the first of the face's two new vertices; corners are 16-bit, and each face
        // gets its own pair so that only vertex 0 is shared.
        const uint16_t first = uint16_t(mesh.positions.size());
        mesh.positions.push_back(a);
        mesh.positions.push_back(b);
        mesh.faces.push_back({0, first, uint16_t(first + 1)});
    };
    for (int i = 0; i < flat; ++i) addFace({0, 1, 0}, {1, 0, 0});
    for (int i = 0; i < sideways; ++i) addFace({0, 0, 1}, {0, 1, 0});
    // One texture coordinate per position, all zero, so the two counts match.
    mesh.texCoords.assign(mesh.positions.size(), {0, 0});
    mesh.ranges = {{0, "FAN.BMP"}};
    return mesh;
}

// UNMOVED, with every centre mode 0, must come back with its stored coordinates and texture
// coordinates. MIXED traces x 3..5 minus the midpoint 4 to -1, y 5..9 minus the minimum 5 to 0,
// and z 7..13 left as it is.
TEST(MeshBankPack, ReadsPositionsInStoredAxisOrderAndCentresOnTheBounds) {
    Mesh unmoved = offsetBox("UNMOVED");
    unmoved.centreX = unmoved.centreY = unmoved.centreZ = 0;
    Mesh mixed = offsetBox("MIXED");
    mixed.centreX = 1, mixed.centreY = 2, mixed.centreZ = 7;
    const auto bank = parsed({offsetBox("BOX"), unmoved, mixed});

    ASSERT_EQ(bank->count(), 3);
    const MeshBounds& box = bank->bounds[0];
    EXPECT_NEAR(box.minX, -1, 1e-4);
    EXPECT_NEAR(box.maxX, 1, 1e-4);
    EXPECT_NEAR(box.minY, -2, 1e-4);
    EXPECT_NEAR(box.maxY, 2, 1e-4);
    EXPECT_NEAR(box.minZ, -3, 1e-4);
    EXPECT_NEAR(box.maxZ, 3, 1e-4);
    expectNear(bank->records[1].positions[3], {3, 5, 13}, 1e-4f);
    EXPECT_FLOAT_EQ(bank->records[1].texCoords[3][0], 0.5f);
    EXPECT_FLOAT_EQ(bank->records[1].texCoords[3][1], 0.25f);
    const MeshBounds& partly = bank->bounds[2];
    EXPECT_NEAR(partly.minX, -1, 1e-4);  // mode 1: midpoint to 0
    EXPECT_NEAR(partly.minY, 0, 1e-4);   // mode 2: minimum to 0
    EXPECT_NEAR(partly.minZ, 7, 1e-4);   // any other mode: unmoved
    EXPECT_NEAR(partly.maxZ, 13, 1e-4);
}

// After parsing, the box spans -1..1, -2..2 and -3..3, so every midpoint is 0 and centring again
// with mode 1 on each axis shifts by zero; positions and bounds are compared with copies taken
// before the call.
TEST(MeshBankPack, CentringAnAlreadyCentredMeshChangesNothing) {
    auto bank = parsed({offsetBox("BOX")});
    const MeshRecord before = bank->records[0];
    const MeshBounds boundsBefore = bank->bounds[0];
    bank->centre(0, 1, 1, 1);
    for (int v = 0; v < bank->vertexCount(0); ++v) expectNear(bank->records[0].positions[v], before.positions[v], 1e-6f);
    EXPECT_NEAR(bank->bounds[0].maxZ, boundsBefore.maxZ, 1e-6);
    EXPECT_NEAR(bank->bounds[0].minY, boundsBefore.minY, 1e-6);
}

TEST(MeshBankPack, FaceAndVertexNormals) {
    // Two faces at the box's corner: one facing +z, one facing +y; vertices
    // 0 and 1 are shared by both, 2 and 3 belong to one face each.
    const auto bank = parsed({offsetBox("BOX")});
    const MeshRecord& box = bank->records[0];
    // Vertices 2 and 3 take their one face's normal. Vertices 0 and 1 take (0, 1, 1) normalised,
    // although the faces' areas are 4 and 6, so each face counts once as a unit normal rather than
    // by its area.
    expectNear(box.normals[2], {0, 0, 1});
    expectNear(box.normals[3], {0, 1, 0});
    const float half = std::sqrt(0.5f);
    expectNear(box.normals[0], {0, half, half});
    expectNear(box.normals[1], {0, half, half});
    // faceNormal gives a unit vector for these corners in this order, and the zero vector, not
    // NaN, when the corners are collinear.
    expectNear(MeshBank::faceNormal({0, 0, 0}, {0, 1, 0}, {1, 0, 0}), {0, 0, 1});
    expectNear(MeshBank::faceNormal({0, 0, 0}, {0, 2, 0}, {0, 4, 0}), {0, 0, 0});
}

TEST(MeshBankPack, DegenerateFacesAndUnusedVerticesGetDefinedNormals) {
    Mesh mesh = fanAroundOrigin(1, 0);
    mesh.positions.push_back({2, 2, 2});  // 3: used by no face
    mesh.positions.push_back({0, 3, 0});  // 4: only in a zero-area face
    // Keeps one texture coordinate per position after the two extra vertices.
    mesh.texCoords.resize(mesh.positions.size());
    mesh.faces.push_back({0, 1, 4});  // collinear with vertex 1 on the y axis
    const auto bank = parsed({mesh});
    const MeshRecord& record = bank->records[0];
    expectNear(record.normals[0], {0, 0, 1});  // the degenerate face adds nothing
    // Vertex 3 has no face and vertex 4 only the zero-area one; both still get (0, 0, 1) rather
    // than a normalised zero vector.
    expectNear(record.normals[3], {0, 0, 1});
    expectNear(record.normals[4], {0, 0, 1});
    // No normal may be NaN or infinite, which normalising a zero-length sum would give.
    for (int v = 0; v < bank->vertexCount(0); ++v) {
        EXPECT_TRUE(std::isfinite(record.normals[v].x + record.normals[v].y + record.normals[v].z)) << v;
    }
}

// 28 faces facing +z and one facing +x meet at vertex 0, with 1 + 2 × 29 = 59 vertices. The sum
// (1, 0, 28) has length √785 ≈ 28.02, so the normal is about (0.036, 0, 0.9994); all 29 faces
// count, and the broken entries below show that 30 is refused.
TEST(MeshBankPack, AVertexIn29FacesAveragesAllOfThem) {
    const auto bank = parsed({fanAroundOrigin(28, 1)});
    ASSERT_EQ(bank->vertexCount(0), 1 + 2 * 29);
    const float length = std::sqrt(28.0f * 28.0f + 1.0f);
    expectNear(bank->records[0].normals[0], {1 / length, 0, 28 / length});
}

// Four squares give eight faces and sixteen vertices. Ranges are numbered from 1:
// rangeStarts[0][1..3] hold 0, 5 and 7, and slot 4 holds a 0 terminator. rangeEnd of range 1 is
// the next start, 5, and of the last range the face count, 8. The empty name and the 12-character
// TWELVE45.BMP are both kept as given.
TEST(MeshBankPack, RangesKeepTheirStartsNamesAndTerminator) {
    Mesh mesh = meshtest::squareRow("ROW", 4, "A.BMP");
    mesh.ranges = {{0, "A.BMP"}, {5, ""}, {7, "TWELVE45.BMP"}};
    const auto bank = parsed({mesh});
    ASSERT_EQ(bank->rangeCount(0), 3);
    EXPECT_EQ(bank->rangeStarts[0][2], 5);
    EXPECT_EQ(bank->rangeStarts[0][4], 0);
    EXPECT_EQ(bank->rangeEnd(0, 1), 5);
    EXPECT_EQ(bank->rangeEnd(0, 3), 8);
    EXPECT_STREQ(bank->rangeTextureName(0, 2), "");
    EXPECT_STREQ(bank->rangeTextureName(0, 3), "TWELVE45.BMP");
    EXPECT_STREQ(bank->rangeTextureName(0, 4), "");  // beyond the ranges
    EXPECT_EQ(bank->records[0].faces[8][2], 14);   // faces are numbered from 1
}

// The first and third entries share the name TWIN. find matches case-sensitively and returns the
// first slot. The third entry's colour and cull flag land on record 0, record 2 is left with
// colour 0, and each slot keeps its own geometry: 4 vertices for one square, 12 for three.
TEST(MeshBankPack, ADuplicateNameSendsItsHeaderToTheFirstRecordAndKeepsItsGeometry) {
    Mesh first = meshtest::squareRow("TWIN", 1, "A.BMP");
    first.red = 10;
    Mesh second = meshtest::squareRow("TWIN", 3, "A.BMP");
    second.red = 40, second.green = 50, second.blue = 60, second.cull = 1;
    const auto bank = parsed({first, meshtest::squareRow("OTHER", 2, "A.BMP"), second});
    ASSERT_EQ(bank->count(), 3);
    EXPECT_EQ(bank->find("TWIN"), 0);
    EXPECT_EQ(bank->find("twin"), -1);
    EXPECT_EQ(bank->records[0].colorR, 40);
    EXPECT_EQ(bank->records[0].colorB, 60);
    EXPECT_EQ(bank->records[0].cullBackFaces, 1);
    EXPECT_EQ(bank->records[2].colorR, 0);
    EXPECT_EQ(bank->vertexCount(0), 4);
    EXPECT_EQ(bank->vertexCount(2), 12);
}

// A pack whose middle entry breaks one rule: only that entry is emptied
// (name and slot kept, reported on stderr); the others load as usual.
struct BrokenEntry {
    // Text shown by SCOPED_TRACE when an expectation fails.
    const char* rule;
    // Changes a valid two-square mesh so that it breaks just this rule.
    std::function<void(Mesh*)> breakIt;
};

// Vertex 0 is a corner of every face, and each face adds two vertices of its own, so wideFan(30)
// puts 30 faces on vertex 0; the name and the ranges are left empty.
Mesh wideFan(int faces) {
    Mesh mesh;
    mesh.positions = {{0, 0, 0}};
    for (int i = 0; i < faces; ++i) {
        mesh.positions.push_back({float(i + 1), 1, 0});
        mesh.positions.push_back({float(i + 1), 0, 0});
        mesh.faces.push_back({0, uint16_t(2 * i + 1), uint16_t(2 * i + 2)});
    }
    mesh.texCoords.assign(mesh.positions.size(), {0, 0});
    return mesh;
}

// Each entry goes one past a limit: 10001 vertices, 10000 faces, 30 faces on vertex 0, 200 ranges,
// a 13-character texture name, a corner 8 where two squares have vertices 0..7, range starts 0, 3,
// 1, a start of 5 in a 4-face mesh, and a 100-character name.
const BrokenEntry kBrokenEntries[] = {
    {"more than 10000 vertices", [](Mesh* m) { m->positions.resize(10001), m->texCoords.resize(10001); }},
    {"more than 9999 faces", [](Mesh* m) { m->faces.assign(10000, {0, 1, 2}); }},
    {"more than 29 faces on a vertex", [](Mesh* m) { *m = wideFan(30), m->ranges = {{0, "A.BMP"}}; }},
    {"more than 199 ranges", [](Mesh* m) { m->ranges.assign(200, {0, "A.BMP"}); }},
    {"a texture name over 12 characters", [](Mesh* m) { m->ranges = {{0, "THIRTEEN.BMPX"}}; }},
    {"a corner beyond the vertices", [](Mesh* m) { m->faces[1].c = 8; }},
    {"ranges going backwards", [](Mesh* m) { m->ranges = {{0, "A.BMP"}, {3, "B.BMP"}, {1, "C.BMP"}}; }},
    {"a range beyond the faces", [](Mesh* m) { m->ranges = {{0, "A.BMP"}, {5, "B.BMP"}}; }},
    {"a name over 99 characters", [](Mesh* m) { m->name = std::string(100, 'N'); }},
};

// For each rule the broken mesh sits between two valid ones. Slot 1 must keep its name, cut to 99
// characters, and have no vertices, faces or ranges, and stderr must name mesh 1. FIRST and LAST
// keep indices 0 and 2, and LAST keeps its full geometry and range texture, so parsing carries on
// past the broken entry.
TEST(MeshBankPack, AnEntryBreakingALimitIsEmptiedAndTheOthersKeepTheirIndices) {
    for (const BrokenEntry& broken : kBrokenEntries) {
        SCOPED_TRACE(broken.rule);
        Mesh bad = meshtest::squareRow("BAD", 2, "A.BMP");
        broken.breakIt(&bad);
        // wideFan replaces the whole mesh, name included, so the name is set again.
        if (bad.name.empty()) bad.name = "BAD";
        testing::internal::CaptureStderr();
        const auto bank = parsed({meshtest::squareRow("FIRST", 1, "A.BMP"), bad, meshtest::squareRow("LAST", 3, "B.BMP")});
        const std::string report = testing::internal::GetCapturedStderr();

        ASSERT_EQ(bank->count(), 3);
        EXPECT_EQ(bank->find("FIRST"), 0);
        EXPECT_EQ(bank->find("LAST"), 2);
        EXPECT_EQ(std::string(bank->records[1].name), bad.name.substr(0, 99));
        EXPECT_EQ(bank->vertexCount(1), 0);
        EXPECT_EQ(bank->faceCount(1), 0);
        EXPECT_EQ(bank->rangeCount(1), 0);
        EXPECT_NE(report.find("mesh 1"), std::string::npos) << report;
        EXPECT_EQ(bank->vertexCount(2), 12);
        EXPECT_EQ(bank->faceCount(2), 6);
        EXPECT_STREQ(bank->rangeTextureName(2, 1), "B.BMP");
        expectNear(bank->records[2].positions[11], {2, 0.8f, 0.5f}, 1e-4f);
    }
}

// 52 entries of one to three squares each. The report names the entry count, only M0..M49 are
// kept, slot 49 has 4 × (1 + 49 % 3) = 8 vertices, and add finds no free slot.
TEST(MeshBankPack, OnlyTheFirst50EntriesAreKept) {
    std::vector<Mesh> meshes;
    for (int i = 0; i < 52; ++i) meshes.push_back(meshtest::squareRow("M" + std::to_string(i), 1 + i % 3, "A.BMP"));
    testing::internal::CaptureStderr();
    const auto bank = parsed(meshes);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("52 entries"), std::string::npos);
    ASSERT_EQ(bank->count(), 50);
    EXPECT_EQ(bank->find("M49"), 49);
    EXPECT_EQ(bank->find("M50"), -1);
    EXPECT_EQ(bank->vertexCount(49), 4 * (1 + 49 % 3));
    EXPECT_EQ(bank->add("EXTRA"), -1);
}

// Cuts the pack at every length from 0 to its full size and parses each cut into one reused bank.
// The assertion fixes the layout as both headers first, then the two geometry blocks in order. An
// entry is counted once its header is whole, gets vertices only once its block is whole, and
// stderr stays silent only for the full pack.
TEST(MeshBankPack, AShortPackKeepsWhatWasCompleteAndNeverReadsPastItsEnd) {
    const Mesh first = meshtest::squareRow("FIRST", 1, "A.BMP");
    const Mesh second = meshtest::squareRow("SECOND", 2, "B.BMP");
    const std::vector<uint8_t> pack = meshtest::packOf({first, second});
    const size_t firstHeaderEnd = 2 + 6 + 18, headerEnd = firstHeaderEnd + 7 + 18;
    const size_t firstBlockEnd = headerEnd + modelpack::geometryBlockSize(first);
    ASSERT_EQ(firstBlockEnd + modelpack::geometryBlockSize(second), pack.size());

    auto bank = std::make_unique<MeshBank>();
    for (size_t cut = 0; cut <= pack.size(); ++cut) {
        SCOPED_TRACE(cut);
        // A copy of exactly `cut` bytes, so a read past it is caught by ASan.
        const std::vector<uint8_t> bytes(pack.begin(), pack.begin() + cut);
        testing::internal::CaptureStderr();
        bank->parsePack(bytes.data(), bytes.size());
        const std::string report = testing::internal::GetCapturedStderr();
        EXPECT_EQ(bank->count(), cut < firstHeaderEnd ? 0 : cut < headerEnd ? 1 : 2);
        EXPECT_EQ(bank->vertexCount(0), cut >= firstBlockEnd ? 4 : 0);
        EXPECT_EQ(bank->vertexCount(1), cut == pack.size() ? 8 : 0);
        EXPECT_EQ(report.empty(), cut == pack.size()) << report;
    }
}

// A null pointer with size 0 parses no entries; lookups and range queries with index -1 then
// answer -1, 0 and the empty name.
TEST(MeshBankPack, AnEmptyOrMissingPackGivesAnEmptyBank) {
    auto bank = std::make_unique<MeshBank>();
    testing::internal::CaptureStderr();
    EXPECT_EQ(bank->parsePack(nullptr, 0), 0);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(bank->find("TORUS"), -1);
    EXPECT_EQ(bank->rangeCount(-1), 0);
    EXPECT_STREQ(bank->rangeTextureName(-1, 1), "");
}

// Works on the global textureBank, which is reset first and last so no other test sees these
// names. Loading registers each range's texture name; HULL.BWL is already there, so only the empty
// name and SHIP.BMP are added. resolveTextures then turns each range's name into a bank index, and
// setRangeTexture overrides one afterwards.
TEST(MeshBankTextures, RangeNamesAreRegisteredAndResolvedIncludingTheEmptyName) {
    textureBank.reset();
    textureBank.add("HULL.BWL", TextureBank::kAlphaOpaque, 0);
    Mesh helicopter = meshtest::squareRow("VERT1", 6, "HULL.BWL");
    helicopter.ranges = {{0, "HULL.BWL"}, {7, ""}};
    const std::vector<uint8_t> pack = meshtest::packOf({helicopter, meshtest::squareRow("SHIP", 1, "SHIP.BMP")});

    auto bank = std::make_unique<MeshBank>();
    ASSERT_EQ(bank->loadPackBytes(pack.data(), pack.size()), 2);
    EXPECT_EQ(textureBank.count(), 3);  // HULL.BWL was there already
    bank->resolveTextures();
    EXPECT_EQ(bank->rangeTexture(0, 1), textureBank.find("HULL.BWL"));
    EXPECT_EQ(bank->rangeTexture(0, 2), textureBank.find(""));
    EXPECT_EQ(bank->rangeTexture(1, 1), textureBank.find("SHIP.BMP"));
    EXPECT_EQ(textureBank.alphaMode(textureBank.find("")), 0);  // registered without an image: translucent

    bank->setRangeTexture(1, 1, 0);
    EXPECT_EQ(bank->rangeTexture(1, 1), 0);
    textureBank.reset();
}

}  // namespace
