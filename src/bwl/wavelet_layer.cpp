// Wavelet record decoding. Sizes in the record are checked against the side
// the enclosing layer expects before any buffer is touched: a band must
// double the image, a pyramid must end at its side, a tile band must have the
// tile side. The bit-plane coder stores a band's coefficients in the order
// the level is rebuilt in, a row pair at a time, and each level is lifted
// straight to where it belongs (the other pyramid buffer, the caller's
// plane, or its block of the next tiled level).
#include "bwl/wavelet_layer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "bwl/lifting_filter.h"
#include "bwl/plane_geometry.h"
#include "bwl/vector_clones.h"

namespace bwl {
namespace {

// Below 2^29 the product of a magnitude and a float fits a double exactly,
// so rounding it to float rounds once.
constexpr uint32_t kExactPlaneCount = 29;
// Below 2^24 a magnitude converts to float exactly.
constexpr uint32_t kFloatPlaneCount = 24;

inline float flipSignIf(float value, uint32_t signBit) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    bits ^= signBit;
    std::memcpy(&value, &bits, sizeof bits);
    return value;
}

// dequantise over n coefficients, as doubles that hold the float results.
// Below 2^24 a magnitude is itself a float, so the float product rounds the
// exact product once, as dequantise does, and 16 of them fit a vector;
// negating before or after rounding is the same.
[[gnu::always_inline]] inline void dequantiseRun(const uint32_t* __restrict c, size_t n, float r, bool floatExact,
                                                 double* __restrict out) {
    if (!floatExact) {
        for (size_t k = 0; k < n; ++k) out[k] = dequantise(c[k], r);
        return;
    }
    for (size_t k = 0; k < n; ++k) out[k] = flipSignIf(float(c[k] & 0x7FFFFFFFu) * r, c[k] & 0x80000000u);
}

// Coefficient order of a band of side n = 2h: column-major over the h x h
// cells of 2 x 2, first the pairs (2i, 2j+1), (2i+1, 2j) of every cell,
// then every (2i+1, 2j+1). They are kept by cell row i instead: 3h values,
// the (2i, 2j+1) of the row's cells, then its (2i+1, 2j), then its
// (2i+1, 2j+1), which are the odd columns of row 2i and the even and odd
// columns of row 2i+1, as the lifting takes them.
void buildBandSlots(uint32_t side, std::vector<uint32_t>& slots) {
    slots.resize(bandCoefficientCount(side));
    if (side == 1) {
        slots[0] = 0;
        return;
    }
    const uint32_t h = side / 2;
    uint32_t* pairs = slots.data();
    uint32_t* corners = pairs + size_t(2) * h * h;
    for (uint32_t j = 0; j < h; ++j) {
        for (uint32_t i = 0; i < h; ++i) {
            const uint32_t row = i * 3 * h;
            const size_t cell = size_t(j) * h + i;
            pairs[2 * cell] = row + j;
            pairs[2 * cell + 1] = row + h + j;
            corners[cell] = row + 2 * h + j;
        }
    }
}

struct LevelSources {
    uint32_t side;
    const float* coarse;  // side / 2 rows of side / 2 values
    size_t coarseStride;
    const uint32_t* coefficients;  // in slot order
    float r;
    bool floatExact;  // every magnitude below 2^24
};

// The level of a band: the row pipeline is fed rows 2i and 2i + 1, each split
// into even and odd columns: row 2i is the coarse row i and the dequantised
// (2i, 2j+1); row 2i + 1 the dequantised (2i+1, 2j) and (2i+1, 2j+1). Built
// for wide vectors where the CPU has them; the whole pipeline is inlined
// here.
BWL_VECTOR_CLONES
void rebuildLevel(const LevelSources& s, double* ring, float* dst, size_t dstStride) {
    const uint32_t h = s.side / 2;
    const auto placeRowPair = [&s, h](uint32_t i, lifting::SplitRow even, lifting::SplitRow odd) {
        const uint32_t* c = s.coefficients + size_t(i) * 3 * h;
        std::copy_n(s.coarse + i * s.coarseStride, h, even.evens);
        dequantiseRun(c, h, s.r, s.floatExact, even.odds);
        dequantiseRun(c + h, h, s.r, s.floatExact, odd.evens);
        dequantiseRun(c + 2 * h, h, s.r, s.floatExact, odd.odds);
    };
    inverse2DByRowPairs(s.side, placeRowPair, ring, dst, dstStride);
}

// The level of a band whose coefficients all dequantise to +0.
BWL_VECTOR_CLONES
void interpolateLevel(const LevelSources& s, double* rows, float* dst, size_t dstStride) {
    const uint32_t h = s.side / 2;
    const auto coarseRow = [&s, h](uint32_t i, double* evens) { std::copy_n(s.coarse + i * s.coarseStride, h, evens); };
    interpolate2D(s.side, coarseRow, rows, dst, dstStride);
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

const uint32_t* WaveletLayer::slotsFor(uint32_t side) {
    const uint32_t level = log2OfPowerOfTwo(side);
    if (slots_.size() <= level) slots_.resize(level + 1);
    if (slots_[level].empty()) buildBandSlots(side, slots_[level]);
    return slots_[level].data();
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
    const DecodeResult result = coder_.decodeBlock(block, uint32_t(band.coefficients.size()),
                                                   band.coefficients.data(), slotsFor(side));
    band.planeCount = coder_.planeCount();
    return result;
}

void WaveletLayer::inverseLevel(const float* coarse, size_t coarseStride, float* dst, size_t dstStride) {
    const float r = 1.0f / band_.scale;
    if (band_.side == 1) {
        dst[0] = dequantise(band_.coefficients[0], r);
        return;
    }
    const size_t ringSize = 6 * lifting::ringRowDoubles(band_.side);
    if (ring_.size() < ringSize) ring_.resize(ringSize);
    const LevelSources sources{band_.side, coarse, coarseStride, band_.coefficients.data(), r,
                               band_.planeCount <= kFloatPlaneCount};
    // Zero times a negative, infinite or NaN r is no +0; such bands take the
    // whole lifting.
    const bool plusZeroBand = band_.planeCount == 0 && !std::signbit(r) && std::isfinite(r);
    if (plusZeroBand)
        interpolateLevel(sources, ring_.data(), dst, dstStride);
    else
        rebuildLevel(sources, ring_.data(), dst, dstStride);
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
        inverseLevel(image_.values.data(), image_.side, target, stride);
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
                inverseLevel(coarse + size_t(by) * cur + bx, cur, tile, fineStride);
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
