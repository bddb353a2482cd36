// The show's 3D noise texture "GFX/GFX.DAT": an uncompressed 32-bit DDS
// volume (depth flag set, alpha pixels, BGRA rows) holding four independent
// tiling fractal noises, one per channel, so shaders can sample any channel
// with GL_REPEAT and see no seam. Depends on tools/procedural.
#pragma once
#include <cstdint>
#include <vector>

namespace noisevolume {

constexpr int kSide = 64;  // voxels along each axis

// One channel's value at voxel (x, y, z), channel 0..3 = R, G, B, A.
uint8_t voxel(int x, int y, int z, int channel);

// The complete DDS file: "DDS ", the 124-byte header, then kSide^3 BGRA texels.
std::vector<uint8_t> buildDds();

}  // namespace noisevolume
