// Forward transform and record writing. The transform runs open loop from the
// source values, finest level first; records are then written coarsest first,
// the order in which the decoder rebuilds the image.
#include "bwl/wavelet_encoder.h"

#include <algorithm>
#include <cmath>

#include "bwl/bit_plane_encoder.h"
#include "bwl/bwl_format.h"
#include "bwl/byte_writer.h"
#include "bwl/lifting_filter.h"
#include "bwl/plane_geometry.h"

namespace bwl {
namespace {

struct EncodedBand {
    float scale;
    uint32_t side;
    std::vector<uint32_t> coefficients;
};

uint32_t quantise(float value, float scale) {
    const double magnitude = std::min(std::fabs(double(value) * scale) + 0.5, double(0x7FFFFFFF));
    const uint32_t q = uint32_t(magnitude);
    return q != 0 && value < 0 ? q | 0x80000000u : q;
}

// One forward level of an n x n image: the band (in the decoder's placement
// order) and the (n/2)^2 coarse image at the even rows and columns.
EncodedBand analyseLevel(float* image, uint32_t n, float scale, float* coarse) {
    LiftingFilter::forward2D(image, n);
    const uint32_t h = n / 2;
    const auto at = [&](uint32_t row, uint32_t column) { return image[size_t(row) * n + column]; };
    EncodedBand band{scale, n, {}};
    band.coefficients.reserve(size_t(3) * h * h);
    for (uint32_t j = 0; j < h; ++j) {
        for (uint32_t i = 0; i < h; ++i) {
            band.coefficients.push_back(quantise(at(2 * i, 2 * j + 1), scale));
            band.coefficients.push_back(quantise(at(2 * i + 1, 2 * j), scale));
        }
    }
    for (uint32_t j = 0; j < h; ++j)
        for (uint32_t i = 0; i < h; ++i) band.coefficients.push_back(quantise(at(2 * i + 1, 2 * j + 1), scale));
    for (uint32_t i = 0; i < h; ++i)
        for (uint32_t j = 0; j < h; ++j) coarse[size_t(i) * h + j] = at(2 * i, 2 * j);
    return band;
}

// Appends a band record; returns the length of its coefficient block.
uint32_t appendBand(const EncodedBand& band, std::vector<uint8_t>& out) {
    const size_t length = beginLength(out);
    appendF32(out, band.scale);
    appendU32(out, band.side);
    const size_t blockStart = out.size();
    encodeCoefficientBlock(band.coefficients.data(), uint32_t(band.coefficients.size()), out);
    const uint32_t blockBytes = uint32_t(out.size() - blockStart);
    putU32(out, length, blockBytes);
    return blockBytes;
}

// Appends a pyramid stream of the side x side image (destroyed).
void appendPyramid(std::vector<float>& image, uint32_t side, float finestScale, std::vector<uint8_t>& out) {
    std::vector<EncodedBand> bands;  // finest first
    std::vector<float> coarse(size_t(side / 2) * (side / 2) + 1);
    for (uint32_t n = side; n >= 2; n /= 2) {
        bands.push_back(analyseLevel(image.data(), n, finestScale * float(side / n), coarse.data()));
        std::copy_n(coarse.begin(), size_t(n / 2) * (n / 2), image.begin());
    }
    const float topScale = finestScale * float(side);
    bands.push_back({topScale, 1, {quantise(image[0], topScale)}});

    appendF32(out, finestScale);
    appendU32(out, side);
    const size_t bandBytesAt = out.size();
    appendU32(out, 0);
    appendU32(out, uint32_t(bands.size()));
    uint32_t bandBytes = 0;
    for (auto band = bands.rbegin(); band != bands.rend(); ++band) bandBytes += appendBand(*band, out);
    putU32(out, bandBytesAt, bandBytes);
}

// Mode 1: every level above the tile side as independent tiles, then the base
// pyramid of tile side.
void appendTiledPyramid(std::vector<float>& image, uint32_t side, float finestScale, std::vector<uint8_t>& out) {
    const uint32_t t = kEncoderTileSide, h = t / 2;
    std::vector<std::vector<EncodedBand>> levels;  // finest first
    std::vector<float> tile(size_t(t) * t), block(size_t(h) * h);
    std::vector<float> coarse(size_t(side / 2) * (side / 2));
    for (uint32_t cur = side / 2; cur >= t; cur /= 2) {
        std::vector<EncodedBand>& bands = levels.emplace_back();
        const float scale = finestScale * float(side / (2 * cur));
        for (uint32_t by = 0; by < cur; by += h) {
            for (uint32_t bx = 0; bx < cur; bx += h) {
                copyRect(image.data(), 2 * cur, t, t, 2 * bx, 2 * by, tile.data(), t, 0, 0);
                bands.push_back(analyseLevel(tile.data(), t, scale, block.data()));
                copyRect(block.data(), h, h, h, 0, 0, coarse.data(), cur, bx, by);
            }
        }
        std::copy_n(coarse.begin(), size_t(cur) * cur, image.begin());
    }
    appendU32(out, kModeTiled);
    appendU32(out, side);
    appendU32(out, t);
    appendPyramid(image, t, finestScale * float(side / t), out);
    for (auto level = levels.rbegin(); level != levels.rend(); ++level)
        for (const EncodedBand& band : *level) appendBand(band, out);
}

// Edge-replicates a width x height plane to pw x ph, which keeps the padding
// cheap to code.
std::vector<float> padPlane(const float* plane, uint32_t width, uint32_t height, uint32_t pw, uint32_t ph) {
    std::vector<float> padded(size_t(pw) * ph);
    for (uint32_t y = 0; y < ph; ++y) {
        const float* src = plane + size_t(std::min(y, height - 1)) * width;
        float* dst = padded.data() + size_t(y) * pw;
        std::copy_n(src, width, dst);
        std::fill(dst + width, dst + pw, src[width - 1]);
    }
    return padded;
}

void appendSquareTile(std::vector<float>& tile, uint32_t side, float finestScale, std::vector<uint8_t>& out) {
    const size_t length = beginLength(out);
    encodeWaveletRecord(tile, side, finestScale, out);
    endLength(out, length);
}

// Appends a square record for a pw x ph power-of-two image.
void appendSquareRecord(const std::vector<float>& image, uint32_t pw, uint32_t ph, float finestScale,
                        std::vector<uint8_t>& out) {
    appendU32(out, pw);
    appendU32(out, ph);
    if (pw == ph) {
        std::vector<float> tile = image;
        appendSquareTile(tile, pw, finestScale, out);
        return;
    }
    const TileSides sides = pw < ph ? squareTileSides(pw, ph) : squareTileSides(ph, pw);
    const uint32_t s = sides.side;
    std::vector<float> tile(size_t(s) * s);
    for (uint32_t n = 0; n < sides.longSide / s; ++n) {
        if (pw < ph) {
            uint32_t row = n * (ph / 2);
            for (uint32_t x = 0; x < s; x += pw, row += s) copyRect(image.data(), pw, pw, s, 0, row, tile.data(), s, x, 0);
        } else {
            uint32_t column = n * (pw / 2);
            for (uint32_t y = 0; y < s; y += ph, column += s)
                copyRect(image.data(), pw, s, ph, column, 0, tile.data(), s, 0, y);
        }
        appendSquareTile(tile, s, finestScale, out);
    }
}

}  // namespace

void encodeWaveletRecord(std::vector<float>& image, uint32_t side, float finestScale, std::vector<uint8_t>& out) {
    if (side > kEncoderTileSide) {
        appendTiledPyramid(image, side, finestScale, out);
        return;
    }
    appendU32(out, kModePyramid);
    appendU32(out, side);
    appendU32(out, 0);
    appendPyramid(image, side, finestScale, out);
}

void encodeChannel(const float* plane, uint32_t width, uint32_t height, float finestScale, std::vector<uint8_t>& out) {
    const uint32_t pw = nextPowerOfTwo(width), ph = nextPowerOfTwo(height);
    appendU32(out, width);
    appendU32(out, height);
    const size_t length = beginLength(out);
    appendSquareRecord(padPlane(plane, width, height, pw, ph), pw, ph, finestScale, out);
    endLength(out, length);
}

}  // namespace bwl
