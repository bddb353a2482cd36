// Wavelet record decoding. Sizes in the record are checked against the side
// the enclosing layer expects before any buffer is touched: a band must
// double the image, a pyramid must end at its side, a tile band must have the
// tile side.
#include "bwl/wavelet_layer.h"

#include <algorithm>

#include "bwl/lifting_filter.h"
#include "bwl/plane_geometry.h"

namespace bwl {

float dequantise(uint32_t coefficient, float r) {
    const uint32_t magnitude = coefficient & 0x7FFFFFFFu;
    const bool negative = (coefficient >> 31) != 0;
    // Up to 2^29 the product of the magnitude and a float fits a double
    // exactly; beyond, extended precision keeps the rounding single.
    if (magnitude < (1u << 29)) {
        const double product = double(magnitude) * double(r);
        return float(negative ? -product : product);
    }
    const long double product = static_cast<long double>(magnitude) * static_cast<long double>(r);
    return float(negative ? -product : product);
}

void WaveletLayer::reserveImage(uint32_t side) {
    const size_t needed = size_t(side) * side;
    if (image_.values.size() < needed) image_.values.resize(needed);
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
    return coder_.decodeBlock(block, uint32_t(band.coefficients.size()), band.coefficients.data());
}

void WaveletLayer::placeBand(const BandRecord& band) {
    const float r = 1.0f / band.scale;
    const uint32_t* c = band.coefficients.data();
    float* v = image_.values.data();
    const uint32_t n = band.side;
    if (n == 1) {
        v[0] = dequantise(c[0], r);
        image_.side = 1;
        return;
    }
    const uint32_t h = n / 2;
    const auto at = [&](uint32_t row, uint32_t column) -> float& { return v[size_t(row) * n + column]; };
    // Backwards, so that no value is overwritten before it has moved.
    for (uint32_t i = h; i-- > 0;)
        for (uint32_t j = h; j-- > 0;) at(2 * i, 2 * j) = v[size_t(i) * h + j];
    size_t k = 0;
    for (uint32_t j = 0; j < h; ++j) {
        for (uint32_t i = 0; i < h; ++i, k += 2) {
            at(2 * i, 2 * j + 1) = dequantise(c[k], r);
            at(2 * i + 1, 2 * j) = dequantise(c[k + 1], r);
        }
    }
    for (uint32_t j = 0; j < h; ++j)
        for (uint32_t i = 0; i < h; ++i, ++k) at(2 * i + 1, 2 * j + 1) = dequantise(c[k], r);
    image_.side = n;
}

void WaveletLayer::inverseLevel() { LiftingFilter::inverse2D(image_.values.data(), image_.side); }

DecodeResult WaveletLayer::decodePyramid(ByteReader& record, uint32_t side, float* out) {
    float baseScale = 0.0f;
    uint32_t pyramidSide = 0, bandBytes = 0, bandCount = 0;
    if (!record.readF32(&baseScale) || !record.readU32(&pyramidSide) || !record.readU32(&bandBytes) ||
        !record.readU32(&bandCount))
        return decodeError(DecodeStatus::Truncated, "pyramid head is cut short");
    if (bandCount != log2OfPowerOfTwo(side) + 1)
        return decodeError(DecodeStatus::Malformed, "band count does not build the pyramid's side");
    reserveImage(side);
    image_.side = 0;
    for (uint32_t bandSide = 1; bandSide <= side; bandSide *= 2) {
        const DecodeResult band = readBand(record, bandSide);
        if (!band.ok()) return band;
        placeBand(band_);
        inverseLevel();
    }
    std::copy_n(image_.values.begin(), size_t(side) * side, out);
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

    DecodeResult result = decodePyramid(record, tileSide, levelImage(0));
    const uint32_t h = tileSide / 2;
    uint32_t level = 0;
    for (uint32_t cur = tileSide; result.ok() && cur < side; cur *= 2, ++level) {
        const float* coarse = levelImage(level);
        float* fine = levelImage(level + 1);
        for (uint32_t by = 0; result.ok() && by < cur; by += h) {
            for (uint32_t bx = 0; bx < cur; bx += h) {
                result = readBand(record, tileSide);
                if (!result.ok()) break;
                copyRect(coarse, cur, h, h, bx, by, image_.values.data(), h, 0, 0);
                image_.side = h;
                placeBand(band_);
                inverseLevel();
                copyRect(image_.values.data(), tileSide, tileSide, tileSide, 0, 0, fine, 2 * cur, 2 * bx, 2 * by);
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
    if (mode == kModePyramid) return decodePyramid(record, side, out);
    return decodeTiled(record, side, tileSide, out);
}

}  // namespace bwl
