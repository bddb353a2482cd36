// BWL encoder: turns 8-bit pixels into a complete BWL stream (format described
// in bwl/bwl_decoder.h). Colour images go through the luma/colour-difference
// transform, every channel through the 5/3 wavelet pyramid (tiled with side 128
// from 256 up), band quantisation and bit-plane coding.
// Depends on: bwl/bwl_format.h, bwl/wavelet_encoder.h. Pure: no I/O.
#pragma once
#include <cstdint>
#include <vector>

namespace bwl {

struct EncodeOptions { float quality = 1.0f; };   // one scale factor on the band quantiser scales (1 = defaults)

// pixels: rows top row first, `channels` interleaved 8-bit samples per pixel:
// 1 grey, 2 grey+alpha, 3 RGB, 4 RGBA. Returns the complete BWL stream.
// Stored row 0 is the top row, which is how the texture bank expects it.
// Returns an empty vector when the arguments cannot be encoded (no pixels,
// a side outside 1..16384, channels outside 1..4, quality not positive).
std::vector<uint8_t> encode(const uint8_t* pixels, int width, int height, int channels, const EncodeOptions& options = {});

}  // namespace bwl
