// Writes the show's model pack: a u16 entry count and one header per entry
// (name, cull flag, colour, centring modes, block size), then one geometry
// block per entry in the same order (reserved u16, face count, vertex count,
// range count, the ranges, the vertices, the faces). Little-endian, no
// padding. Meshes are given in the engine's axes with float coordinates; the
// writer stores x, z, y in that order as u32 = value * 65535 and texture
// coordinates as u16 = value * 256, rounded to nearest.
// Used by the model-pack builder and by tests that need small packs in
// memory. Depends on nothing but the standard library.
//
//   modelpack::Mesh mesh;
//   mesh.name = "TRI";
//   mesh.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
//   mesh.texCoords = {{0, 0}, {1, 0}, {0, 1}};
//   mesh.faces = {{0, 2, 1}};
//   mesh.ranges = {{0, "WOOD.BMP"}};
//   std::vector<uint8_t> pack;
//   std::string error;
//   if (!modelpack::writePack({mesh}, &pack, &error)) ...
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace modelpack {

// What the stored numbers can represent: positions in [0, kMaxPosition],
// texture coordinates in [0, kMaxTexCoord] (both after rounding).
constexpr double kPositionScale = 65535.0;
constexpr double kTexCoordScale = 256.0;
constexpr double kMaxPosition = 4294967295.0 / kPositionScale;
constexpr double kMaxTexCoord = 65535.0 / kTexCoordScale;

// Capacities of the engine's mesh bank; checked by checkLoadable only, so
// tests can still write packs that break them on purpose.
constexpr size_t kMaxMeshes = 50;
constexpr size_t kMaxVertices = 10000;
constexpr size_t kMaxFaces = 9999;
constexpr size_t kMaxFacesPerVertex = 29;
constexpr size_t kMaxRanges = 199;
constexpr size_t kMaxNameLength = 99;
constexpr size_t kMaxTextureNameLength = 12;

struct Position {
    float x = 0, y = 0, z = 0;  // engine axes
};

struct TexCoord {
    float u = 0, v = 0;
};

// Corner indices (0-based) in stored order. The engine's face normal is
// (B - A) x (B - C): wind clockwise seen from outside for outward normals.
struct Face {
    uint16_t a = 0, b = 0, c = 0;
};

// A run of faces drawn with one texture, from startFace (0-based) up to the
// next range's start. The texture name may be empty.
struct TextureRange {
    uint16_t startFace = 0;
    std::string textureName;
};

struct Mesh {
    std::string name;
    std::vector<Position> positions;
    std::vector<TexCoord> texCoords;  // one per position
    std::vector<Face> faces;
    std::vector<TextureRange> ranges;
    uint16_t cull = 0;  // 1 = clockwise front faces with back-face culling
    uint16_t red = 255, green = 255, blue = 255;
    uint16_t centreX = 1, centreY = 1, centreZ = 1;  // 1 midpoint, 2 minimum, else none
};

// Bytes of the mesh's geometry block (the value stored as its block size).
size_t geometryBlockSize(const Mesh& mesh);

// Serialises the meshes. Fails (false, reason in `error`, `out` left empty)
// only when the format cannot hold them: more than 65535 entries, faces,
// vertices or ranges; a name holding a NUL; texture coordinates not one per
// position; a coordinate outside the representable range above.
bool writePack(const std::vector<Mesh>& meshes, std::vector<uint8_t>* out, std::string* error);

// Checks what the engine needs beyond the format: names within their lengths,
// corner indices below the vertex count, ranges ascending from face 0 and
// below the face count, and the bank's capacities. False with a reason.
bool checkLoadable(const Mesh& mesh, std::string* error);

// Moves the mesh so its smallest coordinate on each axis is 0, which the
// stored unsigned positions need; the engine re-centres it when it loads.
void moveToPositiveOctant(Mesh* mesh);

}  // namespace modelpack
