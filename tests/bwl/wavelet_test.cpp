// Wavelet pyramid and channel layers: lifting arithmetic, the caustics band,
// band and tile placement, and the pad and square layers' geometry, checked
// on records assembled here band by band.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "bwl/bit_plane_encoder.h"
#include "bwl/byte_writer.h"
#include "bwl/channel_layers.h"
#include "bwl/lifting_filter.h"
#include "bwl/plane_geometry.h"
#include "bwl/wavelet_encoder.h"
#include "bwl/wavelet_layer.h"

namespace {

using Bytes = std::vector<uint8_t>;

void appendBand(Bytes& out, float scale, uint32_t side, const std::vector<uint32_t>& coefficients) {
    const size_t length = bwl::beginLength(out);
    bwl::appendF32(out, scale);
    bwl::appendU32(out, side);
    const size_t start = out.size();
    bwl::encodeCoefficientBlock(coefficients.data(), uint32_t(coefficients.size()), out);
    bwl::putU32(out, length, uint32_t(out.size() - start));
}

void appendZeroBand(Bytes& out, uint32_t side) {
    appendBand(out, 1.0f, side, std::vector<uint32_t>(bwl::bandCoefficientCount(side)));
}

void appendZeroPyramid(Bytes& out, uint32_t side) {
    bwl::appendF32(out, 1.0f);
    bwl::appendU32(out, side);
    bwl::appendU32(out, 0);
    bwl::appendU32(out, bwl::log2OfPowerOfTwo(side) + 1);
    for (uint32_t s = 1; s <= side; s *= 2) appendZeroBand(out, s);
}

std::vector<float> decodeWavelet(const Bytes& record, uint32_t side) {
    bwl::WaveletLayer layer;
    std::vector<float> out(size_t(side) * side, -1.0f);
    const bwl::DecodeResult result = layer.decode(bwl::ByteReader(record.data(), record.size()), side, out.data());
    EXPECT_TRUE(result.ok()) << result.message;
    return out;
}

// The n x n image (rows `stride` apart) with every row split into its even
// samples, then its odd ones, as the decoder's lifting takes rows (stride n).
std::vector<float> splitRows(const std::vector<float>& image, uint32_t n, uint32_t stride) {
    std::vector<float> split(n * n);
    for (uint32_t row = 0; row < n; ++row)
        for (uint32_t i = 0; i < n; ++i) split[row * n + (i % 2) * (n / 2) + i / 2] = image[row * stride + i];
    return split;
}

TEST(Lifting, TwoSamples) {
    float x[2] = {10.0f, 3.0f};
    bwl::LiftingFilter::liftInverse(x, 2, 1);
    EXPECT_EQ(x[0], 10.0f - 1.5f);
    EXPECT_EQ(x[1], 3.0f + 10.0f - 1.5f);
}

TEST(Lifting, InverseLevelIsColumnsThenRowsBitForBit) {
    // Wide value ranges make the rounding of every step matter.
    std::mt19937 random(3);
    std::uniform_real_distribution<float> value(-300.0f, 300.0f);
    std::uniform_int_distribution<int> exponent(-30, 30);
    for (uint32_t n : {2u, 4u, 8u, 64u, 128u}) {
        const uint32_t stride = n + 3;  // a tile inside a larger image
        std::vector<float> image(n * stride);
        for (float& v : image) v = std::ldexp(value(random), exponent(random));
        std::vector<float> expected = image;
        for (uint32_t column = 0; column < n; ++column) bwl::LiftingFilter::liftInverse(&expected[column], n, stride);
        for (uint32_t row = 0; row < n; ++row) bwl::LiftingFilter::liftInverse(&expected[row * stride], n, 1);
        std::vector<float> split = splitRows(image, n, stride);
        bwl::LiftingFilter::inverse2D(split.data(), n, image.data(), stride);
        EXPECT_EQ(image, expected) << n;
    }
}

// The shortcut for a band of zeros against the whole lifting of the same
// level (its odd rows and columns +0), on a coarse image of wide exponents
// with zeros of both signs side by side, infinities and NaN.
TEST(Lifting, InterpolationOfAZeroBandIsTheLiftingBitForBit) {
    std::mt19937 random(23);
    std::uniform_real_distribution<float> value(-300.0f, 300.0f);
    std::uniform_int_distribution<int> exponent(-30, 30);
    const float special[] = {0.0f, -0.0f, -0.0f, std::numeric_limits<float>::infinity(),
                             std::numeric_limits<float>::quiet_NaN(), 1e-40f};
    for (uint32_t n : {2u, 4u, 16u, 128u}) {
        const uint32_t h = n / 2;
        std::vector<float> coarse(h * h);
        for (float& v : coarse) v = random() % 3 == 0 ? special[random() % 6] : std::ldexp(value(random), exponent(random));
        std::vector<float> split(n * n, 0.0f);  // coarse at the even rows' even samples, +0 elsewhere
        for (uint32_t i = 0; i < h; ++i) std::copy_n(&coarse[i * h], h, &split[2 * i * n]);
        std::vector<float> expected(n * n), actual(n * n);
        bwl::LiftingFilter::inverse2D(split.data(), n, expected.data(), n);
        std::vector<double> rows(3 * bwl::lifting::ringRowDoubles(n));
        const auto coarseRow = [&](uint32_t i, double* evens) { std::copy_n(&coarse[i * h], h, evens); };
        bwl::interpolate2D(n, coarseRow, rows.data(), actual.data(), n);
        EXPECT_EQ(std::memcmp(expected.data(), actual.data(), n * n * sizeof(float)), 0) << n;
    }
}

TEST(Lifting, ForwardThenInverseRestoresTheSamples) {
    std::mt19937 random(5);
    std::uniform_real_distribution<float> value(0.0f, 255.0f);
    std::vector<float> image(32 * 32);
    for (float& v : image) v = value(random);
    std::vector<float> copy = image;
    bwl::LiftingFilter::forward2D(copy.data(), 32);
    std::vector<float> split = splitRows(copy, 32, 32);
    bwl::LiftingFilter::inverse2D(split.data(), 32, copy.data(), 32);
    for (size_t i = 0; i < image.size(); ++i) EXPECT_NEAR(copy[i], image[i], 1e-3);
}

TEST(WaveletLayer, CausticsOneByOneImage) {
    Bytes record;
    bwl::appendU32(record, bwl::kModePyramid);
    bwl::appendU32(record, 1);
    bwl::appendU32(record, 0);
    bwl::appendF32(record, 3.84f);
    bwl::appendU32(record, 1);
    bwl::appendU32(record, 20);
    bwl::appendU32(record, 1);
    const Bytes block = {1, 0, 0, 0, 8, 0, 0, 0, 9, 0, 0, 0, 0x83, 0x30, 0x08, 0x0C, 0x00, 0x83, 0x20, 0x0C};
    bwl::appendU32(record, uint32_t(block.size()));
    bwl::appendF32(record, 3.84f);
    bwl::appendU32(record, 1);
    record.insert(record.end(), block.begin(), block.end());

    const std::vector<float> out = decodeWavelet(record, 1);
    EXPECT_EQ(out[0], float(345.0 * double(1.0f / 3.84f)));
    EXPECT_NEAR(out[0], 89.84, 0.01);
}

TEST(WaveletLayer, BandCoefficientsFillTheOddPositionsColumnByColumn) {
    // Side 4 from a zero 2 x 2 image: 12 coefficients k = 1..12 at scale 1.
    // Without the lifting the placement would be easy to read, so compare
    // with the placement done by hand followed by the inverse level.
    Bytes record;
    bwl::appendU32(record, bwl::kModePyramid);
    bwl::appendU32(record, 4);
    bwl::appendU32(record, 0);
    bwl::appendF32(record, 1.0f);
    bwl::appendU32(record, 4);
    bwl::appendU32(record, 0);
    bwl::appendU32(record, 3);
    appendZeroBand(record, 1);
    appendZeroBand(record, 2);
    std::vector<uint32_t> c(12);
    for (uint32_t k = 0; k < 12; ++k) c[k] = k + 1;
    appendBand(record, 1.0f, 4, c);

    std::vector<float> expected(16, 0.0f);
    const auto at = [&](int row, int column) -> float& { return expected[row * 4 + column]; };
    at(0, 1) = 1, at(1, 0) = 2, at(2, 1) = 3, at(3, 0) = 4;    // column pair 0, rows pairs 0 and 1
    at(0, 3) = 5, at(1, 2) = 6, at(2, 3) = 7, at(3, 2) = 8;    // column pair 1
    at(1, 1) = 9, at(3, 1) = 10, at(1, 3) = 11, at(3, 3) = 12;  // bottom-right samples
    std::vector<float> split = splitRows(expected, 4, 4);
    bwl::LiftingFilter::inverse2D(split.data(), 4, expected.data(), 4);
    EXPECT_EQ(decodeWavelet(record, 4), expected);
}

TEST(WaveletLayer, TiledLevelsComeRowOfBlocksByRowOfBlocks) {
    // Side 8 with tile side 4: a zero base pyramid, then four tile bands for
    // the level 4 -> 8. Only the second tile, (by, bx) = (0, 2), carries a
    // coefficient, so only the top-right 4 x 4 block of the result moves.
    Bytes record;
    bwl::appendU32(record, bwl::kModeTiled);
    bwl::appendU32(record, 8);
    bwl::appendU32(record, 4);
    appendZeroPyramid(record, 4);
    for (int tile = 0; tile < 4; ++tile) {
        std::vector<uint32_t> c(12);
        if (tile == 1) c[11] = 40;
        appendBand(record, 1.0f, 4, c);
    }
    const std::vector<float> out = decodeWavelet(record, 8);
    for (uint32_t row = 0; row < 8; ++row) {
        for (uint32_t column = 0; column < 8; ++column) {
            const bool topRight = row < 4 && column >= 4;
            if (!topRight) EXPECT_EQ(out[row * 8 + column], 0.0f) << row << "," << column;
        }
    }
    EXPECT_NE(out[3 * 8 + 7], 0.0f);
}

// A wavelet tile of side s whose left half holds `left` and right half `right`
// (tall strips) or whose top half holds `left` and bottom half `right`.
Bytes halvesTile(uint32_t s, bool vertical, float first, float second) {
    std::vector<float> tile(size_t(s) * s);
    for (uint32_t y = 0; y < s; ++y)
        for (uint32_t x = 0; x < s; ++x) tile[y * s + x] = ((vertical ? x : y) < s / 2) ? first : second;
    Bytes out;
    const size_t length = bwl::beginLength(out);
    bwl::encodeWaveletRecord(tile, s, 4.0f, out);
    bwl::endLength(out, length);
    return out;
}

std::vector<float> decodeChannel(uint32_t width, uint32_t height, uint32_t pw, uint32_t ph,
                                 const std::vector<Bytes>& tiles) {
    Bytes square;
    bwl::appendU32(square, pw);
    bwl::appendU32(square, ph);
    for (const Bytes& tile : tiles) square.insert(square.end(), tile.begin(), tile.end());
    Bytes pad;
    bwl::appendU32(pad, width);
    bwl::appendU32(pad, height);
    bwl::appendU32(pad, uint32_t(square.size()));
    pad.insert(pad.end(), square.begin(), square.end());
    bwl::PadLayer layer;
    std::vector<float> out(size_t(width) * height);
    const bwl::DecodeResult result = layer.decode(bwl::ByteReader(pad.data(), pad.size()), width, height, out.data());
    EXPECT_TRUE(result.ok()) << result.message;
    return out;
}

TEST(ChannelLayers, TallChannelComesInTwoTilesOfStrips) {
    // 64 x 512: tiles of 128; each tile's left half is 128 rows, its right
    // half the next 128.
    const std::vector<float> out = decodeChannel(
        64, 512, 64, 512, {halvesTile(128, true, 10, 60), halvesTile(128, true, 110, 160)});
    const float expected[4] = {10, 60, 110, 160};
    for (uint32_t row = 0; row < 512; row += 7)
        for (uint32_t column = 0; column < 64; column += 9)
            EXPECT_NEAR(out[row * 64 + column], expected[row / 128], 1.0) << row << "," << column;
}

TEST(ChannelLayers, WideChannelComesInOneTileOfStrips) {
    // 512 x 128: one 256 tile whose top half is columns 0-255, bottom half
    // columns 256-511.
    const std::vector<float> out = decodeChannel(512, 128, 512, 128, {halvesTile(256, false, 30, 200)});
    for (uint32_t row = 0; row < 128; row += 5)
        for (uint32_t column = 0; column < 512; column += 11)
            EXPECT_NEAR(out[row * 512 + column], column < 256 ? 30 : 200, 1.0) << row << "," << column;
}

TEST(ChannelLayers, PaddedChannelIsCroppedFromTheTopLeft) {
    // 100 x 60 decodes as 128 x 64 (two 64 tiles side by side); the crop
    // keeps columns 0-99 and rows 0-59.
    const std::vector<float> out = decodeChannel(100, 60, 128, 64, {halvesTile(64, false, 20, 80), halvesTile(64, false, 140, 220)});
    EXPECT_NEAR(out[0], 20, 1.0);
    EXPECT_NEAR(out[31 * 100 + 63], 20, 1.0);
    EXPECT_NEAR(out[32 * 100 + 0], 80, 1.0);
    EXPECT_NEAR(out[10 * 100 + 64], 140, 1.0);
    EXPECT_NEAR(out[59 * 100 + 99], 220, 1.0);
}

// A band of zeros coded with no planes takes the interpolating shortcut; the
// same zeros coded with one empty plane take the whole lifting. Both must give
// the same floats, bit for bit, over a coarse image of mixed signs and
// magnitudes; with a negative scale its zero coefficients are -0.
TEST(WaveletLayer, ZeroBandShortcutMatchesTheLifting) {
    // One plane in which a single run of all 48 coefficients (k = 6, so a
    // 7-bit field: flag 1, run 48, sign 0) closes the significance pass.
    Bytes emptyPlane;
    bwl::appendU32(emptyPlane, 48);
    bwl::appendU32(emptyPlane, 4);
    bwl::appendU32(emptyPlane, 1);
    bwl::appendU32(emptyPlane, 0b00110'1'1100000u << 19);
    std::mt19937 random(17);
    std::uniform_int_distribution<uint32_t> magnitude(0, 5000);
    for (float coarseScale : {0.3f, -0.3f}) {
        Bytes shortcut, lifted;
        for (Bytes* record : {&shortcut, &lifted}) {
            bwl::appendU32(*record, bwl::kModePyramid);
            bwl::appendU32(*record, 8);
            bwl::appendU32(*record, 0);
            bwl::appendF32(*record, 0.3f);
            bwl::appendU32(*record, 8);
            bwl::appendU32(*record, 0);
            bwl::appendU32(*record, 4);
        }
        for (uint32_t side = 1; side <= 4; side *= 2) {
            std::vector<uint32_t> c(bwl::bandCoefficientCount(side));
            for (uint32_t& v : c) v = random() % 2 ? magnitude(random) | (random() & 1) << 31 : 0;
            appendBand(shortcut, coarseScale, side, c);
            appendBand(lifted, coarseScale, side, c);
        }
        appendBand(shortcut, 0.3f, 8, std::vector<uint32_t>(48));
        bwl::appendU32(lifted, uint32_t(emptyPlane.size()));
        bwl::appendF32(lifted, 0.3f);
        bwl::appendU32(lifted, 8);
        lifted.insert(lifted.end(), emptyPlane.begin(), emptyPlane.end());

        const std::vector<float> a = decodeWavelet(shortcut, 8), b = decodeWavelet(lifted, 8);
        EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0) << coarseScale;
    }
}

TEST(ChannelLayers, SquareTileSides) {
    EXPECT_EQ(bwl::squareTileSides(64, 512).side, 128u);
    EXPECT_EQ(bwl::squareTileSides(64, 512).longSide, 256u);
    EXPECT_EQ(bwl::squareTileSides(128, 512).side, 256u);
    EXPECT_EQ(bwl::squareTileSides(128, 512).longSide, 256u);
    EXPECT_EQ(bwl::squareTileSides(256, 512).longSide, 512u);
    EXPECT_EQ(bwl::nextPowerOfTwo(100), 128u);
    EXPECT_EQ(bwl::nextPowerOfTwo(64), 64u);
}

}  // namespace
