// Feeds arbitrary bytes to the model-pack parser and checks what every
// loaded mesh promises the draws: counts within the tables, corners inside
// the vertices, ranges inside the faces, and finite positions and normals.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "meshes/mesh_bank.h"

namespace {

// Uses abort rather than assert, so libFuzzer records the input as a crash even in builds with
// NDEBUG defined.
void require(bool condition) {
    if (!condition) std::abort();
}

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void checkMesh(const MeshBank& bank, int index) {
    const MeshRecord& mesh = bank.records[index];
    // A terminator must lie inside the fixed name array, so strlen on the name stays within it.
    require(std::memchr(mesh.name, 0, sizeof mesh.name) != nullptr);
    const int vertices = bank.vertexCount(index), faces = bank.faceCount(index), ranges = bank.rangeCount(index);
    require(vertices >= 0 && vertices <= MeshBank::kMaxVertices);
    require(faces >= 0 && faces <= MeshBank::kMaxFaces);
    require(ranges >= 0 && ranges <= MeshBank::kMaxRanges);
    // Ranges and faces are read from index 1 up to and including their count, while vertices are
    // read from 0.
    for (int r = 1; r <= ranges; ++r) {
        require(bank.rangeStart(index, r) <= bank.rangeEnd(index, r) && bank.rangeEnd(index, r) <= faces);
        require(std::strlen(bank.rangeTextureName(index, r)) <= size_t(MeshBank::kMaxTextureNameLength));
    }
    for (int f = 1; f <= faces; ++f) {
        for (uint16_t corner : mesh.faces[f]) require(corner < vertices);
    }
    for (int v = 0; v < vertices; ++v) {
        require(finite(mesh.positions[v]) && finite(mesh.normals[v]));
        const Vec3& n = mesh.normals[v];
        // The squared length must be within 1e-3 of 1, so a zero or degenerate normal fails even
        // when it is finite.
        require(std::fabs(n.x * n.x + n.y * n.y + n.z * n.z - 1) < 1e-3f);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The bank is allocated once and reused across inputs, so each parse starts from whatever the
    // previous one left; the count == recordCount check ties the result to the current parse.
    static MeshBank* bank = [] {
        auto* fresh = new MeshBank;
        fresh->reportProblems = false;
        return fresh;
    }();
    const int count = bank->parsePack(data, size);
    require(count >= 0 && count <= MeshBank::kMaxMeshes && count == bank->recordCount);
    for (int i = 0; i < count; ++i) {
        // Centring runs before the checks, so positions and normals are checked after it has
        // changed them.
        bank->centre(i, 1, 1, 1);
        checkMesh(*bank, i);
    }
    return 0;
}
