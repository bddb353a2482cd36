// Tiling noise volume as a DDS file.
#include "noise_volume.h"

#include <cmath>

#include "procedural.h"

namespace noisevolume {
namespace {

constexpr uint32_t kCaps = 0x1, kHeight = 0x2, kWidth = 0x4, kPitch = 0x8, kPixelFormat = 0x1000, kDepth = 0x800000;
constexpr uint32_t kAlphaPixels = 0x1, kRgb = 0x40;
constexpr uint32_t kComplex = 0x8, kTexture = 0x1000, kVolume = 0x200000;
constexpr int kBaseCells = 4;   // the coarsest octave has 4 cells across the volume
constexpr int kOctaves = 4;

void putU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

uint8_t voxel(int x, int y, int z, int channel) {
    // Maps kSide voxels onto kBaseCells lattice cells, 16 voxels per cell at 64 and 4. Because
    // fbm3 gets kBaseCells as its period, the noise repeats exactly every kSide voxels.
    const float scale = static_cast<float>(kBaseCells) / kSide;
    // Seeds step by 977 per channel, so the four channels hold different noises; the four octaves
    // run at periods 4, 8, 16 and 32.
    float n = proc::fbm3(x * scale, y * scale, z * scale, kBaseCells, kOctaves, 0x6F0 + 977u * channel);
    // Centres the noise on mid-grey: n = 0 gives 0.5 and byte 128, and |n| beyond about 0.59
    // clamps to 0 or 255.
    float v = proc::clamp01(0.5f + 0.85f * n);
    return static_cast<uint8_t>(std::lround(v * 255));
}

std::vector<uint8_t> buildDds() {
    std::vector<uint8_t> out;
    // Holds the 4-byte magic and the 124-byte header, then four bytes per voxel: 1,048,704 bytes
    // at kSide 64.
    out.reserve(128 + static_cast<size_t>(kSide) * kSide * kSide * 4);
    out.insert(out.end(), {'D', 'D', 'S', ' '});
    putU32(out, 124);
    putU32(out, kCaps | kHeight | kWidth | kPitch | kPixelFormat | kDepth);
    putU32(out, kSide);      // height
    putU32(out, kSide);      // width
    putU32(out, kSide * 4);  // pitch
    putU32(out, kSide);      // depth
    putU32(out, 0);          // mipmap count
    for (int i = 0; i < 11; ++i) putU32(out, 0);
    putU32(out, 32);         // pixel format size
    putU32(out, kRgb | kAlphaPixels);
    putU32(out, 0);          // no four-character code
    putU32(out, 32);         // bits per pixel
    putU32(out, 0x00FF0000);
    putU32(out, 0x0000FF00);
    putU32(out, 0x000000FF);
    putU32(out, 0xFF000000);
    putU32(out, kComplex | kTexture);
    putU32(out, kVolume);
    for (int i = 0; i < 3; ++i) putU32(out, 0);
    // x runs innermost, so each row of kSide texels is contiguous and matches the kSide * 4 pitch
    // written above.
    for (int z = 0; z < kSide; ++z) {
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                for (int channel : {2, 1, 0, 3}) out.push_back(voxel(x, y, z, channel));  // B, G, R, A
            }
        }
    }
    return out;
}

}  // namespace noisevolume
