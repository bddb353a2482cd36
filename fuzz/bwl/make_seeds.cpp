// Writes a few encoded pictures into the fuzzer's corpus folder, so fuzzing
// starts from well-formed streams of every channel set, the pad and square
// layers and a tiled record.
#include <cstdio>
#include <string>
#include <vector>

#include "bwl/bwl_encoder.h"
#include "test_picture.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_DIR\n", argv[0]);
        return 1;
    }
    struct Seed {
        int width, height, channels;
        float quality;
    };
    const Seed seeds[] = {{1, 1, 3, 1}, {4, 4, 1, 1}, {16, 16, 4, 1}, {20, 12, 2, 1},
                          {64, 64, 3, 1}, {5, 40, 3, 1}, {256, 256, 1, 0.1f}};
    for (const Seed& s : seeds) {
        const std::vector<uint8_t> pixels = bwl_tools::makeTestPicture(s.width, s.height, s.channels);
        const std::vector<uint8_t> stream = bwl::encode(pixels.data(), s.width, s.height, s.channels, {s.quality});
        const std::string path = std::string(argv[1]) + "/seed-" + std::to_string(s.width) + "x" +
                                 std::to_string(s.height) + "x" + std::to_string(s.channels) + ".bwl";
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (!file || std::fwrite(stream.data(), 1, stream.size(), file) != stream.size()) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        std::fclose(file);
    }
    return 0;
}
