// Wavelet record decoding. Sizes in the record are checked against the side
// the enclosing layer expects before any buffer is touched: a band must
// double the image, a pyramid must end at its side, a tile band must have the
// tile side. Each level is laid out in a scratch image and lifted straight
// to where it belongs (the other pyramid buffer, the caller's plane, or its
// block of the next tiled level).
#include "bwl/wavelet_layer.h"

#include <algorithm>
#include <cstring>

#include "bwl/lifting_filter.h"
#include "bwl/plane_geometry.h"
#include "bwl/vector_clones.h"

namespace bwl {
namespace {

// Below 2^29 the product of a magnitude and a float fits a double exactly,
// so rounding it to float rounds once.
constexpr uint32_t kExactPlaneCount = 29;

inline float flipSignIf(float value, uint32_t signBit) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    bits ^= signBit;
    std::memcpy(&value, &bits, sizeof bits);
    return value;
}

// The same value as dequantise for magnitudes below 2^29: negating before or
// after rounding is exact.
BWL_VECTOR_CLONES
void dequantiseExactInDouble(const uint32_t* __restrict c, size_t count, float r, float* __restrict out) {
    for (size_t k = 0; k < count; ++k)
        out[k] = flipSignIf(float(double(c[k] & 0x7FFFFFFFu) * double(r)), c[k] & 0x80000000u);
}

}  // namespace

float dequantise(uint32_t coefficient, float r) {
    const uint32_t magnitude = coefficient & 0x7FFFFFFFu;
    const bool negative = (coefficient >> 31) != 0;
    if (magnitude < (1u << kExactPlaneCount)) {
        const double product = double(magnitude) * double(r);
        return float(negative ? -product : product);
    }
    // Extended precision keeps the rounding single for the largest magnitudes.
    const long double product = static_cast<long double>(magnitude) * static_cast<long double>(r);
    return float(negative ? -product : product);
}

BandRecord& WaveletLayer::addBand(float scale, uint32_t side) {
    band_.scale = scale;
    band_.side = side;
    band_.coefficients.resize(bandCoefficientCount(side));
    return band_;
}

DecodeResult WaveletLayer::readBand(ByteReader& record, uint32_t expectedSide) {
    uint32_t length = 0, side = 0;
    float scale = 0.0f;
    ByteReader block;
    if (!record.readU32(&length) || !record.readF32(&scale) || !record.readU32(&side))
        return decodeError(DecodeStatus::Truncated, "band head is cut short");
    if (side != expectedSide) return decodeError(DecodeStatus::Malformed, "band side does not double the image side");
    if (!record.take(length, &block))
        return decodeError(DecodeStatus::Truncated, "coefficient block runs past its record");
    BandRecord& band = addBand(scale, side);
    const DecodeResult result = coder_.decodeBlock(block, uint32_t(band.coefficients.size()), band.coefficients.data());
    band.planeCount = coder_.planeCount();
    return result;
}

void WaveletLayer::dequantiseBand(const BandRecord& band) {
    const float r = 1.0f / band.scale;
    const size_t count = band.coefficients.size();
    if (dequantised_.size() < count) dequantised_.resize(count);
    const uint32_t* c = band.coefficients.data();
    float* out = dequantised_.data();
    if (band.planeCount > kExactPlaneCount) {
        for (size_t k = 0; k < count; ++k) out[k] = dequantise(c[k], r);
        return;
    }
    dequantiseExactInDouble(c, count, r, out);
}

void WaveletLayer::placeBand(const BandRecord& band, const float* coarse, size_t coarseStride) {
    dequantiseBand(band);
    const float* dq = dequantised_.data();
    const size_t area = size_t(band.side) * band.side;
    if (scratch_.size() < area) scratch_.resize(area);
    float* dst = scratch_.data();
    const size_t dstStride = band.side;
    if (band.side == 1) {
        dst[0] = dq[0];
        return;
    }
    // Coefficients come column-major over the h x h cells: first the pairs
    // (2i, 2j+1), (2i+1, 2j) of every cell, then every (2i+1, 2j+1). Rows are
    // written split, even columns first, as the lifting takes them.
    const uint32_t h = band.side / 2;
    const float* pairs = dq;
    const float* corners = dq + size_t(2) * h * h;
    for (uint32_t i = 0; i < h; ++i) {
        float* evenRow = dst + size_t(2 * i) * dstStride;
        float* oddRow = evenRow + dstStride;
        std::copy_n(coarse + size_t(i) * coarseStride, h, evenRow);
        for (uint32_t j = 0; j < h; ++j) {
            const size_t cell = size_t(j) * h + i;
            evenRow[h + j] = pairs[2 * cell];
            oddRow[j] = pairs[2 * cell + 1];
            oddRow[h + j] = corners[cell];
        }
    }
}

