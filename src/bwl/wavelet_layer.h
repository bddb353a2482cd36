// The innermost layer of a channel: rebuilds a square power-of-two image of
// floats from a wavelet record, coarse to fine. Each band doubles the side:
// the previous image fills the even rows and columns, the band's dequantised
// coefficients the rest, and one inverse 5/3 lifting level follows. Mode 1
// decodes a base pyramid of tile side and then every finer level as
// independent square tiles.
// Depends on: bwl/bit_plane_coder.h, bwl/lifting_filter.h, bwl/plane_geometry.h.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "bwl/bit_plane_coder.h"
#include "bwl/bwl_format.h"
#include "bwl/byte_reader.h"

namespace bwl {

// The pyramid being rebuilt: side x side floats, row-major (side 0 before
// the first band). Each level is written into the other buffer.
struct PyramidImage {
    uint32_t side = 0;
    std::vector<float> values;
    std::vector<float> next;
};

// One band: its scale, the side of the image once it is added, and its
// coefficients as sign-magnitude u32 (bit 31 = negative), held in the order
// the level is rebuilt in (see buildBandSlots in wavelet_layer.cpp).
struct BandRecord {
    float scale = 0.0f;
    uint32_t side = 0;
    uint32_t planeCount = 0;  // every magnitude is below 2^planeCount
    std::vector<uint32_t> coefficients;
};

// Coefficients a band of this side carries: 1 for side 1, else 3/4 of the image.
constexpr uint32_t bandCoefficientCount(uint32_t side) { return side == 1 ? 1 : 3 * (side / 2) * (side / 2); }

// A sign-magnitude coefficient times r, rounded once to float.
float dequantise(uint32_t coefficient, float r);

class WaveletLayer {
public:
    // Decodes a wavelet record that must describe a side x side image into
    // `out` (side x side floats, row-major).
    DecodeResult decode(ByteReader record, uint32_t side, float* out);

private:
    DecodeResult decodePyramid(ByteReader& record, uint32_t side, float* out, size_t outStride);
    DecodeResult decodeTiled(ByteReader& record, uint32_t side, uint32_t tileSide, float* out);
    // Reads a band head and its coefficient block into the current band record.
    DecodeResult readBand(ByteReader& record, uint32_t expectedSide);
    BandRecord& addBand(float scale, uint32_t side);
    // Where each coefficient of a band of this side is kept (built once per side).
    const uint32_t* slotsFor(uint32_t side);
    // Rebuilds the level of the current band into dst: places the band
    // around the coarse image (half its side, at the even rows and columns)
    // and lifts it, both a row pair at a time, so that placing the band and
    // the inverse level are one pass.
    void inverseLevel(const float* coarse, size_t coarseStride, float* dst, size_t dstStride);

    PyramidImage image_;
    BandRecord band_;
    BitPlaneCoder coder_;
    std::vector<std::vector<uint32_t>> slots_;  // by log2 of the band side
    std::vector<double> ring_;                  // the rows the level is lifted in
    std::vector<float> levels_[2];              // the tiled decode's level images take turns
};

}  // namespace bwl
