// Look-up cost over a full bank of 500 names, and the whole start-up parse
// and decode of the embedded texture pack (no GL upload).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "assets/embedded_resources.h"
#include "assets/resource_stream.h"
#include "assets/texture_bank.h"
#include "assets/texture_pack.h"

namespace {

void fillBank() {
    textureBank.reset();
    for (int i = 0; i < TextureBank::kCapacity; ++i) textureBank.add(("T_" + std::to_string(i) + ".BWL").c_str(), 255, 0);
}

// find scans every name, so a hit costs as much as a miss.
void BM_FindInFullBank(benchmark::State& state) {
    fillBank();
    const char* name = state.range(0) ? "T_250.BWL" : "ABSENT.BMP";
    for (auto _ : state) benchmark::DoNotOptimize(textureBank.find(name));
}
BENCHMARK(BM_FindInFullBank)->Arg(1)->Arg(0);

void BM_ParseAndDecodeShippedPack(benchmark::State& state) {
    auto headers = std::make_unique<texture_pack::Headers>();
    std::vector<uint8_t> pixels(texture_pack::kPixelBytes), compressed(texture_pack::kCompressedBytes);
    const texture_pack::Buffers buffers{pixels.data(), pixels.size(), compressed.data(), compressed.size()};
    for (auto _ : state) {
        ResourceStream stream;
        if (!stream.open(kTexturePackResource)) {
            state.SkipWithError("texture pack not linked in");
            return;
        }
        texture_pack::readHeaders(stream, *headers);
        for (int i = 0; i < headers->count; ++i) {
            texture_pack::PayloadRequest request;
            request.bwl = texture_pack::isBwlName(headers->names[i]);
            benchmark::DoNotOptimize(texture_pack::readPayload(stream, request, buffers));
        }
    }
}
BENCHMARK(BM_ParseAndDecodeShippedPack)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
