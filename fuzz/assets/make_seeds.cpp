// Writes the starting corpora of the asset fuzzers: small texture packs (BMP
// and BWL payloads, overlay frames, alpha flags, a cube map) and DDS volumes.
// Usage: asset_fuzz_seeds PACK_CORPUS_DIR DDS_CORPUS_DIR
#include <cstdio>
#include <string>

#include "assets/test_pack.h"

namespace {

// Builds three packs: two plain entries, then five entries that each take a different flag path,
// then six cube faces with the first entry's type set to 11.
std::vector<std::vector<uint8_t>> seedPacks() {
    using test::plainEntry;
    test::PackEntrySpec seq = plainEntry("SEQ.BMP", 4, 4, {1, 2, 3});
    // Two frame names and a 40 ms period make this entry carry frames, so the frame-list path gets
    // a seed.
    seq.frameNames = {"A.BMP", "B.BWL"};
    seq.framePeriodMs = 40;
    test::PackEntrySpec keyed = plainEntry("KEY.BMP", 6, 3, {10, 20, 30});
    // The key colour is set to the same triple this entry is built with.
    keyed.colorKey = 1, keyed.keyRed = 10, keyed.keyGreen = 20, keyed.keyBlue = 30;
    test::PackEntrySpec half = plainEntry("HALF.BMP", 5, 5, {40, 50, 60});
    // An alphaValue of 128 is neither 0 nor 255, which requestFor in the pack fuzzer maps to the
    // colour-key and opaque cases, so this entry takes the constant-alpha path.
    half.constantAlpha = 1, half.alphaValue = 128;
    test::PackEntrySpec lum = plainEntry("LUM.BWL", 8, 8, {200, 100, 0});
    lum.luminanceAlpha = 1;
    test::PackEntrySpec grey = plainEntry("GREY.BMP", 8, 8, {90, 90, 90});
    grey.greyMap = 1;
    std::vector<test::PackEntrySpec> cube;
    // A red of 40 * f gives 0, 40, … 200 for the six faces, all within uint8_t.
    for (int f = 0; f < 6; ++f) cube.push_back(plainEntry("SKY" + std::to_string(f) + ".BMP", 4, 4, {uint8_t(40 * f), 0, 0}));
    cube[0].type = 11;
    return {
        test::buildPack({plainEntry("A.BMP", 4, 4, {255, 0, 0}), plainEntry("B.BWL", 16, 16, {0, 255, 0})}),
        test::buildPack({seq, keyed, half, lum, grey}),
        test::buildPack(cube),
    };
}

// Each file is named as the stem plus its index (pack0, pack1, …); the first failed write stops
// the loop and leaves the earlier files in place.
bool writeAll(const std::string& dir, const char* stem, const std::vector<std::vector<uint8_t>>& files) {
    for (size_t i = 0; i < files.size(); ++i) {
        if (!test::writeFile(dir + "/" + stem + std::to_string(i), files[i])) {
            std::fprintf(stderr, "cannot write into %s\n", dir.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PACK_CORPUS_DIR DDS_CORPUS_DIR\n", argv[0]);
        return 2;
    }
    // The colour depends on column and row, so the seed volumes are not a single flat value.
    auto shade = [](int x, int row) { return test::Colour{uint8_t(x * 9), uint8_t(row * 5), 77}; };
    std::vector<std::vector<uint8_t>> volumes = {
        test::ddsVolume(5, 3, 2, test::kDdsVolumeFlags, 0, shade),
        test::ddsVolume(4, 4, 4, test::kDdsVolumeFlags, test::kDdsAlphaPixels, shade),
    };
    // Because && short-circuits, the DDS folder is not written when the pack folder fails; that
    // failure exits with 1, and wrong usage exits with 2.
    return writeAll(argv[1], "pack", seedPacks()) && writeAll(argv[2], "dds", volumes) ? 0 : 1;
}
