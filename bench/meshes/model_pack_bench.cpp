// Parsing a model pack a little larger than the show's (38 meshes, about
// 35000 vertices and 33000 faces, about a megabyte): reading, face and
// vertex normals, bounds and centring, all done once at start-up.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "meshes/mesh_bank.h"
#include "pack_writer.h"

namespace {

// A wavy grid of side x side vertices (each vertex in at most six faces).
modelpack::Mesh grid(const std::string& name, int side) {
    modelpack::Mesh mesh;
    mesh.name = name;
    for (int j = 0; j < side; ++j) {
        for (int i = 0; i < side; ++i) {
            mesh.positions.push_back({float(i) / side, 1 + 0.2f * std::sin(i * 0.3f) * std::cos(j * 0.2f), float(j) / side});
            mesh.texCoords.push_back({float(i) / side, float(j) / side});
        }
    }
    for (int j = 0; j + 1 < side; ++j) {
        for (int i = 0; i + 1 < side; ++i) {
            const uint16_t a = uint16_t(j * side + i), b = uint16_t(a + 1), c = uint16_t(a + side), d = uint16_t(c + 1);
            mesh.faces.push_back({a, c, b});
            mesh.faces.push_back({b, c, d});
        }
    }
    mesh.ranges = {{0, "A.BMP"}, {uint16_t(mesh.faces.size() / 2), "B.BMP"}};
    return mesh;
}

std::vector<uint8_t> showSizedPack() {
    std::vector<modelpack::Mesh> meshes;
    for (int i = 0; i < 38; ++i) meshes.push_back(grid("MESH" + std::to_string(i), i % 4 == 0 ? 40 : 26));
    std::vector<uint8_t> pack;
    std::string error;
    modelpack::writePack(meshes, &pack, &error);
    return pack;
}

void ParseShowSizedPack(benchmark::State& state) {
    const std::vector<uint8_t> pack = showSizedPack();
    auto bank = std::make_unique<MeshBank>();
    for (auto _ : state) benchmark::DoNotOptimize(bank->parsePack(pack.data(), pack.size()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(pack.size()));
    state.counters["packBytes"] = double(pack.size());
}
BENCHMARK(ParseShowSizedPack)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
