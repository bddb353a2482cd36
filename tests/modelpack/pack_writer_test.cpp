// The model-pack writer: exact byte layout, quantisation, and the inputs it
// must refuse rather than store wrongly.
#include <gtest/gtest.h>

#include <cmath>

#include "modelpack/pack_bytes_reader.h"
#include "pack_writer.h"

namespace {

// A minimal valid mesh that every case starts from. Vertex 1 has y 0.5, z 2 and u 1.5, so
// quantisation, rounding and the z-before-y order all show up in its bytes.
modelpack::Mesh triangle() {
    modelpack::Mesh mesh;
    mesh.name = "TRI";
    mesh.positions = {{0, 0, 0}, {1, 0.5f, 2}, {0, 1, 0}};
    mesh.texCoords = {{0, 0}, {1.5f, 0.25f}, {0, 1}};
    mesh.faces = {{0, 2, 1}};
    mesh.ranges = {{0, "WOOD.BMP"}};
    return mesh;
}

// Fails the current test with the writer's message if the writer refuses.
std::vector<uint8_t> written(const std::vector<modelpack::Mesh>& meshes) {
    std::vector<uint8_t> pack;
    std::string error;
    EXPECT_TRUE(modelpack::writePack(meshes, &pack, &error)) << error;
    return pack;
}

// The top byte is cast first so the shift by 24 is done in unsigned arithmetic.
uint32_t u32At(const std::vector<uint8_t>& bytes, size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

TEST(PackWriter, LaysOutHeaderThenGeometryWithZBeforeY) {
    modelpack::Mesh mesh = triangle();
    mesh.red = 75;
    mesh.cull = 1;
    std::vector<uint8_t> pack = written({mesh});

    // count, "TRI\0", cull, r, g, b, three centre modes, block size
    const size_t headerSize = 2 + 4 + 7 * 2 + 4;
    // The pack is exactly one 24-byte header plus one geometry block, with no padding or trailer
    // between or after them.
    ASSERT_EQ(pack.size(), headerSize + modelpack::geometryBlockSize(mesh));
    // The first byte is the low byte of the little-endian mesh count.
    EXPECT_EQ(pack[0], 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&pack[2])), "TRI");
    // Cull follows the 4-byte name at offset 6, and red follows it at 8.
    EXPECT_EQ(pack[6], 1);   // cull
    EXPECT_EQ(pack[8], 75);  // red
    EXPECT_EQ(u32At(pack, headerSize - 4), modelpack::geometryBlockSize(mesh));

    // reserved, F, V, n, range 0 "WOOD.BMP\0", then vertex 1 at its x, z, y
    size_t vertex1 = headerSize + 8 + 2 + 9 + 16;
    // Vertex 1 starts after the 8-byte block header, the range's 2-byte start face and 9-byte
    // name, and vertex 0's 16 bytes (three 4-byte and two 2-byte values).
    EXPECT_EQ(u32At(pack, vertex1), 65535u);       // x = 1
    EXPECT_EQ(u32At(pack, vertex1 + 4), 131070u);  // z = 2
    // 0.5 times 65535 is 32767.5, which must round up to 32768.
    EXPECT_EQ(u32At(pack, vertex1 + 8), 32768u);   // y = 0.5, rounded
    // 1.5 times 256 is 384, and 0.25 times 256 is 64.
    EXPECT_EQ(pack[vertex1 + 12] | pack[vertex1 + 13] << 8, 384);  // u = 1.5
    EXPECT_EQ(pack[vertex1 + 14] | pack[vertex1 + 15] << 8, 64);   // v = 0.25
}

// The second mesh has two ranges, one with an empty texture name, and two faces, so its block
// length differs from the first mesh's.
TEST(PackWriter, RoundTripsSeveralMeshesThroughAnIndependentReader) {
    modelpack::Mesh second = triangle();
    second.name = "TWO";
    second.ranges = {{0, "A.BMP"}, {1, ""}};
    second.faces.push_back({1, 2, 0});
    auto entries = test::readPackBytes(written({triangle(), second}));
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 2u);
    // Each header's block size must match what its geometry actually took.
    for (const test::ReadEntry& entry : *entries) EXPECT_EQ(entry.blockSize, entry.blockLength);
    const modelpack::Mesh& read = (*entries)[1].mesh;
    EXPECT_EQ(read.name, "TWO");
    ASSERT_EQ(read.ranges.size(), 2u);
    EXPECT_EQ(read.ranges[1].startFace, 1);
    EXPECT_EQ(read.ranges[1].textureName, "");
    ASSERT_EQ(read.faces.size(), 2u);
    EXPECT_EQ(read.faces[0].b, 2);
    EXPECT_FLOAT_EQ(read.positions[1].z, 2.0f);
    // y comes back quantised, not exactly 0.5.
    EXPECT_FLOAT_EQ(read.positions[1].y, 32768 / 65535.0f);
}

