// The two container layers of a channel stream. PadLayer crops an image that
// was padded up to power-of-two width and height; SquareLayer reassembles a
// power-of-two rectangle from one or two square tiles, which the wavelet
// layer decodes. The chain PadLayer -> SquareLayer -> WaveletLayer serves
// every channel of an image in turn; only buffer capacity carries over.
// Depends on: bwl/wavelet_layer.h, bwl/plane_geometry.h.
#pragma once
#include <cstdint>
#include <vector>

#include "bwl/bwl_format.h"
#include "bwl/byte_reader.h"
#include "bwl/wavelet_layer.h"

namespace bwl {

class SquareLayer {
public:
    // Decodes a square record of a width x height power-of-two image into
    // `out` (row-major, stride width).
    DecodeResult decode(ByteReader record, uint32_t width, uint32_t height, float* out);

private:
    // Decodes `tiles` square tiles of `side` and hands each to `place` with
    // its number.
    template <typename Place>
    DecodeResult decodeTiles(ByteReader& record, uint32_t side, uint32_t tiles, Place place);

    WaveletLayer wavelet_;
    std::vector<float> tile_;
};

class PadLayer {
public:
    // Decodes a channel stream (pad record) of a width x height channel into
    // `out` (row-major, stride width).
    DecodeResult decode(ByteReader record, uint32_t width, uint32_t height, float* out);

private:
    SquareLayer square_;
    std::vector<float> padded_;
};

}  // namespace bwl