void WaveletLayer::inverseLevel(uint32_t side, float* dst, size_t dstStride) {
    LiftingFilter::inverse2D(scratch_.data(), side, dst, dstStride);
}

DecodeResult WaveletLayer::decodePyramid(ByteReader& record, uint32_t side, float* out, size_t outStride) {
    float baseScale = 0.0f;
    uint32_t pyramidSide = 0, bandBytes = 0, bandCount = 0;
    if (!record.readF32(&baseScale) || !record.readU32(&pyramidSide) || !record.readU32(&bandBytes) ||
        !record.readU32(&bandCount))
        return decodeError(DecodeStatus::Truncated, "pyramid head is cut short");
    if (bandCount != log2OfPowerOfTwo(side) + 1)
        return decodeError(DecodeStatus::Malformed, "band count does not build the pyramid's side");
    const size_t levelArea = std::max<size_t>(1, size_t(side / 2) * (side / 2));
    for (std::vector<float>* buffer : {&image_.values, &image_.next})
        if (buffer->size() < levelArea) buffer->resize(levelArea);
    image_.side = 0;
    for (uint32_t bandSide = 1; bandSide <= side; bandSide *= 2) {
        const DecodeResult band = readBand(record, bandSide);
        if (!band.ok()) return band;
        const bool last = bandSide == side;
        float* target = last ? out : image_.next.data();
        const size_t stride = last ? outStride : bandSide;
        placeBand(band_, image_.values.data(), image_.side);
        inverseLevel(bandSide, target, stride);
        std::swap(image_.values, image_.next);
        image_.side = bandSide;
    }
    return decodeOk();
}

DecodeResult WaveletLayer::decodeTiled(ByteReader& record, uint32_t side, uint32_t tileSide, float* out) {
    if (!isPowerOfTwo(tileSide) || tileSide < 2 || tileSide >= side)
        return decodeError(DecodeStatus::Malformed, "tile side is not a power of two from 2 below the image side");
    // Level i has side tileSide << i; the last one goes straight to out and
    // the others alternate between the two level buffers.
    const uint32_t levels = log2OfPowerOfTwo(side / tileSide);
    const size_t halfArea = size_t(side / 2) * (side / 2);
    for (std::vector<float>& level : levels_)
        if (level.size() < halfArea) level.resize(halfArea);
    const auto levelImage = [&](uint32_t i) { return i == levels ? out : levels_[(levels - i) & 1].data(); };

    DecodeResult result = decodePyramid(record, tileSide, levelImage(0), tileSide);
    const uint32_t h = tileSide / 2;
    uint32_t level = 0;
    for (uint32_t cur = tileSide; result.ok() && cur < side; cur *= 2, ++level) {
        const float* coarse = levelImage(level);
        float* fine = levelImage(level + 1);
        const size_t fineStride = size_t(2) * cur;
        for (uint32_t by = 0; result.ok() && by < cur; by += h) {
            for (uint32_t bx = 0; bx < cur; bx += h) {
                result = readBand(record, tileSide);
                if (!result.ok()) break;
                float* tile = fine + size_t(2 * by) * fineStride + 2 * bx;
                placeBand(band_, coarse + size_t(by) * cur + bx, cur);
                inverseLevel(tileSide, tile, fineStride);
            }
        }
    }
    return result;
}

DecodeResult WaveletLayer::decode(ByteReader record, uint32_t side, float* out) {
    uint32_t mode = 0, recordSide = 0, tileSide = 0;
    if (!record.readU32(&mode) || !record.readU32(&recordSide) || !record.readU32(&tileSide))
        return decodeError(DecodeStatus::Truncated, "wavelet record head is cut short");
    if (mode != kModePyramid && mode != kModeTiled) return decodeError(DecodeStatus::Unsupported, "unknown wavelet mode");
    if (recordSide != side) return decodeError(DecodeStatus::Malformed, "wavelet record side does not match its tile");
    if (mode == kModePyramid) return decodePyramid(record, side, out, side);
    return decodeTiled(record, side, tileSide, out);
}

}  // namespace bwl
