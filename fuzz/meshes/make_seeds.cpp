// Writes a few small, valid model packs into the fuzzer's corpus folder so
// the fuzzer starts from the real layout: a single triangle, a mesh with
// two ranges (one with an empty texture name), and a pack with a repeated
// name and a mesh that keeps its coordinates.
#include <cstdio>
#include <string>
#include <vector>

#include "pack_writer.h"

namespace {

modelpack::Mesh squares(const std::string& name, int count) {
    modelpack::Mesh mesh;
    mesh.name = name;
    for (int i = 0; i < count; ++i) {
        const uint16_t first = uint16_t(mesh.positions.size());
        const float x = float(i);
        mesh.positions.insert(mesh.positions.end(), {{x, 0, 0}, {x + 1, 0, 0}, {x + 1, 1, 0}, {x, 1, 0.5f}});
        mesh.texCoords.insert(mesh.texCoords.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        mesh.faces.push_back({first, uint16_t(first + 3), uint16_t(first + 1)});
        mesh.faces.push_back({uint16_t(first + 1), uint16_t(first + 3), uint16_t(first + 2)});
    }
    mesh.ranges = {{0, "A.BMP"}};
    return mesh;
}

bool writeSeed(const std::string& path, const std::vector<modelpack::Mesh>& meshes) {
    std::vector<uint8_t> pack;
    std::string error;
    if (!modelpack::writePack(meshes, &pack, &error)) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(pack.data(), 1, pack.size(), file) == pack.size();
    return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    modelpack::Mesh triangle;
    triangle.name = "TRI";
    triangle.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    triangle.texCoords = {{0, 0}, {1, 0}, {0, 1}};
    triangle.faces = {{0, 2, 1}};
    triangle.ranges = {{0, "T.BMP"}};
    modelpack::Mesh rotor = squares("VERT1", 3);
    rotor.ranges = {{0, "MI24.BWL"}, {4, ""}};
    modelpack::Mesh fixed = squares("FIXED", 1);
    fixed.centreX = 2, fixed.centreY = 0, fixed.cull = 1;
    const bool ok = writeSeed(dir + "/seed-triangle", {triangle}) && writeSeed(dir + "/seed-ranges", {rotor}) &&
                    writeSeed(dir + "/seed-twins", {squares("TWIN", 1), fixed, squares("TWIN", 2)});
    return ok ? 0 : 1;
}