// Each case spoils one field of a valid triangle. The writer must then return false, empty the
// output and fill in an error message.
TEST(PackWriter, RefusesWhatTheFormatCannotHold) {
    struct Case {
        const char* what;
        void (*spoil)(modelpack::Mesh&);
    } cases[] = {
        {"negative position", [](modelpack::Mesh& m) { m.positions[1].y = -0.01f; }},
        {"position past 65537", [](modelpack::Mesh& m) { m.positions[1].x = 70000.0f; }},
        {"NaN position", [](modelpack::Mesh& m) { m.positions[0].z = std::nanf(""); }},
        {"texture coordinate 256", [](modelpack::Mesh& m) { m.texCoords[0].u = 256.0f; }},
        {"negative texture coordinate", [](modelpack::Mesh& m) { m.texCoords[2].v = -0.5f; }},
        {"missing texture coordinates", [](modelpack::Mesh& m) { m.texCoords.pop_back(); }},
        {"NUL in name", [](modelpack::Mesh& m) { m.name = std::string("A\0B", 3); }},
        {"NUL in texture name", [](modelpack::Mesh& m) { m.ranges[0].textureName = std::string("A\0", 2); }},
    };
    for (const Case& c : cases) {
        modelpack::Mesh mesh = triangle();
        c.spoil(mesh);
        // Pre-filled so the test can see that a refusal clears output left over from before.
        std::vector<uint8_t> pack{1, 2, 3};
        std::string error;
        EXPECT_FALSE(modelpack::writePack({mesh}, &pack, &error)) << c.what;
        EXPECT_TRUE(pack.empty()) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

// The unspoiled triangle must pass first, so each failure below can only come from the one field
// its case changes.
TEST(PackWriter, LoadableCheckFollowsTheMeshBankLimits) {
    std::string error;
    EXPECT_TRUE(modelpack::checkLoadable(triangle(), &error)) << error;
    struct Case {
        const char* what;
        void (*spoil)(modelpack::Mesh&);
    } cases[] = {
        {"corner past the vertices", [](modelpack::Mesh& m) { m.faces[0].c = 3; }},
        {"first range not at 0", [](modelpack::Mesh& m) { m.ranges[0].startFace = 1; }},
        {"range past the faces", [](modelpack::Mesh& m) { m.ranges.push_back({1, "B.BMP"}); }},
        {"no range", [](modelpack::Mesh& m) { m.ranges.clear(); }},
        {"texture name of 13", [](modelpack::Mesh& m) { m.ranges[0].textureName = "ABCDEFGHI.BMP"; }},
        {"name of 100", [](modelpack::Mesh& m) { m.name.assign(100, 'N'); }},
        {"vertex in 30 faces", [](modelpack::Mesh& m) { m.faces.assign(30, {0, 2, 1}); }},
        {"10001 vertices", [](modelpack::Mesh& m) {
             // Both arrays grow together, so positions and texture coordinates stay paired and
             // only the count is out of bounds.
             m.positions.resize(10001);
             m.texCoords.resize(10001);
         }},
    };
    for (const Case& c : cases) {
        modelpack::Mesh mesh = triangle();
        c.spoil(mesh);
        // The error string is reused across cases; only the result is checked.
        EXPECT_FALSE(modelpack::checkLoadable(mesh, &error)) << c.what;
    }
}

TEST(PackWriter, MovesAMeshIntoThePositiveOctantWithoutChangingItsShape) {
    modelpack::Mesh mesh = triangle();
    mesh.positions = {{-1, 2, -3}, {1, 4, -1}};
    // The mesh is moved by its per-axis minimum (-1, 2, -3): (-1,2,-3) goes to the origin and
    // (1,4,-1) to (2,2,2).
    modelpack::moveToPositiveOctant(&mesh);
    EXPECT_FLOAT_EQ(mesh.positions[0].x, 0);
    EXPECT_FLOAT_EQ(mesh.positions[0].y, 0);
    EXPECT_FLOAT_EQ(mesh.positions[0].z, 0);
    EXPECT_FLOAT_EQ(mesh.positions[1].x, 2);
    EXPECT_FLOAT_EQ(mesh.positions[1].y, 2);
    EXPECT_FLOAT_EQ(mesh.positions[1].z, 2);
}

}  // namespace
