// Encoder side of the channel chain: forward 5/3 pyramid with band
// quantisation (wavelet records, tiled with side 128 from 256 up) and the pad
// and square layers that bring a channel of any size to square power-of-two
// tiles. Writes exactly what PadLayer, SquareLayer and WaveletLayer read.
// Depends on: bwl/bit_plane_encoder.h, bwl/lifting_filter.h, bwl/plane_geometry.h.
#pragma once
#include <cstdint>
#include <vector>

namespace bwl {

// Tile side of mode-1 records; squares larger than this are tiled.
inline constexpr uint32_t kEncoderTileSide = 128;

// Appends a wavelet record for the side x side image (row-major; used as
// scratch). `finestScale` quantises the finest band; each coarser band's
// scale is twice the next finer one's.
void encodeWaveletRecord(std::vector<float>& image, uint32_t side, float finestScale, std::vector<uint8_t>& out);

// Appends a channel stream (pad record) for a width x height plane.
void encodeChannel(const float* plane, uint32_t width, uint32_t height, float finestScale, std::vector<uint8_t>& out);

}  // namespace bwl
